#pragma once
// The level's tutorial runner as the level runtime asks it: whether a tutorial runs and which
// input it lets through. This one runs no steps of its own; while no tutorial runs every gate
// allows everything. The tutorial subsystem drives it through the hooks below.
#include "engine/core/Ref.h"
#include "game/core/MonoSingleton.h"

#include <functional>

namespace game {

class TutorialManager : public MonoSingleton<TutorialManager> {
public:
    const char* TypeName() const override { return "TutorialManager"; }

    bool IsTutorialActive() const { return static_cast<bool>(_current); }
    engine::Component* CurrentTutorial() const { return _current.Get(); }
    /// The opening tutorial of the first level: focus changes keep the HUD as it is.
    bool IsStartTutorial() const { return IsTutorialActive() && _isStartTutorial; }

    void StartTutorial(engine::Component* tutorial, bool isStartTutorial = false);
    void StopTutorial();

    // Input gates (all true while no tutorial runs)
    bool CanClick(const engine::Object* target) const;
    bool CanSwipe(const engine::Object* target) const;
    bool IsCameraMovementLocked() const { return IsTutorialActive() && lockCamera; }
    bool ShouldLockCameraMovementX() const { return IsTutorialActive() && lockCameraX; }
    bool ShouldLockCameraMovementY() const { return IsTutorialActive() && lockCameraY; }
    /// Whether the running step lets the HUD back button show.
    bool StepEnablesBackButton() const { return !IsTutorialActive() || stepEnablesBackButton; }

    void OnBackButtonClick();
    void OnHintButtonClick();
    void OnExitFromLevel();

    /// Called by Level before a tutorial starts: keepFocus is true when the current focus
    /// target lists the tutorial (a tutorial whose first step moves the camera then begins with
    /// its second step; otherwise with its first).
    std::function<void(engine::Component* tutorial, bool keepFocus)> prepareTutorial;
    /// Gate answers while a tutorial runs (null: allow).
    std::function<bool(const engine::Object*)> allowClick;
    std::function<bool(const engine::Object*)> allowSwipe;
    bool lockCamera = false;
    bool lockCameraX = false;
    bool lockCameraY = false;
    bool stepEnablesBackButton = true;
    int backPresses = 0;

private:
    engine::Ref<engine::Component> _current;
    bool _isStartTutorial = false;
};

}  // namespace game
