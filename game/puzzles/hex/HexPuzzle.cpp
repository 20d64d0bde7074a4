/*
 * Runs a board of tiles that step through their states on a tap and is won when each tile stands
 * in the state listed for its cell. OnClick changes the tile's state, the board hears it through
 * OnChangeState in HandleTileChange, and PatternMatches decides whether Finish starts. Finish
 * freezes the tiles and shows their finish objects, then WaitForFinishObjects polls until they are
 * done and announces the win. Awake has to pair tiles with cells first: _puzzleItems, _start.tiles
 * and _validItemStates share one index.
 */
#include "game/puzzles/hex/HexPuzzle.h"

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/meta/Reflect.h"
#include "game/audio/SoundManager.h"
#include "game/audio/Vibration.h"
#include "game/level/TutorialManager.h"
#include "game/puzzles/hex/HexTutorialStep.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

using Puzzles::Common::ProblemSink;
using Puzzles::Common::PuzzleState;

namespace {

// Null for a null object or one without an Animation below it; both callers test the result.
engine::Animation* FinishAnimation(const engine::GameObject* object) {
    return object ? object->GetComponentInChildren<engine::Animation>(true) : nullptr;
}

// With a clip and a sound manager the vibration is handed on to PlaySound; otherwise it is
// triggered directly, so a missing clip does not silence it.
void PlayClip(const std::shared_ptr<engine::AudioClip>& clip, bool vibrate) {
    auto* sound = SoundManager::Instance();
    if (sound && clip) sound->PlaySound(clip, vibrate, 1.0f);
    else if (vibrate) Vibration::Trigger();
}

}  // namespace

// ---- tiles ----

void HexPuzzleItem::Awake() {
    PuzzleItem::Awake();
    ResetState();  // the finish object shows only once the board is solved
    UpdateRenderer();
}

void HexPuzzleItem::OnClick() {
    // Finish sets the tiles inactive, so this is what ignores taps on a solved board until
    // Restart.
    if (!Active()) return;
    if (Puzzles::Common::IsTutorialActive())
        if (auto* tm = TutorialManager::Instance(); tm && !tm->CanClickPuzzleItem(this)) return;
    if (!InputAllowed()) return;
    SetState(_state + 1);  // UpdateState wraps it at _statesLimit
    OnClickEvent.Invoke();
}

void HexPuzzleItem::UpdateState() {
    // The base goes first so that the lever is drawn from the wrapped state, not from one past the
    // limit.
    PuzzleItem::UpdateState();
    UpdateRenderer();
}

void HexPuzzleItem::UpdateRenderer() {
    // The angle is absolute, not added to the last one: with a _rotationAngle of 60, state 2
    // stands at 120 degrees and state 0 is back at 0.
    if (auto* lever = _lever.Get())
        lever->SetLocalEulerAngles({0.0f, 0.0f, static_cast<float>(_state * _rotationAngle)});
}

void HexPuzzleItem::HandlePuzzleState(PuzzleState state) {
    if (state != PuzzleState::Completed) return;
    SetIsAnimating(true);
    if (auto* object = _completeObject.Get()) {
        object->SetActive(true);
        // The object is switched on before this, and an animation already playing is left to run
        // rather than started again.
        if (auto* anim = FinishAnimation(object); anim && !anim->IsPlaying()) anim->Play();
    }
}

void HexPuzzleItem::ResetState() {
    SetIsAnimating(false);
    if (auto* object = _completeObject.Get()) object->SetActive(false);
}

// Tells the board whether this tile still holds back the win; `seconds` is the time since Finish.
// With a clip the animation itself decides. Without one the tile holds for kFinishWithoutAnimation
// seconds, so a still finish object is seen for a moment.
bool HexPuzzleItem::FinishPlaying(float seconds) const {
    if (!IsAnimating()) return false;
    // An animation that cannot play (its object hidden with the board) does not hold the win.
    auto* anim = FinishAnimation(_completeObject.Get());
    if (anim && anim->Clip()) return anim->IsPlaying() && anim->gameObject()->ActiveInHierarchy();
    return seconds < kFinishWithoutAnimation;
}

// ---- the board ----

