/*
 * Shows a tapped item's picture at a given size and closes it on a tap, playing the sound stored
 * when it was opened. Init publishes the element through `_current`, which is how cells reach it.
 */
#include "game/inventory/UISpriteItem.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/meta/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/audio/SoundManager.h"

namespace game {

void UISpriteItem::RegisterType() {
    engine::meta::Class<UISpriteItem>("UISpriteItem")
        .Base<UIElement>()
        .Field("_image", &UISpriteItem::_image)
        .Field("_hideSound", &UISpriteItem::_hideSound);
}

void UISpriteItem::Init() {
    UIElement::Init();
    // The picture is the first image below the element; the element's own image is its dimmer.
    if (!_image) {
        for (auto* image : gameObject()->GetComponentsInChildren<engine::ui::Image>(true))
            if (image->gameObject() != gameObject()) {
                _image.Reset(image);
                break;
            }
    }
    _current.Reset(this);
}

void UISpriteItem::OnDestroy() {
    // A newer close-up may have taken over `_current`, and destroying the old one must not clear
    // it.
    if (_current.Get() == this) _current.Reset(nullptr);
}

void UISpriteItem::ShowSprite(std::shared_ptr<engine::Sprite> sprite, engine::Vector2 size,
                              std::shared_ptr<engine::AudioClip> hideSound) {
    Show();
    if (auto* image = _image.Get()) {
        image->SetSprite(std::move(sprite));
        if (auto* rt = dynamic_cast<engine::RectTransform*>(image->transform())) rt->SetSizeDelta(size);
    }
    // Replaced on each call, so a null sound makes the next close silent instead of repeating the
    // previous item's.
    _hideSound = std::move(hideSound);
}

void UISpriteItem::OnPointerClick(engine::ui::PointerEventData&) {
    Hide();
    // A listener may destroy this element, so `_hideSound` is read only after the check.
    engine::Ref<UISpriteItem> self(this);
    OnHide.Invoke();
    if (!self) return;
    if (_hideSound)
        if (auto* sm = SoundManager::Instance()) sm->PlaySound(_hideSound, true, 1.0f);
}

}  // namespace game
