/*
 * Carries a mini-game from opening to outcome. OnStart collects the pieces and sets the inventory
 * bar, StateCheck completes the puzzle once no piece is left unplaced, and the result goes out
 * through OnChangeState, at once or after completePuzzleDelay. Delayed work runs on the controller
 * or globally rather than on the puzzle, so the puzzle keeps the handles and has to stop them
 * itself on restart and destruction. Requests to the HUD try one shared set of hooks first, and
 * some fall back to the level.
 */
#include "game/puzzles/common/Puzzle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/meta/Reflect.h"
#include "game/audio/Vibration.h"
#include "game/level/InputManager.h"
#include "game/level/Level.h"
#include "game/level/LevelHooks.h"
#include "game/level/TutorialManager.h"
#include "game/puzzles/common/HintRecorder.h"
#include "game/localization/Lang.h"
#include "game/puzzles/common/PuzzleItem.h"
#include "game/puzzles/common/PuzzlePlace.h"
#include "game/puzzles/common/PuzzlesController.h"

#include <algorithm>

namespace Puzzles::Common {

namespace {

// Built at the first call, so hooks can be set at any point of start-up.
PuzzleHudHooks& HudStorage() {
    static PuzzleHudHooks hooks;
    return hooks;
}

// Free routine so that it can run on an owner other than the puzzle.
engine::Routine OutcomeWait(engine::Ref<Puzzle> puzzle, float seconds, std::function<void()> action) {
    co_await engine::WaitForSeconds(seconds);
    // The puzzle may have been destroyed during the wait, and the action may well use it, so it is
    // dropped then.
    if (puzzle && action) action();
}

}  // namespace

PuzzleHudHooks& PuzzleHud() { return HudStorage(); }
void ResetPuzzleHud() { HudStorage() = {}; }

// A hook that is set decides alone, even when it answers false; the TutorialManager is asked only
// without one.
bool IsTutorialActive() {
    if (HudStorage().isTutorialActive) return HudStorage().isTutorialActive();
    auto* tm = game::TutorialManager::Instance();
    return tm && tm->IsTutorialActive();
}

bool InventoryBarOpen() {
    auto& h = HudStorage();
    // Without a hook the bar counts as closed, so OnStart remembers false and Hide does not reopen
    // it.
    return h.isInventoryBarOpen ? h.isInventoryBarOpen() : false;
}
void ShowInventoryBar(bool open) {
    auto& h = HudStorage();
    if (h.showInventoryBar) h.showInventoryBar(open);
    else if (game::Hooks().showInventoryBar) game::Hooks().showInventoryBar(open);
}
void EnableInventoryButton(bool on) {
    auto& h = HudStorage();
    // The level's hook takes no argument and can only switch the button on; without a HUD hook, a
    // request to switch it off does nothing.
    if (h.enableInventoryButton) h.enableInventoryButton(on);
    else if (on && game::Hooks().enableInventoryButton) game::Hooks().enableInventoryButton();
}

// The waits and the countdown run outside this object, and the countdown's routine holds a plain
// pointer into it, so both must be stopped before the members go.
Puzzle::~Puzzle() {
    CancelOutcomeWaits();
    _countdown.Reset();
}

// Sets the state without raising OnChangeState; InvokeChangeStateEvent does that. Setting
// Completed again leaves a pending announcement running.
void Puzzle::SetState(PuzzleState state) {
    if (state != PuzzleState::Completed) ClearCompletion();
    _state = state;
}

bool Puzzle::CanvasPuzzle() const { return transform() && transform()->IsRect(); }

// Each list is searched for only while it is empty, so one already filled is kept, and pieces
// added later are not picked up.
void Puzzle::CollectPieces() {
    if (_items.empty())
        for (auto* item : gameObject()->GetComponentsInChildren<PuzzleItem>(true)) _items.emplace_back(item);
    if (_places.empty())
        for (auto* place : gameObject()->GetComponentsInChildren<PuzzlePlace>(true)) _places.emplace_back(place);
}

const std::vector<engine::Ref<PuzzleItem>>& Puzzle::Items() {
    CollectPieces();
    return _items;
}
const std::vector<engine::Ref<PuzzlePlace>>& Puzzle::Places() {
    CollectPieces();
    return _places;
}

void Puzzle::OnStart(std::shared_ptr<PuzzleStartData>) {
    hintRecordMode = HintRecorder::Enabled();  // only the authors' switch, never a file, records
    TryShowTutorial();
    CollectPieces();
    // Read before the bar is touched below, because Hide uses it to put back what the player had.
    _isInventaryOpened = InventoryBarOpen();
    if (showInventoryButtonOnStart) {
        EnableInventoryButton(true);
        if (!_isInventaryOpened) ShowInventoryBar(true);
    } else {
        if (_isInventaryOpened) ShowInventoryBar(false);
        EnableInventoryButton(false);
    }
}

// Stops the clock but not the outcome waits or a delayed win, which still reach their listeners
// while the puzzle is hidden.
void Puzzle::Hide() {
    _isCompleting = false;
    _countdown.Stop();
    gameObject()->SetActive(false);
    EnableInventoryButton(true);
    if (_isInventaryOpened && !InventoryBarOpen()) ShowInventoryBar(true);
}

void Puzzle::TryShowTutorial() {
    if (_currentTutorialIndex < 0 || _currentTutorialIndex >= static_cast<int32_t>(_tutorialSets.size())) return;
    const auto& set = _tutorialSets[static_cast<size_t>(_currentTutorialIndex)];
    if (set.tutorialText.empty() || IsTutorialActive()) return;
    auto& h = HudStorage();
    if (h.changeText)
        h.changeText(game::Lang::Get(set.tutorialText, "Character"), set.characterMood, set.useBigCharacter,
                     set.tutorialPanelAnchoredPosition);
    if (set.characterMood == CharacterMood::None && h.showCharacter) h.showCharacter(false);
    // One pair of listeners serves all the texts. Adding a second pair would overwrite the tokens,
    // and the first could no longer be removed.
    if (_listeningInput) return;
    if (auto* input = game::InputManager::Instance()) {
        _clickToken = input->OnClick.Add(this, [this](engine::Vector2 p) { OnClick(p); });
        _swipeToken = input->OnSwipeStart.Add(this, [this](engine::Vector2 p) { OnSwipeStart(p); });
        _listeningInput = true;
    }
}

// The first click or swipe anywhere dismisses the text. Both listeners go together, so the next
// TryShowTutorial can add them afresh.
void Puzzle::OnClick(engine::Vector2) {
    if (auto* input = game::InputManager::Instance()) {
        input->OnClick.Remove(_clickToken);
        input->OnSwipeStart.Remove(_swipeToken);
    }
    _listeningInput = false;
    if (HudStorage().changeText) HudStorage().changeText({}, CharacterMood::None, false, {0.0f, 0.0f});
}

void Puzzle::OnSwipeStart(engine::Vector2 position) { OnClick(position); }

// The index may run past the end: with two sets, the second call makes it 2 and TryShowTutorial
// shows nothing.
void Puzzle::NextTutorial() {
    ++_currentTutorialIndex;
    TryShowTutorial();
}

void Puzzle::CompletePuzzle() {
    // Must come first, since InvokeChangeStateEvent picks its path by the state.
    SetState(PuzzleState::Completed);
    InvokeChangeStateEvent();
    SetInputBlock(true);
    // Also holds the countdown still, which does not tick under this block.
    globalInputBlock = true;
}

void Puzzle::StateCheck() {
    if (_state == PuzzleState::Completed) return;
    // References to destroyed pieces are skipped, and a puzzle without pieces completes at the
    // first check.
    for (auto& item : Items())
        if (item && !item->isPlaced) return;
    CompletePuzzle();
}

// Only a win is delayed. With completePuzzleDelay at 1.5 the state is Completed at once but
// listeners hear it 1.5 seconds later, while a failure is announced immediately.
void Puzzle::InvokeChangeStateEvent() {
    if (_state != PuzzleState::Completed) {
        OnChangeState.Invoke(_state);
        return;
    }
    if (completePuzzleDelay > 0.0f) {
        // A win already waiting is not started twice, so it is announced once.
        if (_completePuzzleRoutine.IsRunning()) return;
        // On the controller (never hidden), so a hide in the meantime cannot lose the win.
        auto* owner = PuzzlesController::Instance();
        if (owner && owner->IsActiveAndEnabled())
            _completePuzzleRoutine = engine::StartRoutine(owner, CompletePuzzleRoutine());
        else
            _completePuzzleRoutine = engine::StartGlobalRoutine(CompletePuzzleRoutine());
        return;
    }
    game::Vibration::Trigger();
    OnChangeState.Invoke(_state);
}

engine::Routine Puzzle::CompletePuzzleRoutine() {
    engine::Ref<Puzzle> self(this);
    _isCompleting = true;
    co_await engine::WaitForSeconds(completePuzzleDelay);
    // After the wait, members are reached only through the reference, as the puzzle may be gone.
    Puzzle* puzzle = self.Get();
    if (!puzzle) co_return;
    puzzle->_isCompleting = false;
    // Cleared before the event, so a listener that restarts the puzzle does not try to stop the
    // routine it is being called from.
    puzzle->_completePuzzleRoutine = {};
    puzzle->OnChangeState.Invoke(puzzle->_state);
}

// Drops only the delayed win; waits from StartOutcomeWait go on, so those of a lost life survive a
// change to Failed.
void Puzzle::ClearCompletion() {
    if (_completePuzzleRoutine) engine::StopRoutine(_completePuzzleRoutine);
    _completePuzzleRoutine = {};
    _isCompleting = false;
}

void Puzzle::StartOutcomeWait(float seconds, std::function<void()> action) {
    // Finished handles are dropped here, so the list does not grow with every outcome.
    std::erase_if(_outcomeWaits, [](const engine::RoutineHandle& h) { return !h.IsRunning(); });
    auto* owner = PuzzlesController::Instance();
    engine::Routine r = OutcomeWait(engine::Ref<Puzzle>(this), seconds, std::move(action));
    if (owner && owner->IsActiveAndEnabled())
        _outcomeWaits.push_back(engine::StartRoutine(owner, std::move(r)));
    else
        _outcomeWaits.push_back(engine::StartGlobalRoutine(std::move(r)));
}

bool Puzzle::HasOutcomeWaits() const {
    return std::any_of(_outcomeWaits.begin(), _outcomeWaits.end(),
                       [](const engine::RoutineHandle& h) { return h.IsRunning(); });
}

// Leaves _isCompleting as it is; Restart clears it afterwards.
void Puzzle::CancelOutcomeWaits() {
    for (auto& h : _outcomeWaits)
        if (h.IsRunning()) engine::StopRoutine(h);
    _outcomeWaits.clear();
    if (_completePuzzleRoutine.IsRunning()) engine::StopRoutine(_completePuzzleRoutine);
    _completePuzzleRoutine = {};
}

void Puzzle::Restart() {
    // A restart undoes the outcome: a win still waiting to be announced would otherwise leave
    // the puzzle Completed with every input blocked, never announced and never reopened.
    CancelOutcomeWaits();
    _isCompleting = false;
    // Written directly, as the pending win is already cancelled; listeners of OnChangeState are
    // not told.
    _state = PuzzleState::Undefined;
    globalInputBlock = false;
    SetInputBlock(false);
    _countdown.Reset();
    _lives.Refill();
    if (hintRecordMode) HintRecorder::Restart(*this);
    for (auto& item : Items())
        if (auto* i = item.Get()) i->SetStartValues();
}

void Puzzle::RecordHintStep(PuzzleItem* target, PuzzlePlace* place) {
    if (hintRecordMode) HintRecorder::Record(*this, target, place);
}

void Puzzle::SetInputBlock(bool status) {
    for (auto& item : Items())
        if (auto* i = item.Get()) i->inputBlock = status;
}

// The exception gets the opposite of the others: true with piece A blocks all but A, false with A
// blocks A alone. A null exception treats all alike.
void Puzzle::SetHintInputBlock(bool status, PuzzleItem* exception) {
    for (auto& item : Items())
        if (auto* i = item.Get()) i->hintInputBlock = (i == exception) ? !status : status;
}

void Puzzle::SetPlaceHintInputBlock(bool status, PuzzlePlace* exception) {
    for (auto& place : Places())
        if (auto* p = place.Get()) p->hintInputBlock = (p == exception) ? !status : status;
}

void Puzzle::InventoryRemove(std::shared_ptr<engine::DataAsset> item) {
    auto* level = game::Level::Instance();
    if (level && item) level->InventoryRemove(item);
}

void Puzzle::RegisterType() {
    engine::meta::Enum<PuzzleState>("PuzzleState")
        .Value("Undefined", PuzzleState::Undefined)
        .Value("Completed", PuzzleState::Completed)
        .Value("Failed", PuzzleState::Failed);
    engine::meta::Struct<PuzzleTutorialSet>("PuzzleTutorialSet")
        .Field("tutorialText", &PuzzleTutorialSet::tutorialText)
        .Field("tutorialPanelAnchoredPosition", &PuzzleTutorialSet::tutorialPanelAnchoredPosition)
        .Field("characterMood", &PuzzleTutorialSet::characterMood)
        .Field("useBigCharacter", &PuzzleTutorialSet::useBigCharacter);
    engine::meta::Class<PuzzleStartData>("PuzzleStartData").Base<engine::DataAsset>().Field("num", &PuzzleStartData::num);
    engine::meta::Class<Puzzle>("Puzzle")
        .Base<engine::Component>()
        .Field("showInventoryButtonOnStart", &Puzzle::showInventoryButtonOnStart)
        .Field("completePuzzleDelay", &Puzzle::completePuzzleDelay)
        .Field("globalInputBlock", &Puzzle::globalInputBlock)
        .Field("hintRecordMode", &Puzzle::hintRecordMode)
        .Field("_tutorialSets", &Puzzle::_tutorialSets)
        .Method("SetGlobalInputBlock", &Puzzle::SetGlobalInputBlock)
        .Method("NextTutorial", &Puzzle::NextTutorial)
        .Method("Restart", &Puzzle::Restart)
        .Method("InventoryRemove", &Puzzle::InventoryRemove)
        .Method("CompletePuzzle", &Puzzle::CompletePuzzle);
}

void ScenePuzzle::RegisterType() { engine::meta::Class<ScenePuzzle>("ScenePuzzle").Base<Puzzle>(); }

}  // namespace Puzzles::Common