HexStart HexPuzzle::ReadStart(const ProblemSink& problem) const {
    HexStart start;
    // An empty _field falls back to the first field found below the board.
    start.field = _field ? _field.Get() : gameObject()->GetComponentInChildren<HexPuzzleField>(true);
    if (!start.field || start.field->CellCount() == 0) {
        problem(start.field ? static_cast<const engine::Object*>(start.field) : this, "_cells", "the field has no cells");
        start.broken = true;
        return start;
    }
    // Columns lay the cells out; without them the cells stand where the file put them.
    if (start.field->Columns() > 0) start.field->Layout();
    const int n = start.field->CellCount();
    for (int i = 0; i < n; ++i) {
        HexPuzzleFieldCell* cell = start.field->CellAt(i);
        // The cell's own item wins; a tile found below the cell is the fallback, which Awake then
        // writes into the cell.
        HexPuzzleItem* tile = cell ? (cell->Item() ? cell->Item() : cell->gameObject()->GetComponentInChildren<HexPuzzleItem>(true)) : nullptr;
        if (!cell) problem(start.field, fmt::format("_cells[{}]", i), "names no HexPuzzleFieldCell");
        else if (!tile) problem(cell, "_item", "holds no hex tile");
        start.broken = start.broken || !tile;
        // A missing tile is pushed as null, so tiles[i] still belongs to cell i and the loop can
        // report the remaining cells.
        start.tiles.push_back(tile);
    }
    // The loop below reads _validItemStates by cell index, so a list of another length has to stop
    // here.
    if (static_cast<int>(_validItemStates.size()) != n) {
        problem(this, "_validItemStates", fmt::format("has {} states for {} cells", _validItemStates.size(), n));
        start.broken = true;
        return start;
    }
    for (int i = 0; i < n; ++i) {
        const HexPuzzleItem* tile = start.tiles[static_cast<size_t>(i)];
        const int32_t valid = _validItemStates[static_cast<size_t>(i)];
        // A tile with a limit of 6 takes 0 to 5; a 6 could not be reached, since the state wraps
        // to 0 first. Null tiles were reported above and are skipped.
        if (tile && (valid < 0 || valid >= tile->StatesLimit())) {
            problem(this, fmt::format("_validItemStates[{}]", i),
                    fmt::format("{} is outside the states 0..{} of tile '{}'", valid, tile->StatesLimit() - 1, tile->gameObject()->Name()));
            start.broken = true;
        }
    }
    return start;
}

void HexPuzzle::Awake() {
    _start = ReadStart(Puzzles::Common::LogLayoutProblem);
    // Emptied before the broken test, so a broken board keeps no tiles and no subscriptions, and
    // PatternMatches stays false.
    _puzzleItems.clear();
    _tileChanges.clear();
    if (_start.broken) return;  // inert, and closable: the level closes puzzles, not the board
    for (size_t i = 0; i < _start.tiles.size(); ++i) {
        HexPuzzleItem* tile = _start.tiles[i];
        HexPuzzleFieldCell* cell = _start.field->CellAt(static_cast<int>(i));
        tile->SetParentCell(cell);
        cell->SetItem(tile);
        tile->SetActive(true);
        tile->isPlaced = tile->State() == _validItemStates[i];
        _puzzleItems.emplace_back(tile);
        // The event hands over a plain IPuzzleItem, so the lambda captures the tile it was
        // subscribed for.
        _tileChanges.push_back(tile->OnChangeState.Subscribe(this, [this, tile](Puzzles::Common::IPuzzleItem*) { HandleTileChange(tile); }));
    }
}

bool HexPuzzle::PatternMatches() const {
    // Without the empty test a board with no tiles would pass the loop and count as solved.
    if (_start.broken || _puzzleItems.empty()) return false;
    for (size_t i = 0; i < _puzzleItems.size(); ++i) {
        const HexPuzzleItem* tile = _puzzleItems[i].Get();
        if (!tile || tile->State() != _validItemStates[i]) return false;
    }
    return true;
}

void HexPuzzle::HandleTileChange(HexPuzzleItem* tile) {
    // State changes raised while Finish freezes the tiles or Restart thaws them are not taps: they
    // make no sound, record no hint and do not test the pattern.
    if (_state == PuzzleState::Completed || _thawing) return;
    PlayClip(_itemSound, _itemVibration);
    // A tile that is not on the list gives an index equal to the size, which the next line's test
    // rejects.
    const size_t at = static_cast<size_t>(std::find(_puzzleItems.begin(), _puzzleItems.end(), tile) - _puzzleItems.begin());
    if (at < _puzzleItems.size()) tile->isPlaced = tile->State() == _validItemStates[at];
    RecordHintStep(tile, nullptr);  // authors' --record-hints only
    tile->onPlaced.Invoke();        // a hint being played back moves on
    const PuzzleState next = PatternMatches() ? PuzzleState::Completed : PuzzleState::Undefined;
    // A tap that leaves the board unsolved and already Undefined ends here, so listeners do not
    // get an event for each tap.
    if (next == _state) return;
    if (next == PuzzleState::Completed) {
        Finish();
        return;
    }
    // Reached when _state was neither Completed nor Undefined, so next is Undefined here. A win
    // goes through Finish instead, which holds its event back.
    SetState(next);
    InvokeChangeStateEvent();
}

