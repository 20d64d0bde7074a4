/*
 * Keeps one cell per inventory entry in _items, under the entry's slot key, and turns the level
 * inventory's notifications into cells that grow in or shrink away. Init makes the bar current,
 * installs the level hooks and binds to a running level; Clear drops the cells and binds again.
 * _isHidden states where the bar is heading and flips at the start of a slide, ahead of the panel.
 * DropItem works the other way: it asks the level to combine or remove, and the cells follow
 * through the same notifications.
 */
#include "game/inventory/UIInventory.h"

#include "engine/ui/UIPaths.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/meta/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "game/audio/SoundManager.h"
#include "game/audio/Vibration.h"
#include "game/inventory/InventoryGates.h"
#include "game/inventory/ItemRules.h"
#include "game/inventory/UIInventoryTrash.h"
#include "game/inventory/UIItem.h"
#include "game/level/Level.h"
#include "game/level/LevelCamera.h"
#include "game/level/LevelHooks.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

namespace {
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (auto* g = go.Get()) g->SetActive(active);
}

// A raycast reports the object that was hit, which may be a child of the cell or the trash can, so
// the owner is looked for up the parent chain.
template <typename T>
T* FindUpwards(engine::GameObject* go) {
    return go ? go->GetComponentInParent<T>() : nullptr;
}
}  // namespace

void UIInventory::RegisterType() {
    engine::meta::Class<UIInventory>("UIInventory")
        .Base<UIElement>()
        .Field("_itemPrototype", &UIInventory::_itemPrototype)
        .Field("_container", &UIInventory::_container)
        .Field("_inventorySwitchButton", &UIInventory::_inventorySwitchButton)
        .Field("_inventoryIconOpened", &UIInventory::_inventoryIconOpened)
        .Field("_inventoryIconClosed", &UIInventory::_inventoryIconClosed)
        .Field("_scrollController", &UIInventory::_scrollController)
        .Field("_leftArrow", &UIInventory::_leftArrow)
        .Field("_rightArrow", &UIInventory::_rightArrow)
        .Field("_elementsCountToShowArrows", &UIInventory::_elementsCountToShowArrows)
        .Field("_arrowsScrollStep", &UIInventory::_arrowsScrollStep)
        .Field("_trash", &UIInventory::_trash)
        .Field("_draggableItem", &UIInventory::_draggableItem)
        .Field("_spriteItem", &UIInventory::_spriteItem)
        .Field("_defaultClickItemSound", &UIInventory::_defaultClickItemSound)
        .Field("IsHidden", &UIInventory::_isHidden)
        .Function("Init", [](UIInventory& bar) { bar.Init(); })
        .Method("Clear", &UIInventory::Clear)
        .Method("OnInventoryBClick", &UIInventory::OnInventoryBClick)
        .Function("SwitchInventory", [](UIInventory& bar) { bar.SwitchInventory(nullptr); })
        .Method("SwitchInventoryImmediately", &UIInventory::SwitchInventoryImmediately)
        .Method("HideAllItemNames", &UIInventory::HideAllItemNames)
        .Method("OnLeftArrowBClick", &UIInventory::OnLeftArrowBClick)
        .Method("OnRightArrowBClick", &UIInventory::OnRightArrowBClick)
        .Method("EnableInventoryButton", &UIInventory::EnableInventoryButton)
        .Method("DisableInventoryButton", &UIInventory::DisableInventoryButton)
        .Method("ShowTrash", &UIInventory::ShowTrash)
        .Method("HideTrash", &UIInventory::HideTrash)
        .Method("ShowArrows", &UIInventory::ShowArrows)
        .Method("HideArrows", &UIInventory::HideArrows);
}

void UIInventory::Init() {
    UIElement::Init();
    _current.Reset(this);
    if (auto* proto = _itemPrototype.Get()) proto->gameObject()->SetActive(false);
    UpdateIcons();
    SetArrows(static_cast<int>(_items.size()) > _elementsCountToShowArrows);
    HideTrash();
    if (auto* icon = _draggableItem.Get()) icon->Init();
    if (auto* closeUp = _spriteItem.Get()) {
        closeUp->Init();
        closeUp->Hide();
    }
    InstallLevelHooks();
    if (auto* level = Level::Instance()) Bind(level);
}

void UIInventory::OnDestroy() {
    if (_tween.IsActive()) _tween.Kill();
    // A newer bar may have taken over _current already; clearing it without the check would leave
    // the hooks with no bar.
    if (_current.Get() == this) _current.Reset(nullptr);
}

