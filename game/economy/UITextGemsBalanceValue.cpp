/*
 * Keeps a text component showing the gem balance. Start finds the label, subscribes to the
 * balance's change event and writes the current value once; after that each change arrives through
 * UpdateText, which also restarts the optional animation object. OnDestroy drops the subscription,
 * whose callback captures this component.
 */
#include "game/economy/UITextGemsBalanceValue.h"

#include "engine/core/GameObject.h"
#include "engine/meta/Reflect.h"
#include "engine/ui/Text.h"
#include "game/economy/CurrencyInitializer.h"
#include "game/economy/CurrencyManager.h"

#include <string>

namespace game {

void UITextGemsBalanceValue::RegisterType() {
    engine::meta::Class<UITextGemsBalanceValue>("UITextGemsBalanceValue")
        .Base<engine::Component>()
        .Field("_ReceivedAnimation", &UITextGemsBalanceValue::_ReceivedAnimation);
}

void UITextGemsBalanceValue::Start() {
    _text.Reset(GetComponent<engine::ui::Text>());
    CurrencyManager* manager = CurrencyInitializer::CurrencyManager();
    if (!manager) return;  // a label in a scene without the run's manager (tools, tests) keeps its text
    _subscription =
        manager->gemsBalance.BalanceChanged.Subscribe(this, [this](int value) { UpdateText(value); });
    // Written directly rather than through UpdateText, so the first display does not set off the
    // received animation.
    if (auto* text = _text.Get()) text->SetText(std::to_string(manager->gemsBalance.Value()));
}

void UITextGemsBalanceValue::UpdateText(int value) {
    if (auto* text = _text.Get()) text->SetText(std::to_string(value));
    if (auto* anim = _ReceivedAnimation.Get()) {
        // Off and then on, so an object that is already active still goes through a fresh
        // activation.
        anim->SetActive(false);
        anim->SetActive(true);
    }
}

engine::ui::Text* UITextGemsBalanceValue::Text() const {
    return _text.Get();
}

void UITextGemsBalanceValue::OnDestroy() {
    _subscription.Reset();
}

}  // namespace game
