#include "game/level/LevelInventory.h"

#include "game/level/LevelHooks.h"

#include <utility>

namespace game {

void LevelInventory::AddItem(const Item& item) {
    if (!item) return;
    if (Hooks().vibrate) Hooks().vibrate();
    int slot = _index++;
    _items[slot] = item;
    OnAddItem.Invoke(slot, item);
}

void LevelInventory::RemoveItem(const Item& item) {
    for (auto it = _items.begin(); it != _items.end(); ++it) {
        if (!Same(it->second, item.get())) continue;
        if (Hooks().vibrate) Hooks().vibrate();
        int slot = it->first;
        // Keeps the item alive for the handlers after its entry is erased.
        Item held = it->second;
        _items.erase(it);
        OnRemoveItem.Invoke(slot, held);
        return;
    }
}

bool LevelInventory::Combine(int a, int b) {
    auto ia = _items.find(a);
    auto ib = _items.find(b);
    // One slot can never combine with itself: its single item would be removed twice.
    if (ia == _items.end() || ib == _items.end() || a == b || !recipe) return false;
    Combination made = recipe(ia->second, ib->second);
    if (!made.result) return false;
    Item result = std::move(made.result);
    // The two entries go by their keys (not by likeness, which could pick another slot).
    Item first = ia->second;
    _items.erase(ia);
    OnRemoveItem.Invoke(a, first);
    if (auto again = _items.find(b); again != _items.end()) {
        Item second = again->second;
        _items.erase(again);
        OnRemoveItem.Invoke(b, second);
    }
    AddItem(result);
    if (Hooks().vibrate) Hooks().vibrate();
    // Listeners (the bar) play the sound while the combination is announced; then it is gone.
    _combineSound = std::move(made.sound);
    OnItemCombine.Invoke(result);
    _combineSound = nullptr;
    return true;
}

bool LevelInventory::Contains(const engine::DataAsset* item) const {
    for (auto& [slot, held] : _items)
        if (Same(held, item)) return true;
    return false;
}

}  // namespace game
