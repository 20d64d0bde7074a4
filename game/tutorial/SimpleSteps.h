#pragma once
// The step kinds that teach a button or wait: an empty step, a line of dialogue, a camera
// focus, the back and hint buttons, closing the item close-up, pinching out, waiting for a
// timeline or for a puzzle to open.
#include "engine/anim/PlayableDirector.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "game/level/TutorialStep.h"

namespace game {

class CameraFocusTarget;

/// Completes only by a scene event bound to CompleteStep.
class TutorialStepEmpty : public TutorialStep {
public:
    const char* TypeName() const override { return "TutorialStepEmpty"; }
    static void RegisterType();

protected:
    void OnEndStep() override {}
};

/// A line the player reads: any tap or the back button goes on (with the click sound).
class TutorialStepDialog : public TutorialStep {
public:
    const char* TypeName() const override { return "TutorialStepDialog"; }
    static void RegisterType();
    void StartStep() override;
    void OnBackButtonClick() override { Continue(); }

protected:
    void OnEndStep() override;
    void Continue();

    engine::Subscription _tap;
};

/// Shows a focus target (when set) while the player reads; ending leaves it when endFocus.
class TutorialStepFocusCamera : public TutorialStepDialog {
public:
    const char* TypeName() const override { return "TutorialStepFocusCamera"; }
    static void RegisterType();
    void StartStep() override;

    engine::Ref<CameraFocusTarget> Target;
    bool endFocus = true;

protected:
    void OnEndStep() override;
};

/// Points at the back button and waits for it.
class TutorialStepBack : public TutorialStep {
public:
    const char* TypeName() const override { return "TutorialStepBack"; }
    static void RegisterType();
    void StartStep() override;
    void OnBackButtonClick() override { CompleteStep(); }

protected:
    void OnEndStep() override;
};

/// Points at the item close-up until it hides; the back button closes it.
class TutorialStepCloseItemSprite : public TutorialStep {
public:
    const char* TypeName() const override { return "TutorialStepCloseItemSprite"; }
    static void RegisterType();
    void StartStep() override;
    void OnBackButtonClick() override;

protected:
    void OnEndStep() override;

    engine::Subscription _hidden;
};

/// Shows the hint button with the hand on it; completes by a scene event.
class TutorialStepHintButton : public TutorialStep {
public:
    const char* TypeName() const override { return "TutorialStepHintButton"; }
    static void RegisterType();
    void StartStep() override;

protected:
    void OnEndStep() override;
};

/// Teaches the hint button: completes when it is pressed. Ending, for whatever reason, stores
/// that the lesson was seen, so the menu grants the tutorial gem.
class TutorialStepUseHint : public TutorialStep {
public:
    const char* TypeName() const override { return "TutorialStepUseHint"; }
    static void RegisterType();
    void StartStep() override;
    void OnHintButtonClick() override { CompleteStep(); }

protected:
    void OnEndStep() override;
};

/// Shows the pinch-out picture until the camera has left every focus.
class TutorialStepPinchZoomOut : public TutorialStep {
public:
    const char* TypeName() const override { return "TutorialStepPinchZoomOut"; }
    static void RegisterType();
    void StartStep() override;

protected:
    void Update() override;
    void OnEndStep() override;
};

/// Waits for a timeline to stop; without one, for a scene event. A timeline that is not
/// playing at the start is passed over.
class TutorialStepWait : public TutorialStep {
public:
    const char* TypeName() const override { return "TutorialStepWait"; }
    static void RegisterType();
    void StartStep() override;

protected:
    void OnEndStep() override;

    engine::Ref<engine::PlayableDirector> _playableDirector;
    engine::Subscription _stopped;
};

/// Waits for a puzzle to open. Runs none of the base start (no HUD, sound or start events).
class TutorialStepWaitPuzzle : public TutorialStep {
public:
    const char* TypeName() const override { return "TutorialStepWaitPuzzle"; }
    static void RegisterType();
    void StartStep() override {}

protected:
    void Update() override;
    void OnEndStep() override {}
};

}  // namespace game