// Edges count as covered. A bar that is sliding out stops covering at once, since _isHidden has
// already flipped.
bool UIInventory::Covers(engine::Vector2 p) const {
    if (_isHidden || !gameObject()->ActiveInHierarchy()) return false;
    auto* rect = _container.Get();  // the sliding panel, not the full-screen root
    if (!rect) return false;
    const engine::Rect r = engine::ui::ScreenRectOf(rect);
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

// The hooks capture nothing and look up Current() at each call, so they do nothing when there is
// no bar. showInventoryBar compares states first because SwitchInventory toggles: asking an open
// bar to open would otherwise close it.
void UIInventory::InstallLevelHooks() {
    LevelHooks& h = Hooks();
    h.clearInventoryBar = [] {
        if (auto* bar = Current()) bar->Clear();
    };
    h.enableInventoryButton = [] {
        if (auto* bar = Current()) bar->EnableInventoryButton();
    };
    h.showInventoryBar = [](bool open) {
        if (auto* bar = Current())
            if (bar->IsOpened() != open) bar->SwitchInventory(nullptr);
    };
}

// An entry that is not an ItemScriptableObject becomes null in the casts below: AddItem ignores
// it, while RemoveItem goes by the slot key alone.
void UIInventory::Bind(Level* level) {
    if (!level) return;
    _level.Reset(level);
    LevelInventory& inventory = level->Inventory();
    UseItemRules(inventory);
    _onCombine = inventory.OnItemCombine.Subscribe(this, [&inventory](const LevelInventory::Item&) {
        if (const auto& sound = inventory.CombineSound())
            if (auto* sm = SoundManager::Instance()) sm->PlaySound(sound, 0.0f, 1.0f);
        Vibration::Trigger();
    });
    _onAdd = inventory.OnAddItem.Subscribe(this, [this](int s, const LevelInventory::Item& i) {
        AddItem(s, std::dynamic_pointer_cast<ItemScriptableObject>(i));
    });
    _onRemove = inventory.OnRemoveItem.Subscribe(this, [this](int s, const LevelInventory::Item& i) {
        RemoveItem(s, std::dynamic_pointer_cast<ItemScriptableObject>(i));
    });
}

void UIInventory::Clear() {
    for (auto& [key, cell] : _items) {
        if (auto* c = cell.Get()) {
            c->gameObject()->SetActive(false);
            engine::Destroy(c->gameObject());
        }
    }
    _items.clear();
    // A level that starts takes its own inventory; carry over what it already holds.
    if (auto* level = Level::Instance()) {
        Bind(level);
        // AddItem opens a hidden bar, so a closed bar comes out open when there are items to carry
        // over.
        for (const auto& [key, item] : level->Inventory().Items())
            AddItem(key, std::dynamic_pointer_cast<ItemScriptableObject>(item));
    }
    ShowArrows();
}

void UIInventory::UpdateIcons() {
    SetActive(_inventoryIconOpened, !_isHidden);
    SetActive(_inventoryIconClosed, _isHidden);
}

void UIInventory::OnInventoryBClick() {
    if (!InventoryGates::CanClickInventoryButton()) return;
    SwitchInventory(nullptr);
    SwitchButtonClick.Invoke();
}

// Flips the state, then slides the panel towards it. Example: an open bar told to close heads for
// (0, -500); a second call in mid-slide completes that slide, its caller hears true, and the bar
// heads back to (0, 0). Without a container the callback runs at once.
void UIInventory::SwitchInventory(std::function<void(bool)> onComplete) {
    // The running slide ends first, so its caller hears the state it asked for before this
    // switch turns the bar the other way.
    if (_tween.IsActive()) _tween.Complete();
    _isHidden = !_isHidden;
    UpdateIcons();
    const bool hidden = _isHidden;
    auto* container = _container.Get();
    if (!container) {
        if (onComplete) onComplete(hidden);
        ShowArrows();
        return;
    }
    // The end of the slide reaches the bar through a reference that can turn null, and hidden is a
    // copy, so the caller hears the state of this switch.
    engine::Ref<UIInventory> self(this);
    _tween = engine::Tweens::AnchorPos(container, hidden ? OutOfScreenPosition : engine::Vector2(0.0f), kSlideTime);
    _tween.SetEase(engine::Ease::InOutCirc);
    _tween.OnComplete([self, hidden, onComplete = std::move(onComplete)] {
        if (onComplete) onComplete(hidden);
        if (auto* bar = self.Get()) bar->_tween = engine::Tween();
    });
    ShowArrows();
}

void UIInventory::SwitchInventoryImmediately() {
    _isHidden = !_isHidden;
    UpdateIcons();
}

// Builds the cell for slot key s and grows it from nothing to CellSize. A hidden bar is opened
// first, its button included; a null item changes nothing.
void UIInventory::AddItem(int s, const ItemPtr& i) {
    if (!i) return;
    if (_isHidden) {
        EnableInventoryButton();
        SwitchInventory(nullptr);
    }
    auto* proto = _itemPrototype.Get();
    auto* scroll = _scrollController.Get();
    if (!proto) {
        engine::Log::Error("UIInventory: no cell template");
        return;
    }
    auto* content = scroll && scroll->Content() ? static_cast<engine::Transform*>(scroll->Content()) : transform();
    auto* go = engine::Instantiate(*proto->gameObject(), content);
    go->transform()->SetSiblingIndex(content->ChildCount() - 1);
    // Scripts and tests find a cell by its item's file name ("rope"), else by its slot key.
    const std::string& path = i->AssetPath();
    // For items/rope the last slash is at 5 and the name starts at 6: rope. A path without a slash
    // gives npos, and npos + 1 wraps to 0, so the whole path is used.
    go->SetName(path.empty() ? fmt::format("Slot{}", s) : path.substr(path.find_last_of('/') + 1));
    go->SetActive(true);
    auto* cell = go->GetComponent<UIItem>();
    cell->SetBar(this);
    cell->SetItem(s, i);
    cell->OnClick.Add(this, [this](const ItemPtr& item) { OnItemClick.Invoke(item); });
    if (auto* rt = dynamic_cast<engine::RectTransform*>(go->transform())) {
        rt->SetSizeDelta(engine::Vector2(0.0f));
        engine::Tweens::SizeDelta(rt, CellSize, kCellTweenTime).SetEase(engine::Ease::OutCirc);
    }
    // A key holds one cell: a cell already under this key is destroyed before its entry is taken
    // over.
    if (auto old = _items.find(s); old != _items.end())
        if (auto* c = old->second.Get()) engine::Destroy(c->gameObject());
    _items[s].Reset(cell);
    if (auto* container = _container.Get()) engine::ui::RunLayout(container);
    ShowArrows();
}

// Drops the entry at once, then lets the cell shrink for 0.4 seconds before destroying it. Counts
// and lookups thus ignore a leaving cell, and AddItem can reuse its key meanwhile. An unknown key
// changes nothing.
void UIInventory::RemoveItem(int s, const ItemPtr&) {
    auto it = _items.find(s);
    if (it == _items.end()) return;
    engine::Ref<UIItem> cell = it->second;
    _items.erase(it);
    if (auto* c = cell.Get()) {
        if (auto* rt = dynamic_cast<engine::RectTransform*>(c->transform())) {
            // A cell removed while still growing would otherwise have two tweens pulling at its
            // size.
            engine::Tweens::Kill(rt);
            engine::Ref<engine::GameObject> go(c->gameObject());
            engine::Tweens::SizeDelta(rt, engine::Vector2(0.0f), kCellTweenTime)
                .SetEase(engine::Ease::OutCirc)
                .OnComplete([go] {
                    if (auto* g = go.Get()) engine::Destroy(g);
                });
        } else {
            engine::Destroy(c->gameObject());
        }
    }
    ShowArrows();
}

// Matching goes through IsSame, which derived item types can override. Among several matches the
// lowest slot key wins, as the map is ordered by key.
UIItem* UIInventory::GetItem(const ItemPtr& itemData) const {
    if (!itemData) return nullptr;
    for (const auto& [key, cell] : _items)
        if (auto* c = cell.Get(); c && c->Item() && c->Item()->IsSame(itemData)) return c;
    return nullptr;
}

void UIInventory::FocusOnItem(const ItemPtr& item) {
    auto* cell = GetItem(item);
    auto* scroll = _scrollController.Get();
    if (!cell || !scroll || !scroll->Content()) return;
    // The cell's place becomes a scroll fraction: with 10 children, index 4 gives 5 / 10 = 0.5 and
    // index 9 gives 1. Index 0 is sent to 0 instead of 0.1, so the first cell reaches the very
    // start.
    const int i = cell->transform()->GetSiblingIndex();
    const int count = scroll->Content()->ChildCount();
    scroll->SetHorizontalNormalizedPosition(i > 0 ? static_cast<float>(i + 1) / static_cast<float>(count) : 0.0f);
}

engine::Vector3 UIInventory::GetItemPosition(const ItemPtr& item) const {
    auto* cell = GetItem(item);
    return cell ? cell->transform()->Position() : engine::Vector3(0.0f);
}

void UIInventory::HideAllItemNames() {
    // ForceHideName sets the timer to 0.01, which IsNameShown reads as shown, so a cell whose name
    // is already hidden must be skipped.
    for (const auto& [key, cell] : _items)
        if (auto* c = cell.Get(); c && c->IsNameShown()) c->ForceHideName();
}

void UIInventory::OnLeftArrowBClick() {
    if (auto* scroll = _scrollController.Get())
        scroll->SetHorizontalNormalizedPosition(
            std::clamp(scroll->HorizontalNormalizedPosition() - _arrowsScrollStep, 0.0f, 1.0f));
}

// The step is a fraction of the whole scroll range: with the default 0.2, a view at 0.9 stops at
// 1.
void UIInventory::OnRightArrowBClick() {
    if (auto* scroll = _scrollController.Get())
        scroll->SetHorizontalNormalizedPosition(
            std::clamp(scroll->HorizontalNormalizedPosition() + _arrowsScrollStep, 0.0f, 1.0f));
}

void UIInventory::EnableInventoryButton() {
    if (auto* b = _inventorySwitchButton.Get()) b->gameObject()->SetActive(true);
}

void UIInventory::DisableInventoryButton() {
    if (auto* b = _inventorySwitchButton.Get()) b->gameObject()->SetActive(false);
}

void UIInventory::ShowTrash() { SetActive(_trash, true); }
void UIInventory::HideTrash() { SetActive(_trash, false); }

void UIInventory::SetArrows(bool visible) {
    SetActive(_leftArrow, visible);
    SetActive(_rightArrow, visible);
}

// Recomputes the arrows rather than forcing them on: the bar must be open and hold more cells than
// the threshold, so with the default 7 they appear at the eighth cell.
void UIInventory::ShowArrows() {
    SetArrows(!_isHidden && static_cast<int>(_items.size()) > _elementsCountToShowArrows);
}

void UIInventory::HideArrows() { SetArrows(false); }

engine::Vector3 UIInventory::InvButtonPosition() const {
    auto* b = _inventorySwitchButton.Get();
    return b ? b->transform()->Position() : engine::Vector3(0.0f);
}

// Tries the objects under the drop point in turn: another cell means combine, the trash means
// remove. If the dragged entry is still there afterwards, the level camera is offered the item and
// its answer is returned.
bool UIInventory::DropItem(UIItem& cell, engine::Vector2 screenPos) {
    // Key and item are copied now because a combine or removal can take the cell away during the
    // loop.
    const int draggedKey = cell.Index();
    ItemPtr dragged = cell.Item();
    Level* level = _level.Get();
    if (!level) level = Level::Instance();
    // The dragged entry leaving the inventory (combined or discarded) marks the item as used.
    bool consumed = false;
    // The outcome is read from the inventory's own notification: dropping key 3 on key 5 counts as
    // used when entry 3 is removed. Once set, consumed stays set when other keys are removed
    // later.
    engine::Subscription watch;
    if (level)
        watch = level->Inventory().OnRemoveItem.Subscribe(
            [&consumed, draggedKey](int key, const LevelInventory::Item&) { consumed = consumed || key == draggedKey; });
    auto hits = engine::ui::EventSystem::Current().RaycastAll(screenPos);
    // Combining can destroy objects further down the list, so they are held as references that
    // turn null, not as raw pointers.
    std::vector<engine::Ref<engine::GameObject>> objects;
    for (const auto& hit : hits) objects.emplace_back(hit.gameObject);
    for (const auto& ref : objects) {
        auto* go = ref.Get();
        if (!go) continue;
        if (auto* other = FindUpwards<UIItem>(go); other && other->Index() != draggedKey) {
            if (level) level->InventoryCombine(other->Index(), draggedKey);
        } else if (auto* trash = FindUpwards<UIInventoryTrash>(go); trash && go->ActiveInHierarchy()) {
            if (level) level->InventoryRemove(dragged);
            trash->ShowParticles();
        } else {
            continue;
        }
        // A combined or discarded item is gone: nothing after it may use it again.
        if (consumed) break;
    }

    // The drag is closed before the camera is offered the item, and also when the item was used
    // up.
    engine::Ref<UIItem> cellRef(&cell);
    if (auto* c = cellRef.Get(); c && c->IsDragging()) c->CloseDrag();
    if (consumed) return true;
    if (auto* camera = LevelCamera::Instance()) return camera->EndDragItem(screenPos, dragged);
    return false;
}

}  // namespace game
