#pragma once
// The items the player carries during one level, keyed by slot, with add, remove and combine
// notifications. What combines and what counts as the same item come from outside (the item data
// files' rules, installed by the inventory module), so the level runtime needs no item types.
#include "engine/event/Event.h"
#include "engine/meta/DataAsset.h"

#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace engine {
class AudioClip;
}

namespace game {

class LevelInventory {
public:
    using Item = std::shared_ptr<engine::DataAsset>;
    /// What two items make: the new item (null: they do not combine) and the sound it comes with.
    struct Combination {
        Combination(Item made = nullptr, std::shared_ptr<engine::AudioClip> with = nullptr)
            : result(std::move(made)), sound(std::move(with)) {}
        Item result;
        std::shared_ptr<engine::AudioClip> sound;
    };

    /// Adds the item under a new key (keys grow and are never reused within a level run; the
    /// same kind of item may be held under several keys).
    void AddItem(const Item& item);
    /// Removes the oldest entry whose held item is the same as `item`.
    void RemoveItem(const Item& item);
    /// Combines the items of two slots through the installed recipe (none: nothing happens).
    /// Returns whether they combined; a slot never combines with itself.
    bool Combine(int a, int b);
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
    /// The sound of the combination being announced by OnItemCombine (null outside of it).
    const std::shared_ptr<engine::AudioClip>& CombineSound() const { return _combineSound; }

    /// Recipe lookup: what combining two items makes (a null result when they do not combine).
    std::function<Combination(const Item&, const Item&)> recipe;
    /// Whether a held item counts as `other` (items may match by more than identity); none: identity.
    std::function<bool(const Item& held, const engine::DataAsset* other)> isSame;
    /// Whether `held` counts as `other`, by the held item's own rule.
    bool Same(const Item& held, const engine::DataAsset* other) const {
        return isSame ? isSame(held, other) : held.get() == other;
    }

private:
    std::map<int, Item> _items;
    int _index = 0;
    std::shared_ptr<engine::AudioClip> _combineSound;
};

}  // namespace game
