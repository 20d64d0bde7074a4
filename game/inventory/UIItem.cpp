/*
 * Runs one inventory cell: SetItem fills in the icon and label, and pointer events drive the rest.
 * A tap shows the name, may open the close-up and passes the item to OnClick listeners. A drag
 * goes from OnBeginDrag through OnDrag to OnEndDrag, where the bar handles the drop, and CloseDrag
 * undoes what the start set up. The `_dragging` flag ties these steps together, so stray drag
 * events are ignored.
 */
#include "game/inventory/UIItem.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/RectTransform.h"
#include "engine/meta/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/inventory/InventoryGates.h"
#include "game/inventory/UIDraggableItem.h"
#include "game/inventory/UIInventory.h"
#include "game/inventory/UISpriteItem.h"
#include "game/level/InputManager.h"
#include "game/localization/Lang.h"

namespace game {

const engine::Color UIItem::HighlightColor{255.0f / 255.0f, 200.0f / 255.0f, 156.0f / 255.0f, 1.0f};

namespace {
void PlayWithVibration(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip) return;
    if (auto* sm = SoundManager::Instance()) sm->PlaySound(clip, true, 1.0f);
}
}  // namespace

void UIItem::RegisterType() {
    engine::meta::Class<UIItem>("UIItem")
        .Base<UIElement>()
        .Field("_background", &UIItem::_background)
        .Field("_itemIcon", &UIItem::_itemIcon)
        .Field("_nameCanvasGroup", &UIItem::_nameCanvasGroup)
        .Field("_nameText", &UIItem::_nameText)
        .Field("_nameTextBackground", &UIItem::_nameTextBackground)
        .Method("TryShowName", &UIItem::TryShowName)
        .Method("ForceHideName", &UIItem::ForceHideName);
}

// A null item leaves the cell with no sprite and a white tint; a null or unnamed item returns
// before the label text is touched.
void UIItem::SetItem(int index, const ItemPtr& item) {
    _item = item;
    _index = index;
    if (auto* icon = _itemIcon.Get()) {
        icon->SetSprite(item ? item->Icon : nullptr);
        icon->SetColor(item ? item->iconColor : engine::Color(1.0f));
    }
    // Zero means no name is showing, so Update stays idle and the next TryShowName runs the full
    // fade-in.
    _nameHideTime = 0.0f;
    if (auto* group = _nameCanvasGroup.Get()) group->SetAlpha(0.0f);
    if (auto* back = _nameTextBackground.Get()) back->gameObject()->SetActive(false);
    if (!item || item->Name.empty()) return;
    if (auto* label = _nameText.Get()) {
        label->SetText(Lang::Get(item->Name, ESheet::Items));
        // The background follows the translated text: a label 180 wide gets 280, while the height
        // stays as it was.
        if (auto* back = _nameTextBackground.Get())
            back->SetSizeDelta({label->PreferredWidth() + 100.0f, back->SizeDelta().y});
    }
}

// Starts from the group's current alpha, so a fade that interrupts another carries on without a
// jump. The lambdas check their Refs because the group may be gone when the tween runs.
void UIItem::FadeName(float alpha, bool hideBackgroundAtEnd) {
    auto* group = _nameCanvasGroup.Get();
    if (!group) return;
    _nameTween.Kill();
    engine::Ref<engine::ui::CanvasGroup> g(group);
    _nameTween = engine::Tweens::To(
        group, [g] { return g ? g->Alpha() : 0.0f; },
        [g](float a) {
            if (auto* cg = g.Get()) cg->SetAlpha(a);
        },
        alpha, 0.5f);
    _nameTween.SetEase(engine::Ease::InOutCubic);
    if (hideBackgroundAtEnd) {
        engine::Ref<engine::RectTransform> back = _nameTextBackground;
        _nameTween.OnComplete([back] {
            if (auto* b = back.Get()) b->gameObject()->SetActive(false);
        });
    }
}

// A tap while the name's countdown is running just restarts the three seconds, with no second
// fade-in.
void UIItem::TryShowName() {
    if (_nameHideTime <= 0.0f) {
        if (auto* bar = _bar.Get()) bar->HideAllItemNames();
        if (auto* back = _nameTextBackground.Get()) back->gameObject()->SetActive(true);
        if (auto* group = _nameCanvasGroup.Get()) group->SetAlpha(0.0f);
        FadeName(1.0f, false);
    }
    _nameHideTime = kNameShowTime;
}

