/*
 * Steps an index through _tutorialSets: TryShowTutorial shows the line at the index and advances
 * it, and OnSwipeStart calls it again until the index passes the end. The first line subscribes to
 * swipes, and _swipeToken stays nonzero while that subscription is held. With two lines, the first
 * swipe shows the second line and leaves the index at 2; the next swipe finds no line,
 * unsubscribes, clears the panel and sets the index back to 0.
 */
#include "game/tutorial/ShowTextComponent.h"

#include "engine/meta/Reflect.h"
#include "game/level/InputManager.h"
#include "game/level/TutorialManager.h"
#include "game/localization/Lang.h"
#include "game/tutorial/UITutorialText.h"

namespace game {

ShowTextComponent::~ShowTextComponent() {
    StopListening();
}

void ShowTextComponent::StopListening() {
    // Zero means no subscription, so OnDestroy and the destructor can both call this.
    if (_swipeToken == 0) return;
    if (auto* input = InputManager::Instance()) input->OnSwipeStart.Remove(_swipeToken);
    _swipeToken = 0;
}

void ShowTextComponent::TryShowTutorial() {
    if (_currentTutorialIndex < 0 || _currentTutorialIndex >= static_cast<int>(_tutorialSets.size())) return;
    const auto& set = _tutorialSets[static_cast<size_t>(_currentTutorialIndex)];
    if (set.tutorialText.empty()) return;
    // The index stays put here, so the next call tries the same line again.
    if (auto* tutorials = TutorialManager::Instance(); tutorials && tutorials->IsTutorialActive()) return;
    if (UITutorialText* panel = UITutorialText::Current()) {
        panel->ChangeText(Lang::Get(set.tutorialText, "Character"), set.characterMood, set.useBigCharacter,
                          set.tutorialPanelAnchoredPosition);
        if (set.characterMood == CharacterMood::None) panel->ShowCharacter(false);
    }
    // The token check keeps a second call at index 0 from adding another callback.
    if (_currentTutorialIndex == 0 && _swipeToken == 0)
        if (auto* input = InputManager::Instance())
            _swipeToken = input->OnSwipeStart.Add(this, [this](engine::Vector2 p) { OnSwipeStart(p); });
    ++_currentTutorialIndex;
}

void ShowTextComponent::OnSwipeStart(engine::Vector2) {
    if (_currentTutorialIndex < static_cast<int>(_tutorialSets.size())) {
        TryShowTutorial();
        return;
    }
    StopListening();
    if (UITutorialText* panel = UITutorialText::Current()) panel->ChangeText({}, CharacterMood::None, false, {0.0f, 0.0f});
    _currentTutorialIndex = 0;
}

void ShowTextComponent::RegisterType() {
    engine::meta::Class<ShowTextComponent>("ShowTextComponent")
        .Base<engine::Component>()
        .Field("_tutorialSets", &ShowTextComponent::_tutorialSets)
        .Method("TryShowTutorial", &ShowTextComponent::TryShowTutorial);
}

}  // namespace game
