#pragma once
// One cell of the inventory bar: the item's icon and name label, taps (name, close-up, sound)
// and dragging the item out to combine, discard or use it.
#include "engine/core/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventHandlers.h"
#include "game/inventory/ItemScriptableObject.h"
#include "game/menus/UIElement.h"


namespace game {

class UIInventory;

class UIItem : public UIElement,
               public engine::ui::IPointerClickHandler,
               public engine::ui::IBeginDragHandler,
               public engine::ui::IDragHandler,
               public engine::ui::IEndDragHandler {
public:
    static void RegisterType();
    const char* TypeName() const override { return "UIItem"; }

    /// 8-bit (255, 200, 156, 255): the cell's background while its item is dragged.
    static const engine::Color HighlightColor;
    static constexpr float kNameShowTime = 3.0f;

    void SetItem(int index, const ItemPtr& item);
    const ItemPtr& Item() const { return _item; }
    int Index() const { return _index; }
    void SetBar(UIInventory* bar) { _bar.Reset(bar); }

    void TryShowName();
    void ForceHideName() { _nameHideTime = 0.01f; }
    bool IsNameShown() const { return _nameHideTime > 0.0f; }
    bool IsDragging() const { return _dragging; }
    engine::ui::Image* Background() const { return _background.Get(); }
    engine::ui::Text* NameText() const { return _nameText.Get(); }

    void OnPointerClick(engine::ui::PointerEventData& eventData) override;
    void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;
    void OnEndDrag(engine::ui::PointerEventData& eventData) override;

    /// Ends a drag without dropping: highlight off, input blocker, dragged icon and trash away.
    void CloseDrag();

    engine::Event<const ItemPtr&> OnClick;

protected:
    void Update() override;
    void OnDisable() override;

private:
    void FadeName(float alpha, bool hideBackgroundAtEnd);

    engine::Ref<engine::ui::Image> _background;
    engine::Ref<engine::ui::Image> _itemIcon;
    engine::Ref<engine::ui::CanvasGroup> _nameCanvasGroup;
    engine::Ref<engine::ui::Text> _nameText;
    engine::Ref<engine::RectTransform> _nameTextBackground;
    engine::Ref<UIInventory> _bar;
    ItemPtr _item;
    int _index = -1;
    float _nameHideTime = 0.0f;
    bool _dragging = false;
    engine::Tween _nameTween;
    engine::Tween _backgroundTween;
};

}  // namespace game
