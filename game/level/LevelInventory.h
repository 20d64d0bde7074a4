#pragma once
// The level's inventory as the level runtime sees it: items keyed by slot, with add, remove and
// combine notifications. The inventory subsystem's model takes its place behind this surface.
#include "engine/event/Event.h"
#include "engine/meta/DataAsset.h"

#include <functional>
#include <map>
#include <memory>

namespace game {

class LevelInventory {
public:
    using Item = std::shared_ptr<engine::DataAsset>;

    /// Adds the item under a new key (keys grow and are never reused within a level run; the
    /// same kind of item may be held under several keys).
    void AddItem(const Item& item);
    /// Removes the oldest entry whose held item is the same as `item`.
    void RemoveItem(const Item& item);
    /// Combines the items of two slots through the installed recipe (none: nothing happens).
    void Combine(int a, int b);
    bool Contains(const engine::DataAsset* item) const;
    const std::map<int, Item>& Items() const { return _items; }
    void Clear() {
        _items.clear();
        _index = 0;
    }

    /// (slot, item)
    engine::Event<int, const Item&> OnAddItem;
    engine::Event<int, const Item&> OnRemoveItem;
    /// The item a combination made.
    engine::Event<const Item&> OnItemCombine;

    /// Recipe lookup: the result of combining two items, or null when they do not combine.
    std::function<Item(const Item&, const Item&)> recipe;
    /// Whether a held item counts as `other` (items may match by more than identity); none: identity.
    std::function<bool(const Item& held, const engine::DataAsset* other)> isSame;
    /// Whether `held` counts as `other`, by the held item's own rule.
    bool Same(const Item& held, const engine::DataAsset* other) const {
        return isSame ? isSame(held, other) : held.get() == other;
    }

private:
    std::map<int, Item> _items;
    int _index = 0;
};

}  // namespace game