void HexPuzzle::Finish() {
    if (_completeSound) PlayClip(_completeSound, false);
    // Set before the tiles are touched, so that HandleTileChange drops whatever changes they raise
    // in the loop below.
    SetState(PuzzleState::Completed);
    _isCompleting = true;  // the level holds back and hint until the win is announced
    for (auto& ref : _puzzleItems)
        if (HexPuzzleItem* tile = ref.Get()) {
            tile->SetActive(false);
            tile->HandlePuzzleState(PuzzleState::Completed);
        }
    WaitForFinishObjects(0.0f);
}

void HexPuzzle::WaitForFinishObjects(float seconds) {
    bool playing = false;
    // One tile still playing is enough to hold the win for the whole board.
    for (auto& ref : _puzzleItems)
        if (const HexPuzzleItem* tile = ref.Get()) playing = playing || tile->FinishPlaying(seconds);
    if (playing) {
        // Checked every frame on the controller, so closing the board cannot lose the win.
        const double from = engine::Time::time();
        // Each round passes on the time really elapsed, not kFinishPoll: if two polls come 0.02 s
        // apart, `seconds` goes 0, 0.02, 0.04. This is the clock FinishPlaying uses for tiles
        // without a clip.
        StartOutcomeWait(kFinishPoll, [this, seconds, from] {
            WaitForFinishObjects(seconds + static_cast<float>(engine::Time::time() - from));
        });
        return;
    }
    for (auto& ref : _puzzleItems)
        if (HexPuzzleItem* tile = ref.Get()) tile->SetIsAnimating(false);
    StartOutcomeWait(kAnnounceAfterFinish, [this] {
        // Cleared before the event, so a listener that reacts to the win finds the board no longer
        // completing.
        _isCompleting = false;
        InvokeChangeStateEvent();
    });
}

void HexPuzzle::Restart() {
    Puzzle::Restart();
    // The tiles keep their rotation; only a win that was never announced is undone, so the
    // frozen tiles thaw, and a board still in its valid pattern finishes again.
    _thawing = true;
    // Undoes what Finish did to each tile: ResetState hides the finish object and ends the
    // animating mark, and SetActive lets OnClick take taps again.
    for (auto& ref : _puzzleItems)
        if (HexPuzzleItem* tile = ref.Get()) {
            tile->ResetState();
            tile->SetActive(true);
        }
    // Has to be cleared before play goes on, or HandleTileChange would ignore the taps that
    // follow.
    _thawing = false;
    if (PatternMatches()) Finish();
}

void HexPuzzle::Hide() {
    // A board that is not a canvas puzzle skips the base Hide; just its countdown is stopped.
    if (CanvasPuzzle()) Puzzle::Hide();
    else _countdown.Stop();
}

void RegisterHexTypes() {
    engine::meta::Class<HexPuzzleFieldCell> cell("HexPuzzleFieldCell");
    HexPuzzleFieldCell::DescribeFields(cell.Base<engine::Component>());
    engine::meta::Class<HexPuzzleField> field("HexPuzzleField");
    HexPuzzleField::DescribeFields(field.Base<engine::Component>());
    engine::meta::Enum<HexPuzzleItem::ItemTypes>("HexPuzzleItem.ItemTypes")
        .Value("Default", HexPuzzleItem::ItemTypes::Default)
        .Value("Src", HexPuzzleItem::ItemTypes::Src)
        .Value("Dst", HexPuzzleItem::ItemTypes::Dst);
    // "Click" is bound to OnClick, so a call by that name passes the same tutorial and input tests
    // as a tap. The cast picks the overload without arguments.
    engine::meta::Class<HexPuzzleItem>("HexPuzzleItem")
        .Base<Puzzles::Common::PuzzleItem>()
        .Field("OnClickEvent", &HexPuzzleItem::OnClickEvent)
        .Field("_lever", &HexPuzzleItem::_lever)
        .Field("_rotationAngle", &HexPuzzleItem::_rotationAngle)
        .Field("_itemType", &HexPuzzleItem::_itemType)
        .Field("_completeObject", &HexPuzzleItem::_completeObject)
        .Field("_parentCell", &HexPuzzleItem::_parentCell)
        .Method("Click", static_cast<void (HexPuzzleItem::*)()>(&HexPuzzleItem::OnClick));
    engine::meta::Class<HexPuzzle>("HexPuzzle")
        .Base<Puzzles::Common::Puzzle>()
        .Field("_field", &HexPuzzle::_field)
        .Field("_validItemStates", &HexPuzzle::_validItemStates)
        .Field("_itemSound", &HexPuzzle::_itemSound)
        .Field("_itemVibration", &HexPuzzle::_itemVibration)
        .Field("_completeSound", &HexPuzzle::_completeSound);
    TutorialStepHexMinigame::RegisterType();
    Puzzles::Common::SolutionChecks::Register("HexPuzzle", &HexPuzzle::CheckLayout);
}

}  // namespace game
