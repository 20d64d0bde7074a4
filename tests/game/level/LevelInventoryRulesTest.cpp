#include "game/level/LevelInventory.h"

#include <gtest/gtest.h>

using game::LevelInventory;

// Keys grow and are never reused; the same item may be held twice; removing takes the oldest.
TEST(LevelInventoryRules, KeysGrowDuplicatesAreKeptAndRemovalTakesTheOldest) {
    LevelInventory inv;
    auto rope = std::make_shared<engine::DataAsset>();
    auto hook = std::make_shared<engine::DataAsset>();
    std::vector<int> added, removed;
    inv.OnAddItem.Add([&](int k, const LevelInventory::Item&) { added.push_back(k); });
    inv.OnRemoveItem.Add([&](int k, const LevelInventory::Item&) { removed.push_back(k); });
    inv.AddItem(rope);
    inv.AddItem(rope);
    inv.AddItem(hook);
    inv.RemoveItem(rope);
    EXPECT_EQ(added, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(removed, (std::vector<int>{0}));
    EXPECT_TRUE(inv.Contains(rope.get()));
    auto grapple = std::make_shared<engine::DataAsset>();
    inv.recipe = [&](const LevelInventory::Item&, const LevelInventory::Item&) { return grapple; };
    inv.Combine(1, 2);
    EXPECT_EQ(removed, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(added.back(), 3);  // a combination's result takes a new key too
    EXPECT_EQ(inv.Items().size(), 1u);
}