void UIItem::Update() {
    if (_nameHideTime <= 0.0f) return;
    _nameHideTime -= engine::Time::deltaTime();
    // The frame that takes the countdown to zero or below starts the fade; later frames return
    // above, so it starts once per showing.
    if (_nameHideTime <= 0.0f) FadeName(0.0f, true);
}

void UIItem::OnPointerClick(engine::ui::PointerEventData&) {
    auto* bar = _bar.Get();
    if (!_item || (bar && bar->InputLocked())) return;
    TryShowName();
    // A blocked tap still shows the name and plays the bar's default sound, but stops before the
    // close-up and OnClick.
    const bool blocked = InventoryGates::IsCellTapBlocked();
    if ((blocked || !_item->OnClickSound) && bar) PlayWithVibration(bar->DefaultClickItemSound());
    if (blocked) return;
    ItemPtr item = _item;  // a listener may replace or destroy this cell
    // The close-up also gets the click sound, which it plays again when tapped away.
    if (item->OnClickSprite)
        if (auto* closeUp = UISpriteItem::Current())
            closeUp->ShowSprite(item->OnClickSprite, item->OnClickSpriteSize, item->OnClickSound);
    OnClick.Invoke(item);
    PlayWithVibration(item->OnClickSound);
}

void UIItem::OnBeginDrag(engine::ui::PointerEventData& eventData) {
    auto* bar = _bar.Get();
    if (!_item || _dragging || (bar && bar->InputLocked())) return;
    _dragging = true;
    if (auto* input = InputManager::Instance()) input->AddInputBlocker(this);
    if (auto* icon = UIDraggableItem::Current()) {
        icon->Show();
        icon->SetIcon(_item->Icon);
        icon->SetIconColor(_item->iconColor);
        icon->Scale(_item->ScaleOnSelect);
        icon->UpdatePosition({eventData.Position, 0.0f});
    }
    if (auto* sm = SoundManager::Instance()) sm->PlaySound(std::string("inventory-get"));
    if (_item->isRemovable && bar) bar->ShowTrash();
    if (auto* background = _background.Get()) {
        _backgroundTween.Kill();
        engine::Ref<engine::ui::Image> b(background);
        _backgroundTween = engine::Tweens::FadeColor(
            background, [b] { return b ? b->GetColor() : engine::Color(1.0f); },
            [b](engine::Color c) {
                if (auto* img = b.Get()) img->SetColor(c);
            },
            HighlightColor, 0.3f);
        _backgroundTween.SetEase(engine::Ease::InSine);
    }
}

void UIItem::OnDrag(engine::ui::PointerEventData& eventData) {
    if (!_dragging) return;
    if (auto* icon = UIDraggableItem::Current()) icon->UpdatePosition({eventData.Position, 0.0f});
}

void UIItem::OnEndDrag(engine::ui::PointerEventData& eventData) {
    if (!_dragging) return;
    // The drop may destroy this cell, so the Ref is tested before `_dragging` is read; the flag is
    // still true if the drop did not close the drag itself.
    engine::Ref<UIItem> self(this);
    if (auto* bar = _bar.Get())
        bar->DropItem(*this, eventData.Position);
    else
        CloseDrag();
    if (self && _dragging) CloseDrag();
}

void UIItem::OnDisable() {
    // Without this, a cell switched off in mid-drag could leave its input blocker in place.
    if (_dragging) CloseDrag();
}

void UIItem::CloseDrag() {
    _dragging = false;
    if (auto* background = _background.Get()) {
        // The highlight tween has to stop first, or two tweens would write the same colour; the
        // new one starts from whatever shade was reached.
        _backgroundTween.Kill();
        engine::Ref<engine::ui::Image> b(background);
        _backgroundTween = engine::Tweens::FadeColor(
            background, [b] { return b ? b->GetColor() : engine::Color(1.0f); },
            [b](engine::Color c) {
                if (auto* img = b.Get()) img->SetColor(c);
            },
            engine::Color(1.0f), 0.3f);
        _backgroundTween.SetEase(engine::Ease::InSine);
    }
    if (auto* input = InputManager::Instance()) input->RemoveInputBlocker(this);
    if (auto* icon = UIDraggableItem::Current()) icon->Hide();
    if (auto* bar = _bar.Get()) bar->HideTrash();
}

}  // namespace game
