#pragma once
// A scripted sequence of steps: the step components of the tutorial's object and its children,
// collected when it is created and run one at a time in hierarchy order. The level's opening
// lesson is a StartTutorial; every hint variant names a plain Tutorial.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "game/level/TutorialStep.h"

#include <vector>

namespace game {

class Tutorial : public engine::Component {
public:
    const char* TypeName() const override { return "Tutorial"; }
    static void RegisterType();

    /// Raised when the last step has finished or the tutorial is stopped.
    engine::Event<> OnComplete;

    /// The running step; null before the start and after an interruption.
    TutorialStep* CurrentStep() const { return _currentStep.Get(); }
    /// The index of the step before the first to run; negative runs from the first step.
    int StartStepIndex() const { return _startStepIndex; }
    void SetStartStepIndex(int index) { _startStepIndex = index; }
    int StepIndex() const { return _stepIndex; }
    const std::vector<engine::Ref<TutorialStep>>& Steps() const { return _steps; }
    int StepCount() const { return static_cast<int>(_steps.size()); }

    void OnStartTutorial();
    void AdvanceStep();
    /// Ends the current step without an event; the speech panel is left to the next tutorial.
    void Interrupt();
    /// Ends the current step, clears the speech panel and raises OnComplete.
    void Stop();

    /// index < 0: the first step of kind T; otherwise the step at index when it is a T.
    template <typename T>
    bool TryGetStep(T*& step, int index) const {
        step = nullptr;
        if (index < 0) {
            for (auto& s : _steps)
                if (auto* t = dynamic_cast<T*>(s.Get())) return (step = t), true;
            return false;
        }
        if (index >= StepCount()) return false;
        step = dynamic_cast<T*>(_steps[index].Get());
        return step != nullptr;
    }

    bool CanClick(const Clickable* c) const { return Step() && Step()->CanClick(c); }
    bool CanSwipe(const Swipeable* s) const { return Step() && Step()->CanSwipe(s); }
    bool CanUseItem(const DragItemTarget* t) const { return Step() && Step()->CanUseItem(t); }
    bool CanRotateCamera() const { return !Step() || Step()->CanRotateCamera(); }
    bool CanClickInventoryButton() const { return Step() && Step()->CanClickInventoryButton(); }
    bool CanClickPuzzleItem(const Puzzles::Common::BasePuzzleItem* i) const {
        return Step() && Step()->CanClickPuzzleItem(i);
    }
    bool ShouldLockCameraMovementX() const { return Step() && Step()->ShouldLockCameraMovementX(); }
    bool ShouldLockCameraMovementY() const { return Step() && Step()->ShouldLockCameraMovementY(); }
    void OnBackButtonClick();
    void OnHintButtonClick();
    /// Whether the step after the current one blocks the camera.
    bool ShouldBlockCameraOnNextStep() const;

protected:
    void Awake() override { CollectSteps(); }

private:
    TutorialStep* Step() const { return _currentStep.Get(); }
    void CollectSteps();
    void StartCurrentStep(TutorialStep* step);
    /// Stops listening to the current step, hides its objects, ends it and deactivates it.
    void EndCurrentStep();
    void ClearSpeechPanel();

    std::vector<engine::Ref<TutorialStep>> _steps;
    bool _collected = false;
    int _stepIndex = -1;
    int _startStepIndex = -1;
    engine::Ref<TutorialStep> _currentStep;
    /// A finished tutorial keeps pointing at its last step, which has already ended.
    bool _currentStepEnded = true;
    engine::Subscription _stepSubscription;
};

/// The level's opening lesson: a Tutorial whose type alone marks it.
class StartTutorial : public Tutorial {
public:
    const char* TypeName() const override { return "StartTutorial"; }
    static void RegisterType();
};

}  // namespace game
