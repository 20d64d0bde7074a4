/*
 * Runs a lock that is solved when its pieces stand in a given pattern of states. Awake reads and
 * checks the layout, then InitItem subscribes to each piece, so a change of state arrives at
 * HandlePuzzleUpdate. That method notes the move, compares the pattern, and either raises the
 * state event or hands over to RunCompletion, which raises it after a pause. Restart puts the
 * pieces back with _restarting set and looks at the pattern once afterwards. A layout marked
 * broken gets no subscriptions and never matches.
 */
#include "game/puzzles/locks/LockPuzzle.h"

#include "engine/core/GameObject.h"
#include "engine/meta/Reflect.h"
#include "game/audio/SoundManager.h"
#include "game/puzzles/locks/LockTutorialStep.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

using Puzzles::Common::ProblemSink;
using Puzzles::Common::PuzzleItem;
using Puzzles::Common::PuzzleState;

namespace {

void PlaySource(const engine::Ref<engine::AudioSource>& source) {
    if (auto* s = source.Get()) s->Play();
}

}  // namespace

// ---- pieces ----

void LockPuzzleItem::Awake() {
    PuzzleItem::Awake();
    // The starting state counts as already sounded, so a later UpdateState that finds the same
    // state stays silent.
    _sounded = _state;
}

void LockPuzzleItem::UpdateState() {
    PuzzleItem::UpdateState();
    // Freezing and unlocking run through here too: only a new state sounds.
    if (!_locked && _state != _sounded) PlaySource(_audioSource);
    // Updated even while the piece is locked: a change from 1 to 2 under lock makes no sound, and
    // unlocking at 2 makes none either.
    _sounded = _state;
}

void LockPuzzleItem::SetStartValues() {
    // The colour toggles and emission switches on the piece redraw from its change event.
    SetLocked(false);
    SetState(kRestartState);
}

void FigurePuzzleItem::Awake() {
    PuzzleItem::Awake();
    _sounded = _state;
}

void FigurePuzzleItem::UpdateState() {
    PuzzleItem::UpdateState();
    if (!_locked && _state != _sounded) PlaySource(_audioSource);
    _sounded = _state;
}

// ---- the lock ----

LockStart LockPuzzle::ReadStart(const ProblemSink& problem) const {
    LockStart start;
    if (_puzzleItems.empty()) {
        problem(this, "_puzzleItems", "the lock has no pieces");
        start.broken = true;
        return start;
    }
    for (size_t i = 0; i < _puzzleItems.size(); ++i) {
        PuzzleItem* item = _puzzleItems[i].Get();
        if (!item) {
            problem(this, fmt::format("_puzzleItems[{}]", i), "names no puzzle piece");
            start.broken = true;
        }
        // A null is kept in the list, so that index i still means the same piece here and in
        // _validItemStates.
        start.items.push_back(item);
    }
    if (_validItemStates.size() != _puzzleItems.size()) {
        problem(this, "_validItemStates", fmt::format("has {} states for {} pieces", _validItemStates.size(), _puzzleItems.size()));
        start.broken = true;
        // The loop below indexes _validItemStates by piece; with 4 pieces and 3 states, index 3
        // would run past its end.
        return start;
    }
    for (size_t i = 0; i < start.items.size(); ++i) {
        const PuzzleItem* item = start.items[i];
        const int32_t valid = _validItemStates[i];
        // A limit of 4 allows 0..3, so a valid state of 4 is reported. A limit of 0 or less is
        // treated as 1, which leaves 0 as the one allowed state.
        if (item && (valid < 0 || valid >= std::max(1, item->StatesLimit()))) {
            problem(this, fmt::format("_validItemStates[{}]", i),
                    fmt::format("{} is outside the states 0..{} of piece '{}'", valid, std::max(1, item->StatesLimit()) - 1, item->gameObject()->Name()));
            start.broken = true;
        }
    }
    return start;
}

void LockPuzzle::Awake() {
    _start = ReadStart(Puzzles::Common::LogLayoutProblem);
    _itemChanges.clear();
    if (_start.broken) return;  // inert, and closable: the level closes puzzles, not the lock
    // InitItem uses its piece without a null test; ReadStart has marked the layout broken if a
    // reference was null.
    for (PuzzleItem* item : _start.items) InitItem(item);
}

void LockPuzzle::InitItem(PuzzleItem* item) {
    // The lambda captures the piece because the event hands over only the interface type, while
    // HandlePuzzleUpdate needs a PuzzleItem.
    _itemChanges.push_back(item->OnChangeState.Subscribe(this, [this, item](Puzzles::Common::IPuzzleItem*) { HandlePuzzleUpdate(item); }));
    item->SetActive(true);
    const int at = IndexOf(item);
    item->isPlaced = at >= 0 && item->State() == _validItemStates[static_cast<size_t>(at)];
}

// Returns the first match. A piece listed twice gets its placed flag from its first entry, while
// PatternMatches tests both entries.
int LockPuzzle::IndexOf(const PuzzleItem* item) const {
    for (size_t i = 0; i < _puzzleItems.size(); ++i)
        if (_puzzleItems[i].Get() == item) return static_cast<int>(i);
    return -1;
}

