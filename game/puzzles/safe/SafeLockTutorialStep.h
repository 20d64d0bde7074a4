#pragma once
// The safe's lesson: a second after it starts, the hand circles the dial the way the next number
// is reached (one circle per entry, `_directionArray` giving the way round, `_sets` the arc), and
// keeps that circle while the way stays the same. A wrong number starts the entry over, and the
// lesson with it; the safe's completion ends it. Only the dial can be touched meanwhile.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/routine/Routine.h"
#include "game/level/TutorialStep.h"
#include "game/puzzles/common/PuzzleActivator.h"
#include "game/tutorial/StepSupport.h"

#include <cstdint>
#include <vector>

namespace game {

class SafeLockPuzzle;

/// One circle of the hand: where it starts on the dial, how far it sweeps, how long a pass takes.
struct CircleRotationSet {
    float angleOffset = 0.0f;
    float rotAngle = 180.0f;
    float duration = 2.0f;
};

class TutorialStepSafeLockMinigame : public TutorialStep {
public:
    static constexpr float kStartDelay = 1.0f;
    static constexpr float kTextSeconds = 2.0f;

    const char* TypeName() const override { return "TutorialStepSafeLockMinigame"; }
    static void RegisterType();
    void StartStep() override;
    bool CanClickPuzzleItem(const Puzzles::Common::BasePuzzleItem* item) const override;
    void CheckFields(std::vector<engine::FieldProblem>& out) const override;
    bool Started() const { return _started; }
    int CurrentStep() const { return _currentStep; }

    engine::Ref<Puzzles::Common::PuzzleActivator> _safeLock;
    std::vector<int32_t> _directionArray;  ///< per entry: 1 clockwise, 0 the other way
    std::vector<CircleRotationSet> _sets;
    /// The circle's radius on screen is the dial's centre to a point this far above it (world
    /// units): a small dial keeps the default, a large one needs the hand out on its rim.
    float _handRadius = 0.09f;

protected:
    void OnEndStep() override;
    /// Sets the lesson up on the safe in play.
    void Begin();
    engine::Routine StartLater();
    void NextEntry(bool fromKnob);
    void OnPuzzleFail();
    void ShowCircle(size_t entry);

    std::vector<int32_t> _validCombination;
    bool _started = false;
    int32_t _lastDir = -1;
    int _currentStep = -1;
    engine::Ref<SafeLockPuzzle> _safeLockPuzzle;
    engine::Vector3 _screenKnobCenter{0.0f};
    float _radius = 0.0f;
    TutorialSteps::SceneListener _completed;
    TutorialSteps::SceneListener _opened;  ///< the safe coming into play, when the lesson came first
    engine::Subscription _knobChanged;
    engine::RoutineHandle _startRoutine;
};

}  // namespace game
