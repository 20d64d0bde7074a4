/*
 * Remembers which tutorial runs and answers the input gates from that, passing clicks and swipes
 * to replaceable callbacks.
 */
#include "game/level/TutorialManager.h"

#include "engine/core/Log.h"

namespace game {

void TutorialManager::StartTutorial(engine::Component* tutorial, bool isStartTutorial) {
    // A null tutorial leaves a running one in place; StopTutorial() is the way to end it.
    if (!tutorial) return;
    _current.Reset(tutorial);
    _isStartTutorial = isStartTutorial;
    engine::Log::Info("Tutorial started: {}", tutorial->gameObject() ? tutorial->gameObject()->Name() : "");
}

void TutorialManager::StopTutorial() {
    // Locks and gate callbacks keep their values, but have no effect until another tutorial
    // starts.
    _current.Reset();
    _isStartTutorial = false;
}

bool TutorialManager::CanClick(const engine::Object* target) const {
    return !IsTutorialActive() || !allowClick || allowClick(target);
}

bool TutorialManager::CanSwipe(const engine::Object* target) const {
    return !IsTutorialActive() || !allowSwipe || allowSwipe(target);
}

void TutorialManager::OnBackButtonClick() {
    ++backPresses;
}

void TutorialManager::OnHintButtonClick() {}

void TutorialManager::OnExitFromLevel() {
    StopTutorial();
}

}  // namespace game