bool LockPuzzle::PatternMatches() const {
    // Without the empty test a lock with no pieces would skip the loop and count as solved.
    if (_start.broken || _puzzleItems.empty()) return false;
    for (size_t i = 0; i < _puzzleItems.size(); ++i) {
        const PuzzleItem* item = _puzzleItems[i].Get();
        if (!item || item->State() != _validItemStates[i]) return false;
    }
    return true;
}

void LockPuzzle::NoteMove(PuzzleItem* item) {
    const int at = IndexOf(item);
    const bool placed = at >= 0 && item->State() == _validItemStates[static_cast<size_t>(at)];
    // Set before onPlaced is raised, so its listeners see the new flag. A piece turned away from
    // its valid state loses the flag again.
    item->isPlaced = placed;
    RecordHintStep(item, nullptr);        // authors' --record-hints only
    if (placed) item->onPlaced.Invoke();  // a hint being played back moves on
}

PuzzleState LockPuzzle::GetPuzzleState() const {
    return PatternMatches() ? PuzzleState::Completed : PuzzleState::Undefined;
}

void LockPuzzle::HandlePuzzleUpdate(PuzzleItem* item) {
    if (_state == PuzzleState::Completed || _start.broken || _restarting) return;  // Restart looks once, at its end
    // Restart passes null: the pattern is looked at, but no move is noted or recorded.
    if (item) NoteMove(item);
    const PuzzleState next = GetPuzzleState();
    // A move that leaves an unsolved lock unsolved goes from Undefined to Undefined and raises no
    // event.
    if (next == _state) return;
    // The state is set before RunCompletion, so change events raised while the pieces are being
    // frozen stop at the guard above and cannot start a second completion.
    SetState(next);
    if (next == PuzzleState::Completed) {
        _isCompleting = true;  // the level holds back and hint until the win is told
        RunCompletion();
        return;
    }
    InvokeChangeStateEvent();
}

void LockPuzzle::PlayCompleteSound() const {
    if (auto* sound = SoundManager::Instance(); sound && _completeSound) sound->PlaySound(_completeSound, 0.0f, 1.0f);
}

void LockPuzzle::FreezeItems() {
    for (auto& ref : _puzzleItems)
        if (PuzzleItem* item = ref.Get()) item->SetActive(false);
}

void LockPuzzle::RunCompletion() {
    PlayCompleteSound();
    _onComplete.Invoke();
    FreezeItems();
    StartOutcomeWait(kAnnounceDelay, [this] {
        // Cleared before the event, so its listeners no longer find the lock completing.
        _isCompleting = false;
        InvokeChangeStateEvent();
    });
}

void LockPuzzle::Restart() {
    // Frozen pieces take no state, so they wake before the base puts the lock pieces back.
    _restarting = true;
    for (auto& ref : _puzzleItems)
        if (PuzzleItem* item = ref.Get()) item->SetActive(true);
    ScenePuzzle::Restart();
    // Pieces the file keeps outside the puzzle's object are put back too.
    for (auto& ref : _puzzleItems)
        if (PuzzleItem* item = ref.Get())
            if (std::find(_items.begin(), _items.end(), ref) == _items.end()) item->SetStartValues();
    // NoteMove did not run while _restarting was set, so the placed flags are worked out again,
    // after all the pieces have been put back.
    for (auto& ref : _puzzleItems)
        if (PuzzleItem* item = ref.Get()) {
            const int at = IndexOf(item);
            item->isPlaced = item->State() == _validItemStates[static_cast<size_t>(at)];
        }
    // Must be cleared before the call below, which would otherwise return at its first line.
    _restarting = false;
    HandlePuzzleUpdate(nullptr);
}

void RegisterLockTypes() {
    engine::meta::Class<LockPuzzleItem>("LockPuzzleItem")
        .Base<Puzzles::Common::PuzzleItem>()
        .Field("_audioSource", &LockPuzzleItem::_audioSource);
    engine::meta::Class<FigurePuzzleItem>("FigurePuzzleItem")
        .Base<Puzzles::Common::PuzzleItem>()
        .Field("_audioSource", &FigurePuzzleItem::_audioSource);
    engine::meta::Class<ScarabPuzzleItem>("ScarabPuzzleItem").Base<Puzzles::Common::PuzzleItem>();
    engine::meta::Class<LockPuzzle>("LockPuzzle")
        .Base<Puzzles::Common::ScenePuzzle>()
        .Field("_puzzleItems", &LockPuzzle::_puzzleItems)
        .Field("_validItemStates", &LockPuzzle::_validItemStates)
        .Field("_completeSound", &LockPuzzle::_completeSound)
        .Field("_onComplete", &LockPuzzle::_onComplete);
    engine::meta::Class<FigurePuzzle>("FigurePuzzle").Base<LockPuzzle>();
    engine::meta::Class<ScarabPuzzle>("ScarabPuzzle").Base<LockPuzzle>();
    TutorialStepLockMinigame::RegisterType();
    // The three kinds share one layout check, registered under each type name.
    for (const char* kind : {"LockPuzzle", "FigurePuzzle", "ScarabPuzzle"})
        Puzzles::Common::SolutionChecks::Register(kind, &LockPuzzle::CheckLayout);
}

}  // namespace game
