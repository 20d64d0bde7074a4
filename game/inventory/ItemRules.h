#pragma once
// The rules of item data files for a level's inventory: which two items combine into what (the
// first item's table, then the second's) with which sound, and when a held item counts as another.
#include "game/inventory/ItemScriptableObject.h"
#include "game/level/LevelInventory.h"

namespace game {

/// Installs the item rules on `inventory` where it has none of its own yet (a test or a level may
/// bring its own recipe or sameness).
void UseItemRules(LevelInventory& inventory);

/// What two items make by their combination tables; a row whose result file is missing logs and
/// makes nothing.
LevelInventory::Combination CombineItems(const LevelInventory::Item& a, const LevelInventory::Item& b);
/// The combination row of two items (the first item's table first), or null.
const CombineSettings* FindCombineRow(const LevelInventory::Item& a, const LevelInventory::Item& b);

}  // namespace game
