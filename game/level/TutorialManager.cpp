/*
 * Keeps the running tutorial in _current and passes the level's input questions and button presses
 * on to it. StartTutorial interrupts whatever ran before, sets the HUD buttons through the level
 * hooks and listens for the new tutorial's completion. That event leads to OnTutorialCompleted,
 * which empties _current and sets the buttons for normal play again.
 */
#include "game/level/TutorialManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/level/Level.h"
#include "game/level/LevelHooks.h"
#include "game/persistence/PrefKeys.h"

namespace game {

bool TutorialManager::IsStartTutorial() const {
    // Casting a null pointer gives null, so the answer is also false when no tutorial runs.
    return dynamic_cast<const game::StartTutorial*>(_current.Get()) != nullptr;
}

bool TutorialManager::IsCameraMovementLocked() const {
    auto* t = _current.Get();
    return t && !t->CanRotateCamera();
}

void TutorialManager::StartTutorial(Tutorial* tutorial) {
    if (!tutorial) return;
    const bool opening = dynamic_cast<game::StartTutorial*>(tutorial) != nullptr;
    // The preference defaults to 0, so an unset key plays the lesson. This check comes before the
    // running tutorial is touched, so a skipped opening lesson interrupts nothing and changes no
    // button.
    if (opening && engine::PlayerPrefs::GetInt(PrefKeys::SKIP_OPENING_LESSONS, 0) == 1) {
        engine::Log::Info("Tutorial skipped (opening lessons are off): {}", tutorial->gameObject()->Name());
        return;
    }
    if (auto* running = _current.Get()) {
        // Dropped before Interrupt, so a completion raised during the interruption cannot reach
        // OnTutorialCompleted and hand the buttons back halfway through the change.
        _completeSubscription.Reset();
        running->Interrupt();
    }
    auto& h = Hooks();
    if (h.enableHintButton) h.enableHintButton(false);
    if (opening) {
        if (h.enableBackButton) h.enableBackButton(false);
        if (h.disableInventoryButton) h.disableInventoryButton();
    } else if (h.enableStopHintButton) {
        h.enableStopHintButton();
    }
    // Both members are set before OnStartTutorial runs: the gates already answer for the new
    // tutorial, and one that completes during its own start is still noticed.
    _current.Reset(tutorial);
    _completeSubscription = tutorial->OnComplete.Subscribe(this, [this] { OnTutorialCompleted(); });
    engine::Log::Info("Tutorial started: {}", tutorial->gameObject()->Name());
    tutorial->OnStartTutorial();
}

void TutorialManager::StopTutorial() {
    // _current is not emptied here; that is left to OnTutorialCompleted, once the tutorial raises
    // OnComplete.
    if (auto* t = _current.Get()) t->Stop();
}

void TutorialManager::OnTutorialCompleted() {
    _completeSubscription.Reset();
    _current.Reset();
    auto* level = Level::Instance();
    // A completed level keeps its buttons as they are. A missing level counts as neither completed
    // nor focused, so it gets the hint and inventory buttons on and the back button off.
    if (!(level && level->IsCompleted())) {
        auto& h = Hooks();
        if (h.enableHintButton) h.enableHintButton(true);
        if (level && level->IsFocused()) {
            if (h.enableBackButton) h.enableBackButton(true);
        } else {
            if (h.enableBackButton) h.enableBackButton(false);
            if (h.enableInventoryButton) h.enableInventoryButton();
        }
    }
}

void TutorialManager::OnBackButtonClick() {
    if (auto* t = _current.Get()) t->OnBackButtonClick();
}

void TutorialManager::OnHintButtonClick() {
    if (auto* t = _current.Get()) t->OnHintButtonClick();
}

bool TutorialManager::CanClick(const Clickable* clickable) const {
    auto* t = _current.Get();
    return !t || t->CanClick(clickable);
}
bool TutorialManager::CanSwipe(const Swipeable* swipeable) const {
    auto* t = _current.Get();
    return !t || t->CanSwipe(swipeable);
}
bool TutorialManager::CanUseItem(const DragItemTarget* target) const {
    auto* t = _current.Get();
    return !t || t->CanUseItem(target);
}
bool TutorialManager::CanClickInventoryButton() const {
    auto* t = _current.Get();
    return !t || t->CanClickInventoryButton();
}
bool TutorialManager::CanClickPuzzleItem(const Puzzles::Common::BasePuzzleItem* item) const {
    auto* t = _current.Get();
    return !t || t->CanClickPuzzleItem(item);
}
bool TutorialManager::ShouldLockCameraMovementX() const {
    auto* t = _current.Get();
    return t && t->ShouldLockCameraMovementX();
}
bool TutorialManager::ShouldLockCameraMovementY() const {
    auto* t = _current.Get();
    return t && t->ShouldLockCameraMovementY();
}
bool TutorialManager::ShouldBlockCameraOnNextStep() const {
    auto* t = _current.Get();
    return t && t->ShouldBlockCameraOnNextStep();
}
bool TutorialManager::StepEnablesBackButton() const {
    auto* t = _current.Get();
    auto* step = t ? t->CurrentStep() : nullptr;
    // A tutorial that has no current step answers false, unlike having no tutorial at all.
    return !t || (step && step->enableBackButton);
}

}  // namespace game
