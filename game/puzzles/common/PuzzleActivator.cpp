/*
 * Links one puzzle to the level by turning its state changes into haptics, sounds and designer
 * events. Nothing is heard until Subscribe has been given the puzzle. A win also asks the
 * controller to hide it, while a failure leaves that to the listeners of OnFail.
 */
#include "game/puzzles/common/PuzzleActivator.h"

#include "engine/meta/Reflect.h"
#include "engine/scene/Prefab.h"
#include "game/audio/HapticsManager.h"
#include "game/audio/SoundManager.h"
#include "game/puzzles/common/PuzzlesController.h"

namespace Puzzles::Common {

void PuzzleActivator::Subscribe(Puzzle* puzzle) {
    // The first puzzle is kept while it exists, so showing it again does not subscribe twice and
    // double every event.
    if (_puzzleInstance || !puzzle) return;
    _puzzleInstance.Reset(puzzle);
    _subscription = puzzle->OnChangeState.Subscribe(this, [this](PuzzleState s) { OnPuzzleChangeState(s); });
}

void PuzzleActivator::OnPuzzleChangeState(PuzzleState state) {
    switch (state) {
        case PuzzleState::Failed:
            game::HapticsManager::PlayFailure();
            game::SoundManager::PlayIfAny(kFailureSound);
            OnFail.Invoke();
            break;
        case PuzzleState::Completed: {
            game::HapticsManager::PlaySuccess();
            game::SoundManager::PlayIfAny(kSuccessSound);
            if (auto* controller = PuzzlesController::Instance()) controller->HidePuzzle(_puzzleInstance.Get());
            // A listener of OnComplete may destroy this activator, so the reference is checked
            // before the member is written. During the event IsFinished still gives its earlier
            // value.
            engine::Ref<PuzzleActivator> self(this);
            OnComplete.Invoke();
            if (self) _isFinished = true;
            break;
        }
        case PuzzleState::Undefined:
            break;
    }
}

void PuzzleActivator::RestartPuzzle() {
    auto* puzzle = _puzzleInstance.Get();
    if (puzzle && puzzle->Enabled()) puzzle->Restart();
}

// Raises OnComplete directly, without haptics or sound and without changing the puzzle's state.
void PuzzleActivator::ForceComplete() {
    if (auto* controller = PuzzlesController::Instance()) controller->HidePuzzle(_puzzleInstance.Get());
    OnComplete.Invoke();
}

void PuzzleActivator::RegisterType() {
    engine::meta::Class<PuzzleActivator>("PuzzleActivator")
        .Base<engine::Component>()
        .Field("puzzleStartData", &PuzzleActivator::puzzleStartData)
        .Field("OnStart", &PuzzleActivator::OnStart)
        .Field("OnComplete", &PuzzleActivator::OnComplete)
        .Field("OnFail", &PuzzleActivator::OnFail)
        .Field("_puzzle", &PuzzleActivator::_puzzle)
        .Field("_puzzlePrefab", &PuzzleActivator::_puzzlePrefab)
        .Method("RestartPuzzle", &PuzzleActivator::RestartPuzzle)
        .Method("ForceComplete", &PuzzleActivator::ForceComplete);
}

}  // namespace Puzzles::Common
