#pragma once
// The level's handle on one puzzle: what to show, the start data, and the designer events
// raised when it opens, completes or fails.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/SceneEvent.h"
#include "game/puzzles/common/Puzzle.h"

#include <memory>

namespace engine {
class Prefab;
}

namespace Puzzles::Common {

class PuzzleActivator : public engine::Component {
public:
    /// Heard (with the haptics pattern) when the puzzle is solved and when it is failed.
    static constexpr const char* kSuccessSound = "success";
    static constexpr const char* kFailureSound = "failure";

    const char* TypeName() const override { return "PuzzleActivator"; }
    static void RegisterType();

    void Subscribe(Puzzle* puzzle);
    void OnPuzzleChangeState(PuzzleState state);
    void RestartPuzzle();
    void ForceComplete();

    Puzzle* PuzzleInstance() const { return _puzzleInstance.Get(); }
    Puzzle* Template() const { return _puzzle.Get(); }
    void SetTemplate(Puzzle* puzzle) { _puzzle.Reset(puzzle); }
    /// An overlay puzzle's template file (copied under the controller on first show).
    const std::shared_ptr<engine::Prefab>& TemplatePrefab() const { return _puzzlePrefab; }
    void SetTemplatePrefab(std::shared_ptr<engine::Prefab> prefab) { _puzzlePrefab = std::move(prefab); }
    bool IsFinished() const { return _isFinished; }

    std::shared_ptr<PuzzleStartData> puzzleStartData;
    engine::SceneEvent<> OnStart;
    engine::SceneEvent<> OnComplete;
    engine::SceneEvent<> OnFail;

private:
    engine::Ref<Puzzle> _puzzle;  ///< a puzzle of the level scene (shown in place)
    std::shared_ptr<engine::Prefab> _puzzlePrefab;
    engine::Ref<Puzzle> _puzzleInstance;
    bool _isFinished = false;
    engine::Subscription _subscription;
};

}  // namespace Puzzles::Common
