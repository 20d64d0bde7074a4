/*
 * Drives the icon shown during a drag. Init has to run first: it finds the child image that the
 * icon setters work on and makes this object the current one.
 */
#include "game/inventory/UIDraggableItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/meta/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace game {

void UIDraggableItem::RegisterType() {
    engine::meta::Class<UIDraggableItem>("UIDraggableItem").Base<UIElement>();
}

void UIDraggableItem::Init() {
    UIElement::Init();
    _icon.Reset(gameObject()->GetComponentInChildren<engine::ui::Image>(true));
    _current.Reset(this);
}

void UIDraggableItem::OnDestroy() {
    // Clears the slot only if it still names this icon, so an old icon destroyed late does not
    // remove a newer one.
    if (_current.Get() == this) _current.Reset(nullptr);
}

void UIDraggableItem::UpdatePosition(engine::Vector3 position) { transform()->SetPosition(position); }

void UIDraggableItem::SetIcon(std::shared_ptr<engine::Sprite> sprite) {
    if (auto* icon = _icon.Get()) icon->SetSprite(std::move(sprite));
}

void UIDraggableItem::SetIconColor(engine::Color color) {
    if (auto* icon = _icon.Get()) icon->SetColor(color);
}

void UIDraggableItem::Scale(float scale) {
    // Stopping running tweens and going back to 1 gives every call the same start: a scale of 1.2
    // grows from 1, passes 1.2 and settles there after half a second.
    engine::Tweens::Kill(transform());
    transform()->SetLocalScale(engine::Vector3(1.0f));
    engine::Tweens::Scale(transform(), scale, 0.5f).SetEase(engine::Ease::OutBack);
}

}  // namespace game
