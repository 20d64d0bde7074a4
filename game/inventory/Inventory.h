#pragma once
// The items the player carries during one level, under slot keys that grow from 0 and are never
// reused in a run. The same kind of item may sit under several keys. Made empty with its level.
#include "engine/event/Event.h"
#include "game/inventory/ItemScriptableObject.h"

#include <map>

namespace game {

class Inventory {
public:
    void AddItem(const ItemPtr& item);
    /// Removes the oldest entry that is the same kind of item (one entry at most).
    void RemoveItem(const ItemPtr& item);
    bool Contains(const ItemPtr& item) const;
    /// Combines the items under the two keys when either lists the other (the first item's
    /// table first). Returns whether they combined.
    bool Combine(int i1, int i2);

    const std::map<int, ItemPtr>& Items() const { return _inventory; }
    int NextKey() const { return _index; }

    /// (key, item) after the item was added.
    engine::Event<int, const ItemPtr&> OnAddItem;
    /// (key, the stored item) after it was removed.
    engine::Event<int, const ItemPtr&> OnRemoveItem;
    /// The result, after a combination.
    engine::Event<const ItemPtr&> OnItemCombine;

    /// The combination row of two items (a's table first), or null.
    static const CombineSettings* FindCombination(const ItemScriptableObject& a, const ItemScriptableObject& b);

private:
    std::map<int, ItemPtr> _inventory;
    int _index = 0;
};

}  // namespace game
