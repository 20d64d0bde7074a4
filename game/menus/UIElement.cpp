/*
 * Keeps an element's shown state and its object's active flag in step through one pair of methods,
 * which the virtual Show and Hide call unforced.
 */
#include "game/menus/UIElement.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/meta/Reflect.h"

namespace game {

void UIElement::RegisterType() {
    // Lambdas pick the overloads without arguments and drop the bool result; the calls stay
    // virtual, so a derived element's own version runs.
    engine::meta::Class<UIElement>("UIElement")
        .Base<engine::Component>()
        .Function("Show", [](UIElement& e) { e.Show(); })
        .Function("Hide", [](UIElement& e) { e.Hide(); })
        .Method("LockInput", &UIElement::LockInput)
        .Method("UnlockInput", &UIElement::UnlockInput);
}

void UIElement::Init() {
    gameObject()->SetActive(false);
    // Stays null when the object has a plain transform.
    _rectTransform.Reset(dynamic_cast<engine::RectTransform*>(transform()));
}

engine::RectTransform* UIElement::RectTransform() const {
    return _rectTransform.Get();
}

bool UIElement::Show() {
    return ShowWithoutHeirs(false);
}
bool UIElement::Hide() {
    return HideWithoutHeirs(false);
}

void UIElement::Hide(std::function<void()> onComplete) {
    Hide();
    // Runs even when the element was already hidden and Hide() returned false.
    if (onComplete) onComplete();
}

bool UIElement::ShowWithoutHeirs(bool harShow) {
    if (_isActive && !harShow) return false;
    _isActive = true;
    gameObject()->SetActive(true);
    return true;
}

bool UIElement::HideWithoutHeirs(bool hardHide) {
    if (!_isActive && !hardHide) return false;
    _isActive = false;
    gameObject()->SetActive(false);
    return true;
}

}  // namespace game
