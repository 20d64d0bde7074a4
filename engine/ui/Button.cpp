/*
 * Turns left clicks and direct Press calls into OnClick, behind one shared active-and-interactable
 * check.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    OnClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.Button != PointerButton::Left) return;
    Press();
}

}  // namespace engine::ui
