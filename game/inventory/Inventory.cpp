/*
 * Stores items by slot key and tells listeners about each change. Combine finds a row in either
 * item's table and loads the result before it touches the map, then takes the two items out and
 * adds the result under a new key. Listeners therefore hear the removals first, then the addition,
 * then the combination.
 */
#include "game/inventory/Inventory.h"

#include "engine/core/Log.h"
#include "game/audio/SoundManager.h"
#include "game/audio/Vibration.h"

namespace game {

void Inventory::AddItem(const ItemPtr& item) {
    if (!item) return;
    Vibration::Trigger();
    // With _index at 3 the item goes under 3 and the next one under 4, even if slot 3 is emptied
    // in between.
    const int key = _index++;
    _inventory[key] = item;
    OnAddItem.Invoke(key, item);
}

void Inventory::RemoveItem(const ItemPtr& item) {
    if (!item) return;
    // The map runs in key order and keys only grow, so the first match is the oldest entry.
    for (auto it = _inventory.begin(); it != _inventory.end(); ++it) {
        if (!it->second->IsSame(item)) continue;
        Vibration::Trigger();
        const int key = it->first;
        // Moved out before the erase, so listeners can still be handed the item once its entry is
        // gone.
        ItemPtr stored = std::move(it->second);
        _inventory.erase(it);
        OnRemoveItem.Invoke(key, stored);
        return;
    }
}

bool Inventory::Contains(const ItemPtr& item) const {
    if (!item) return false;
    for (const auto& [key, stored] : _inventory)
        if (stored->IsSame(item)) return true;
    return false;
}

const CombineSettings* Inventory::FindCombination(const ItemScriptableObject& a, const ItemScriptableObject& b) {
    if (const auto* row = a.FindCombination(b)) return row;
    return b.FindCombination(a);
}

bool Inventory::Combine(int i1, int i2) {
    // One slot can never combine with itself: its single item would be removed twice.
    if (i1 == i2) return false;
    auto a = _inventory.find(i1);
    auto b = _inventory.find(i2);
    if (a == _inventory.end() || b == _inventory.end()) return false;
    const CombineSettings* row = FindCombination(*a->second, *b->second);
    if (!row) return false;
    // A table naming a result that cannot be loaded refuses the combination: both items stay.
    ItemPtr result = row->LoadResult();
    if (!result) {
        engine::Log::Error("Inventory: combination of '{}' and '{}' names a missing result '{}'",
                           a->second->AssetPath(), b->second->AssetPath(), row->CombineResult);
        return false;
    }
    // The row lives inside one item's table, so the sound and both items are held here to outlast
    // the erased entries.
    auto sound = row->CombineSound;
    ItemPtr first = a->second;
    ItemPtr second = b->second;
    _inventory.erase(a);
    OnRemoveItem.Invoke(i1, first);
    // Looked up again because a handler of the first removal may have changed the map and left the
    // earlier iterator stale.
    if (auto again = _inventory.find(i2); again != _inventory.end()) {
        _inventory.erase(again);
        OnRemoveItem.Invoke(i2, second);
    }
    AddItem(result);
    if (sound)
        if (auto* sm = SoundManager::Instance()) sm->PlaySound(sound, 0.0f, 1.0f);
    Vibration::Trigger();
    OnItemCombine.Invoke(result);
    return true;
}

}  // namespace game
