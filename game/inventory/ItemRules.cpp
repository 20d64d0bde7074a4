/*
 * Supplies a level inventory with combining and comparison rules taken from item data.
 * UseItemRules fills the empty slots, and CombineItems later turns the row found by FindCombineRow
 * into a loaded result with its sound.
 */
#include "game/inventory/ItemRules.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace game {

void UseItemRules(LevelInventory& inventory) {
    if (!inventory.recipe) inventory.recipe = CombineItems;
    if (!inventory.isSame) {
        // Items compare through the held item's own rule (run-time items match by look).
        inventory.isSame = [](const LevelInventory::Item& held, const engine::DataAsset* other) {
            auto* h = dynamic_cast<const ItemScriptableObject*>(held.get());
            auto* o = dynamic_cast<const ItemScriptableObject*>(other);
            // If either side is not item data, they match only when they are the same object.
            return h && o ? h->IsSame(o) : held.get() == other;
        };
    }
}

LevelInventory::Combination CombineItems(const LevelInventory::Item& a, const LevelInventory::Item& b) {
    const CombineSettings* row = FindCombineRow(a, b);
    if (!row) return {};
    ItemPtr result = row->LoadResult();
    if (!result) {
        // Both items can be dereferenced here, since a row is found only when both casts
        // succeeded.
        engine::Log::Error("Inventory: combination of '{}' and '{}' names a missing result '{}'", a->AssetPath(),
                           b->AssetPath(), row->CombineResult);
        return {};
    }
    return {result, row->CombineSound};
}

const CombineSettings* FindCombineRow(const LevelInventory::Item& a, const LevelInventory::Item& b) {
    auto* ia = dynamic_cast<const ItemScriptableObject*>(a.get());
    auto* ib = dynamic_cast<const ItemScriptableObject*>(b.get());
    if (!ia || !ib) return nullptr;
    const CombineSettings* row = ia->FindCombination(*ib);
    // When both tables list the pair, the first item's row wins, so swapping the arguments can
    // change the result.
    return row ? row : ib->FindCombination(*ia);
}

}  // namespace game
