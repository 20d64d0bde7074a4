#pragma once
// The step kinds that teach tapping one scene object: once (ObjectClick), or as often as the
// scene wants until a scene event completes the step (ConstantClick). The hand follows the
// object on screen; every other tap stays blocked.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/level/TutorialStep.h"
#include "game/tutorial/StepSupport.h"

namespace game {

class TutorialStepConstantClick : public TutorialStep {
public:
    const char* TypeName() const override { return "TutorialStepConstantClick"; }
    static void RegisterType();
    void StartStep() override;
    bool CanClick(const game::Clickable* clickable) const override;

    engine::Ref<game::Clickable> Clickable;
    bool checkIfEnabled = true;
    bool checkIfActiveInHierarchy = true;

protected:
    void Update() override;
    void OnEndStep() override;
    /// Runs the skip check; true when the step was passed over.
    bool SkipIfTargetIsOff();
    /// Folds the open item bar away when it lies over the target's screen point.
    static void UncoverTarget(engine::Vector3 screenPoint);
};

class TutorialStepObjectClick : public TutorialStepConstantClick {
public:
    const char* TypeName() const override { return "TutorialStepObjectClick"; }
    static void RegisterType();
    void StartStep() override;
    void OnBackButtonClick() override;

protected:
    void OnEndStep() override;

    TutorialSteps::SceneListener _clicked;
};

}  // namespace game
