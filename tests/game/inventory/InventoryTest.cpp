// The level's inventory under the item data files' rules: keys, duplicates, the order of
// notifications, combination tables read both ways with their sounds, and the refusals (missing
// result, one slot with itself).
#include "InventoryFixture.h"

#include "engine/audio/AudioClip.h"
#include "game/inventory/ItemRules.h"
#include "game/level/LevelInventory.h"

#include <memory>
#include <string>
#include <vector>

using namespace game;
using inventory_test::LoadItem;

namespace {

// Drives a LevelInventory directly, without the bar, and compares what it announces with a list of
// expected strings. SetUp installs the item rules and subscribes to the add, remove and combine
// events; the three handlers append to one shared journal, so a single comparison checks the order
// across them. Tests clear the journal after their setup additions when only the later calls
// matter. The table test builds a new inventory with its own handlers for each row instead,
// because its expected strings contain keys.
class InventoryTest : public inventory_test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        UseItemRules(inv);
        subs.push_back(inv.OnAddItem.Subscribe([this](int k, const Item& i) { journal.push_back("add " + Name(k, i)); }));
        subs.push_back(inv.OnRemoveItem.Subscribe([this](int k, const Item& i) { journal.push_back("remove " + Name(k, i)); }));
        subs.push_back(inv.OnItemCombine.Subscribe([this](const Item& i) { journal.push_back("combine " + Name(-1, i)); }));
    }
    using Item = LevelInventory::Item;
    // Keeps the text after the last slash, so "items/key_blade" under key 0 becomes "key_blade@0".
    // Without a slash the search gives npos, which wraps to 0 when 1 is added, and the whole path
    // stays. A negative key leaves the suffix out; the combine event needs that, as it carries no
    // key.
    static std::string Name(int key, const Item& item) {
        const std::string& path = item->AssetPath();
        std::string name = path.substr(path.find_last_of('/') + 1);
        return key < 0 ? name : name + "@" + std::to_string(key);
    }
    LevelInventory inv;
    std::vector<std::string> journal;
    // Declared last, so the subscriptions are destroyed first, before the journal that the
    // handlers write to and the inventory they listen to.
    std::vector<engine::Subscription> subs;
};

// An item made at run time from a template: the same kind when icon and tint match.
class LookalikeItem : public ItemScriptableObject {
public:
    // Looks at icon and tint only, so two separate objects can count as the same item; null
    // matches nothing.
    bool IsSame(const ItemScriptableObject* other) const override {
        return other && other->Icon == Icon && other->iconColor == iconColor;
    }
};

TEST_F(InventoryTest, KeysGrowAndDuplicatesStay) {
    auto blade = LoadItem("key_blade");
    auto handle = LoadItem("key_handle");
    inv.AddItem(blade);
    inv.AddItem(handle);
    inv.AddItem(blade);
    inv.RemoveItem(blade);  // the older blade only
    // The keys are 0, 1 and 2 in order of adding. Removing by item takes the lowest matching key,
    // 0, and the blade under key 2 is why Contains still answers true.
    EXPECT_EQ(journal, (std::vector<std::string>{"add key_blade@0", "add key_handle@1", "add key_blade@2", "remove key_blade@0"}));
    EXPECT_TRUE(inv.Contains(blade.get()));
    inv.AddItem(LoadItem("pebble"));
    // Two items were held before the pebble, so a key taken from the count would have been 2 and
    // would have clashed with the second blade.
    EXPECT_EQ(inv.Items().rbegin()->first, 3) << "keys are never reused";

    journal.clear();
    inv.RemoveItem(LoadItem("map"));  // not held
    inv.RemoveItem(nullptr);
    inv.AddItem(nullptr);
    EXPECT_TRUE(journal.empty());
}

TEST_F(InventoryTest, CombinationTablesReadBothWays) {
    struct Case {
        const char* what;
        const char* first;
        const char* second;
        // What Combine(0, 1) alone must announce. An empty list also means that the call must
        // return false and leave both items in place.
        std::vector<std::string> journal;
    };
    const std::vector<Case> cases = {
        {"the first item lists the second", "key_blade", "key_handle",
         {"remove key_blade@0", "remove key_handle@1", "add shed_key@2", "combine shed_key"}},
        {"only the second item lists the first", "key_handle", "key_blade",
         {"remove key_handle@0", "remove key_blade@1", "add shed_key@2", "combine shed_key"}},
        {"neither lists the other", "key_handle", "pebble", {}},
    };
    for (const auto& c : cases) {
        // A new inventory starts its keys at 0 again, which the expected strings rely on.
        LevelInventory fresh;
        UseItemRules(fresh);
        std::vector<std::string> got;
        auto a = fresh.OnAddItem.Subscribe([&](int k, const Item& i) { got.push_back("add " + Name(k, i)); });
        auto r = fresh.OnRemoveItem.Subscribe([&](int k, const Item& i) { got.push_back("remove " + Name(k, i)); });
        auto m = fresh.OnItemCombine.Subscribe([&](const Item& i) { got.push_back("combine " + Name(-1, i)); });
        fresh.AddItem(LoadItem(c.first));
        fresh.AddItem(LoadItem(c.second));
        // Drops the two "add" lines of the setup so that only the combination is compared.
        got.clear();
        EXPECT_EQ(fresh.Combine(0, 1), !c.journal.empty()) << c.what;
        EXPECT_EQ(got, c.journal) << c.what;
        EXPECT_EQ(fresh.Items().size(), c.journal.empty() ? 2u : 1u) << c.what;
    }
}

