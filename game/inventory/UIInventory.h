#pragma once
// The inventory bar at the bottom of the HUD: one cell per carried item under the item's slot
// key, an open/close slide with its own button, scroll arrows, the trash can, and the drop of a
// dragged item (onto another cell to combine, onto the trash, else onto drop targets).
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/tween/Tween.h"
#include "game/inventory/ItemScriptableObject.h"
#include "game/level/LevelInventory.h"
#include "game/menus/HUD.h"
#include "game/menus/UIElement.h"

#include <functional>
#include <map>
#include <memory>


namespace game {

class Level;
class UIItem;

class UIInventory : public UIElement, public IInventoryBar {
public:
    static void RegisterType();
    const char* TypeName() const override { return "UIInventory"; }

    static inline engine::Vector2 CellSize{150.0f, 150.0f};
    static inline engine::Vector2 OutOfScreenPosition{0.0f, -500.0f};
    static constexpr float kSlideTime = 0.5f;
    static constexpr float kCellTweenTime = 0.4f;

    /// The bar that serves the level (the one initialised last), or null.
    static UIInventory* Current() { return _current.Get(); }

    void Init() override;
    /// Destroys every cell and follows the current level's inventory.
    void Clear();
    void OnInventoryBClick();
    /// Opens a closed bar or closes an open one; `onComplete` gets the state this call asked
    /// for (true: hidden), also when a later switch cuts the slide short.
    void SwitchInventory(std::function<void(bool)> onComplete);
    void SwitchInventoryImmediately();
    void AddItem(int s, const ItemPtr& i);
    void RemoveItem(int s, const ItemPtr& i);
    void FocusOnItem(const ItemPtr& item);
    engine::Vector3 GetItemPosition(const ItemPtr& item) const;
    UIItem* GetItem(const ItemPtr& itemData) const;
    void HideAllItemNames();
    void OnLeftArrowBClick();
    void OnRightArrowBClick();
    void EnableInventoryButton();
    void DisableInventoryButton() override;
    void ShowTrash();
    void HideTrash();
    void ShowArrows();
    void HideArrows();
    engine::Vector3 InvButtonPosition() const;
    bool IsHidden() const { return _isHidden; }
    const std::shared_ptr<engine::AudioClip>& DefaultClickItemSound() const { return _defaultClickItemSound; }
    const std::map<int, engine::Ref<UIItem>>& Items() const { return _items; }
    engine::ui::ScrollRect* ScrollController() const { return _scrollController.Get(); }
    engine::GameObject* Trash() const { return _trash.Get(); }
    bool IsSliding() const { return _tween.IsActive(); }
    /// Whether the open bar lies over this screen point (pixels, origin bottom left).
    bool Covers(engine::Vector2 screenPoint) const;

    /// Follows the level inventory's add and remove notifications (and gives it the item
    /// recipes when it has none).
    void Bind(Level* level);

    /// A cell's drag ended at the screen position: combine, discard, else offer the item to
    /// the drop targets. Returns whether something took the item.
    bool DropItem(UIItem& cell, engine::Vector2 screenPos);

    // IInventoryBar
    bool IsOpened() const override { return !_isHidden; }
    void SwitchInventory() override { SwitchInventory(nullptr); }

    engine::Event<const ItemPtr&> OnItemClick;
    engine::Event<> SwitchButtonClick;

protected:
    void OnDestroy() override;

private:
    void UpdateIcons();
    void SetArrows(bool visible);
    void InstallLevelHooks();

    engine::Ref<UIItem> _itemPrototype;
    engine::Ref<engine::RectTransform> _container;
    engine::Ref<engine::ui::Button> _inventorySwitchButton;
    engine::Ref<engine::GameObject> _inventoryIconOpened;
    engine::Ref<engine::GameObject> _inventoryIconClosed;
    engine::Ref<engine::ui::ScrollRect> _scrollController;
    engine::Ref<engine::GameObject> _leftArrow;
    engine::Ref<engine::GameObject> _rightArrow;
    int _elementsCountToShowArrows = 7;
    float _arrowsScrollStep = 0.2f;
    engine::Ref<engine::GameObject> _trash;
    /// The dragged icon and the close-up, when the bar carries its own (the HUD may hold them).
    engine::Ref<UIElement> _draggableItem;
    engine::Ref<UIElement> _spriteItem;
    std::shared_ptr<engine::AudioClip> _defaultClickItemSound;
    bool _isHidden = false;
    engine::Tween _tween;
    std::map<int, engine::Ref<UIItem>> _items;
    engine::Subscription _onAdd, _onRemove, _onCombine;
    engine::Ref<Level> _level;
    static inline engine::Ref<UIInventory> _current;
};

}  // namespace game
