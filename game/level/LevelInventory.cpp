#include "game/level/LevelInventory.h"

namespace game {

void LevelInventory::AddItem(const Item& item) {
    if (!item || Contains(item.get())) return;
    int slot = 0;
    while (_items.count(slot)) ++slot;
    _items[slot] = item;
    OnAddItem.Invoke(slot, item);
}

void LevelInventory::RemoveItem(const Item& item) {
    for (auto it = _items.begin(); it != _items.end(); ++it) {
        if (it->second != item) continue;
        int slot = it->first;
        Item held = it->second;
        _items.erase(it);
        OnRemoveItem.Invoke(slot, held);
        return;
    }
}

void LevelInventory::Combine(int a, int b) {
    auto ia = _items.find(a);
    auto ib = _items.find(b);
    if (ia == _items.end() || ib == _items.end() || a == b || !recipe) return;
    Item result = recipe(ia->second, ib->second);
    if (!result) return;
    Item first = ia->second;
    Item second = ib->second;
    RemoveItem(first);
    RemoveItem(second);
    AddItem(result);
    OnItemCombine.Invoke(result);
}

bool LevelInventory::Contains(const engine::DataAsset* item) const {
    for (auto& [slot, held] : _items)
        if (held.get() == item) return true;
    return false;
}

}  // namespace game
