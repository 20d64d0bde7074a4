/*
 * Slides a screen's root panel in and out with one tween, and switches the shared event system off
 * meanwhile. Show and Hide both stop a running slide before starting their own. _inputOffBySlide
 * records that this screen turned the input off, so OnDisable gives it back only in that case.
 */
#include "game/menus/UIMenuScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/meta/Reflect.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"

namespace game {

void UIMenuScreen::RegisterType() {
    engine::meta::Class<UIMenuScreen>("UIMenuScreen")
        .Base<UIElement>()
        .Field("_root", &UIMenuScreen::_root)
        .Field("_showDuration", &UIMenuScreen::_showDuration)
        .Field("_hideDuration", &UIMenuScreen::_hideDuration);
}

void UIStartScreen::RegisterType() {
    engine::meta::Class<UIStartScreen>("UIStartScreen").Base<UIMenuScreen>();
}

engine::RectTransform* UIMenuScreen::Root() const {
    return _root.Get();
}
bool UIMenuScreen::IsSliding() const {
    return _tween.IsActive();
}

void UIMenuScreen::SetInput(bool on) {
    _inputOffBySlide = !on;
    engine::ui::EventSystem::Current().SetEnabled(on);
}

void UIMenuScreen::StopSlide() {
    if (_tween.IsActive()) _tween.Kill();
    _tween = {};
}

bool UIMenuScreen::Show() {
    if (!UIElement::Show()) return false;
    StopSlide();
    engine::RectTransform* root = _root.Get();
    if (!root) return true;
    SetInput(false);
    // The tween's callback holds a Ref and tests it, because the screen may be gone when the slide
    // ends.
    engine::Ref<UIMenuScreen> self(this);
    _tween = engine::Tweens::AnchorPos(root, {0.0f, 0.0f}, _showDuration).OnComplete([self] {
        if (self) self->SetInput(true);
    });
    return true;
}

void UIMenuScreen::Hide(std::function<void()> onComplete) {
    StopSlide();
    engine::RectTransform* root = _root.Get();
    // With nothing to slide or nothing visible, the callback runs at once, before Hide returns.
    if (!root || !gameObject()->ActiveInHierarchy()) {
        if (onComplete) onComplete();
        return;
    }
    SetInput(false);
    engine::Ref<UIMenuScreen> self(this);
    // A root at x 300 ends at (300, -1500), or at (0, -1500) on the world map.
    const engine::Vector2 to{HiddenX(root->AnchoredPosition().x), kHiddenY};
    // _isActive is not changed by the slide, so Show() keeps returning false until the callback
    // really hides the element.
    _tween = engine::Tweens::AnchorPos(root, to, _hideDuration).OnComplete([self, onComplete] {
        if (self) self->SetInput(true);
        if (onComplete) onComplete();
    });
}

void UIMenuScreen::OnDisable() {
    StopSlide();
    if (_inputOffBySlide) SetInput(true);
}

}  // namespace game