// The winning row brings its sound too: it is there while the combination is announced (the bar
// plays it then) and gone after.
TEST_F(InventoryTest, FirstItemsRowWinsWhenBothListEachOther) {
    auto a = std::make_shared<ItemScriptableObject>();
    auto b = std::make_shared<ItemScriptableObject>();
    a->SetAssetPath("items/a");
    b->SetAssetPath("items/b");
    // The two rows differ in both result and sound, so the checks can tell which one was used: a's
    // gives the shed key with "snap", b's the map with "click".
    a->combineSettings.push_back({"items/b", "items/shed_key", engine::AudioClip::Create("snap", {0.0f})});
    b->combineSettings.push_back({"items/a", "items/map", engine::AudioClip::Create("click", {0.0f})});
    std::string heard;
    auto listen = inv.OnItemCombine.Subscribe([&](const Item&) {
        heard = inv.CombineSound() ? inv.CombineSound()->Name() : "none";
    });
    // b gets key 0 and a gets key 1, yet Combine(1, 0) must use a's row: the order of the
    // arguments decides, not the order of the keys.
    inv.AddItem(b);
    inv.AddItem(a);
    ASSERT_TRUE(inv.Combine(1, 0));
    EXPECT_EQ(inv.Items().begin()->second->AssetPath(), "items/shed_key");
    EXPECT_EQ(heard, "snap");
    EXPECT_EQ(inv.CombineSound(), nullptr);
}

TEST_F(InventoryTest, RefusedCombinationsKeepBothItems) {
    inv.AddItem(LoadItem("broken"));  // names a result file that does not exist
    inv.AddItem(LoadItem("key_handle"));
    inv.AddItem(LoadItem("key_blade"));
    journal.clear();
    // The missing result has to be noticed before either item is taken out; otherwise the journal
    // would hold a removal and the count would drop below 3.
    EXPECT_FALSE(inv.Combine(0, 1));
    EXPECT_TRUE(Logged("names a missing result 'items/no_such_item'"));
    EXPECT_FALSE(inv.Combine(2, 2)) << "a slot never combines with itself";
    EXPECT_FALSE(inv.Combine(2, 7)) << "a key that is not held";
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(inv.Items().size(), 3u);
}

TEST_F(InventoryTest, SamenessGoesThroughTheHeldItem) {
    auto templ = LoadItem("pebble");
    auto madeA = std::make_shared<LookalikeItem>();
    auto madeB = std::make_shared<LookalikeItem>();
    madeA->CopyParams(*templ);
    madeB->CopyParams(*templ);
    EXPECT_FALSE(madeA->isRemovable) << "CopyParams leaves isRemovable alone";
    EXPECT_EQ(madeA->Name, templ->Name);
    inv.AddItem(madeA);
    // madeB was never added. It is found, and later removes madeA, because LookalikeItem compares
    // icon and tint rather than the object itself.
    EXPECT_TRUE(inv.Contains(madeB.get()));
    inv.RemoveItem(madeB);
    EXPECT_TRUE(inv.Items().empty());
}

TEST_F(InventoryTest, ListenerThatTakesTheSecondItemDuringACombination) {
    inv.AddItem(LoadItem("key_blade"));
    inv.AddItem(LoadItem("key_handle"));
    bool once = false;
    // Removes the handle from inside the announcement of the blade's removal, so the second item
    // is already gone when the combination gets to it. The nested removal reports key 1 and does
    // not enter the branch again.
    auto sub = inv.OnRemoveItem.Subscribe([&](int key, const Item&) {
        if (key == 0 && !once) {
            once = true;
            inv.RemoveItem(LoadItem("key_handle"));
        }
    });
    journal.clear();
    ASSERT_TRUE(inv.Combine(0, 1));
    // The handle leaves once, through the listener; the combination does not report it again.
    EXPECT_EQ(journal, (std::vector<std::string>{"remove key_blade@0", "remove key_handle@1", "add shed_key@2", "combine shed_key"}));
}

}  // namespace
