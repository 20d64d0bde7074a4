#pragma once
// The lock's lesson: after a second the hand shows the first piece, in order, that is not yet in
// its valid state (a tap for tapped pieces, a sweep up and down or sideways for dragged ones);
// only that piece can be touched and only its collider is on. Each change of it looks again; the
// lock's completion ends the lesson, which switches every collider back on.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/routine/Routine.h"
#include "game/level/TutorialStep.h"
#include "game/puzzles/common/PuzzleActivator.h"
#include "game/tutorial/StepSupport.h"

#include <cstdint>
#include <vector>

namespace engine {
class Collider;
}
namespace Puzzles::Common {
class PuzzleItem;
}

namespace game {

class LockPuzzle;

/// How the lesson shows a piece being moved (not the controls' own interaction flags).
enum class LockLessonGesture { Drag = 0, Click = 1, DragHorizontal = 2 };

class TutorialStepLockMinigame : public TutorialStep {
public:
    static constexpr float kStartDelay = 1.0f;

    const char* TypeName() const override { return "TutorialStepLockMinigame"; }
    static void RegisterType();
    void StartStep() override;
    bool CanClickPuzzleItem(const Puzzles::Common::BasePuzzleItem* item) const override;

    /// The piece the hand shows, or null.
    Puzzles::Common::PuzzleItem* Current() const { return _current.Get(); }
    bool Started() const { return _started; }

    engine::Ref<Puzzles::Common::PuzzleActivator> _lockMinigame;
    LockLessonGesture _interactType = LockLessonGesture::Click;
    float _fingerDistance = 0.5f;
    std::vector<engine::Vector3> _offset;

protected:
    void OnEndStep() override;
    /// Sets the lesson up on the lock in play.
    void Begin();
    engine::Routine StartLater();
    void NextMove();
    void Point(const Puzzles::Common::PuzzleItem* item, size_t index);
    void OnlyCollidersOf(const Puzzles::Common::PuzzleItem* item);
    void RestoreColliders();

    std::vector<int32_t> _validItemStates;
    std::vector<engine::Ref<Puzzles::Common::PuzzleItem>> _puzzleItems;
    engine::Ref<Puzzles::Common::PuzzleItem> _current;
    bool _started = false;
    TutorialSteps::SceneListener _completed;
    TutorialSteps::SceneListener _opened;  ///< the lock coming into play, when the lesson came first
    engine::Subscription _currentChanged;
    std::vector<engine::Ref<engine::Collider>> _switchedOff;  ///< colliders the lesson turned off
    engine::RoutineHandle _startRoutine;
};

}  // namespace game
