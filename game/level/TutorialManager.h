#pragma once
// The level's tutorial runner: at most one tutorial at a time, and the answer, for every input
// path of the level, whether the input is allowed now. While no tutorial runs every gate allows
// everything and the camera is not locked.
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "game/core/MonoSingleton.h"
#include "game/level/Tutorial.h"

namespace game {

class TutorialManager : public MonoSingleton<TutorialManager> {
public:
    const char* TypeName() const override { return "TutorialManager"; }

    Tutorial* CurrentTutorial() const { return _current.Get(); }
    bool IsTutorialActive() const { return static_cast<bool>(_current); }
    /// The level's opening lesson runs.
    bool IsStartTutorial() const;
    /// A tutorial runs and its current step does not let the camera rotate.
    bool IsCameraMovementLocked() const;

    void StartTutorial(Tutorial* tutorial);
    void StopTutorial();
    void OnExitFromLevel() { StopTutorial(); }
    void OnBackButtonClick();
    void OnHintButtonClick();

    bool CanClick(const Clickable* clickable) const;
    bool CanSwipe(const Swipeable* swipeable) const;
    bool CanUseItem(const DragItemTarget* target) const;
    bool CanClickInventoryButton() const;
    bool CanClickPuzzleItem(const Puzzles::Common::BasePuzzleItem* item) const;
    bool ShouldLockCameraMovementX() const;
    bool ShouldLockCameraMovementY() const;
    bool ShouldBlockCameraOnNextStep() const;
    /// Whether the running step lets the HUD back button show.
    bool StepEnablesBackButton() const;

private:
    void OnTutorialCompleted();

    engine::Ref<Tutorial> _current;
    engine::Subscription _completeSubscription;
};

}  // namespace game
