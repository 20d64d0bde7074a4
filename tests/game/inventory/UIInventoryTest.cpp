// The bar on the test level: arrows, opening and closing, names and close-ups, and drops with
// the pointer onto cells, the trash, the shed door and nothing; a seeded random session keeps the bar
// and the inventory in step; an action script plays the whole road from pickup to the shed door.
#include "InventoryFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/physics/BoxCollider.h"
#include "engine/script/ScriptConditions.h"
#include "engine/script/ScriptHooks.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/ScrollRect.h"
#include "game/audio/SoundManager.h"
#include "game/inventory/DragItemTarget.h"
#include "game/inventory/UIDraggableItem.h"
#include "game/inventory/UIInventoryTrash.h"
#include "game/inventory/UISpriteItem.h"
#include "game/level/InputManager.h"
#include "game/localization/Lang.h"
#include "../level/GateStep.h"

#include <algorithm>
#include <random>

using namespace game;
using inventory_test::LoadItem;

namespace {

// Drives the bar with simulated touches and frames and checks it against the level's inventory.
// Held() is the inventory and bar->Items() the cells, both looked up by the same keys; most tests
// change the inventory and expect the bar to follow, while the arrow test gives the bar cells of
// its own. Waits between steps let slides and name animations finish before the checks. Drops are
// followed through to what receives them: another cell, the trash, a target in the scene or
// nothing.
class UIInventoryTest : public inventory_test::BarFixture {
protected:
    engine::GameObject* Find(const std::string& path) { return engine::GameObject::Find(path); }
    // A missing object counts as inactive instead of failing the test.
    bool Active(const std::string& path) {
        auto* go = Find(path);
        return go && go->ActiveInHierarchy();
    }
    engine::Vector2 TrashCentre() { return CentreOf(bar->Trash()->transform()); }
    /// A point with nothing under it: sky above the room, no interface.
    const engine::Vector2 nowhere{150.0f, 900.0f};

    /// Checks that every held item has exactly one cell under its key and nothing else does.
    void ExpectBarMatchesInventory(const std::string& when) {
        // Equal counts, together with a cell found for each held key, leave no room for a stray
        // cell. A failed ASSERT leaves only this helper, so a caller that has to stop must look at
        // HasFailure itself.
        ASSERT_EQ(bar->Items().size(), Held().Items().size()) << when;
        for (const auto& [key, item] : Held().Items()) {
            auto it = bar->Items().find(key);
            ASSERT_NE(it, bar->Items().end()) << when << ": no cell for key " << key;
            ASSERT_TRUE(it->second) << when;
            EXPECT_EQ(it->second->Item().get(), item.get()) << when << ": key " << key;
            EXPECT_FALSE(it->second->IsDragging()) << when;
        }
    }

    /// A drop target for `item` behind the bar at a screen point.
    DragItemTarget* TargetBehind(engine::Vector2 screen, const std::string& item, int* received) {
        auto ray = engine::Camera::main()->ScreenPointToRay(screen);
        auto* go = engine::GameObject::Create("Behind");
        // Puts the collider on the camera ray through the screen point, so a pointer at that point
        // hits it unless the interface takes the drop first.
        go->transform()->SetPosition(ray.origin + ray.direction * 6.0f);
        go->AddComponent<engine::BoxCollider>();
        auto* t = go->AddComponent<DragItemTarget>();
        t->Item = LoadItem(item);
        // Lets the target accept more than one drop, so a repeated delivery would show in the
        // count.
        t->onlyOneTime = false;
        // The counter belongs to the calling test and must live as long as the target can receive
        // items.
        t->OnItemReceived.AddListener([received] { ++*received; });
        return t;
    }
};

TEST_F(UIInventoryTest, ArrowsShowForMoreThanSevenCellsWhileOpen) {
    // These cells go straight into the bar under made-up keys and the inventory stays empty, so
    // ExpectBarMatchesInventory would not hold in this test. Seven cells need no arrows; the
    // eighth, key 107, brings them up.
    for (int key = 0; key < 7; ++key) bar->AddItem(100 + key, LoadItem("pebble"));
    EXPECT_FALSE(Active("Canvas/Inventory/Container/LeftArrow"));
    bar->AddItem(107, LoadItem("pebble"));
    EXPECT_TRUE(Active("Canvas/Inventory/Container/LeftArrow"));
    EXPECT_TRUE(Active("Canvas/Inventory/Container/RightArrow"));

    auto* scroll = bar->ScrollController();
    Seconds(0.5f);
    bar->OnRightArrowBClick();
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.2f, 0.005f);
    // A click moves the view by 0.2. Six more from 0.2 would reach 1.4, so the position stops at
    // 1.0, and one click back gives 0.8.
    for (int i = 0; i < 6; ++i) bar->OnRightArrowBClick();
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 1.0f, 0.005f) << "clamped at the end";
    bar->OnLeftArrowBClick();
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.8f, 0.005f);

    auto blade = LoadItem("key_blade");
    bar->AddItem(108, blade);  // the ninth of ten cells
    bar->AddItem(109, LoadItem("map"));
    Seconds(0.5f);
    bar->FocusOnItem(blade);
    // The target is the cell's place counted from one, divided by the number of cells: eight
    // pebbles come first, so the blade is ninth of ten and lands at 0.9. The first cell is the
    // exception, with 0.0 instead of 0.1; of the eight equal pebbles the first is the one found.
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 9.0f / 10.0f, 0.005f);
    bar->FocusOnItem(LoadItem("pebble"));
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.0f, 0.005f) << "the first cell scrolls to the start";
    bar->RemoveItem(108, nullptr);
    bar->RemoveItem(109, nullptr);
    Seconds(0.5f);

    // Eight cells are left here, still enough for arrows, so it is the closing that hides them.
    // Removing key 107 while the bar is closed leaves seven, and reopening must not bring the
    // arrows back.
    bar->SwitchInventory(nullptr);
    EXPECT_FALSE(Active("Canvas/Inventory/Container/LeftArrow")) << "closing hides the arrows";
    bar->RemoveItem(107, nullptr);
    bar->RemoveItem(999, nullptr);  // no such cell: nothing happens
    bar->SwitchInventory(nullptr);
    EXPECT_FALSE(Active("Canvas/Inventory/Container/LeftArrow")) << "seven cells again";
}

TEST_F(UIInventoryTest, ANewItemOpensTheClosedBarAndItsButton) {
    bar->SwitchInventory(nullptr);
    bar->DisableInventoryButton();  // as a puzzle does
    // Gives the closing slide time to finish, so that the container is at its exact off-screen
    // position.
    Seconds(0.6f);
    ASSERT_TRUE(bar->IsHidden());
    auto* container = dynamic_cast<engine::RectTransform*>(Find("Canvas/Inventory/Container")->transform());
    EXPECT_EQ(container->AnchoredPosition(), UIInventory::OutOfScreenPosition);
    EXPECT_TRUE(Find("Canvas/Inventory/SwitchButton/IconClosed")->ActiveSelf());

    // The item goes in through the inventory, not the bar, so this also checks that the bar reacts
    // to the add event by opening itself and bringing back the disabled button.
    const int key = Add("key_blade");
    EXPECT_FALSE(bar->IsHidden());
    EXPECT_TRUE(Active("Canvas/Inventory/SwitchButton"));
    EXPECT_TRUE(Active("Canvas/Inventory/SwitchButton/IconOpened"));
    EXPECT_FALSE(Active("Canvas/Inventory/SwitchButton/IconClosed"));
    EXPECT_EQ(container->AnchoredPosition(), engine::Vector2(0.0f));
    EXPECT_EQ(dynamic_cast<engine::RectTransform*>(bar->Items().at(key)->transform())->SizeDelta(),
              UIInventory::CellSize);
}

TEST_F(UIInventoryTest, ASecondSwitchDuringTheSlideAnswersEachCallerWithItsOwnState) {
    std::vector<std::string> heard;
    bar->SwitchInventory([&](bool hidden) { heard.push_back(hidden ? "first:hidden" : "first:open"); });
    // Short enough to leave the first slide still running when the second switch arrives.
    Seconds(0.2f);
    bar->SwitchInventory([&](bool hidden) { heard.push_back(hidden ? "second:hidden" : "second:open"); });
    // The first caller hears "hidden", the state it asked for, although the bar is about to open
    // again. The second hears "open" only once its own slide has ended, so each callback runs
    // exactly once.
    EXPECT_EQ(heard, (std::vector<std::string>{"first:hidden"})) << "the cut slide completes at once";
    Seconds(0.6f);
    EXPECT_EQ(heard, (std::vector<std::string>{"first:hidden", "second:open"}));
    EXPECT_FALSE(bar->IsHidden());
    auto* container = dynamic_cast<engine::RectTransform*>(Find("Canvas/Inventory/Container")->transform());
    EXPECT_EQ(container->AnchoredPosition(), engine::Vector2(0.0f));
    EXPECT_FALSE(bar->IsSliding());
}

TEST_F(UIInventoryTest, NamesShowForThreeSecondsAfterTheLastTapAndOneAtATime) {
    const int blade = Add("key_blade");
    const int handle = Add("key_handle");
    UIItem* bladeCell = bar->Items().at(blade).Get();
    UIItem* handleCell = bar->Items().at(handle).Get();
    EXPECT_EQ(bladeCell->NameText()->GetText(), Lang::Get("ITEM_KEY_BLADE", ESheet::Items));

    // The checks fall 4.5 seconds after the first tap but 2.5 after the second, so the name is
    // visible only if the second tap restarted the time. One more second makes 3.5 and it must be
    // gone.
    Tap(CellCentre(blade));
    Seconds(2.0f);
    Tap(CellCentre(blade));
    Seconds(2.5f);
    EXPECT_TRUE(bladeCell->IsNameShown()) << "the second tap restarted the three seconds";
    Seconds(1.0f);
    EXPECT_FALSE(bladeCell->IsNameShown());

    Tap(CellCentre(blade));
    Seconds(0.6f);
    Tap(CellCentre(handle));
    Seconds(0.6f);
    EXPECT_FALSE(bladeCell->IsNameShown()) << "a tap on another cell hides the first name";
    EXPECT_TRUE(handleCell->IsNameShown());
    // The name's background is a separate object and has to go off along with the text.
    EXPECT_FALSE(Find("Canvas/Inventory/Container/Scroll/Content/key_blade/Name/NameBackground")->ActiveSelf());
}

/// The one step kind during which a tap on a cell counts.
class ClickInventoryStep : public GateStep {
public:
    // The type name is the only thing this class changes from GateStep, and it is enough to let
    // the tap through in the test below.
    const char* TypeName() const override { return "TutorialStepClickInventory"; }
};

TEST_F(UIInventoryTest, CloseUpAndTapEventsUnlessATutorialStepForbidsThem) {
    const int map = Add("map");
    int clicks = 0;
    auto sub = bar->OnItemClick.Subscribe([&](const ItemPtr&) { ++clicks; });
    auto* closeUp = UISpriteItem::Current();
    ASSERT_NE(closeUp, nullptr);

    auto* tutorials = TutorialManager::CreateInstance(false);
    // An ordinary gate step is running here, so the tap gets as far as showing the name but opens
    // no close-up and raises no click event.
    tutorials->StartTutorial(MakeGateTutorial("Lesson"));
    Tap(CellCentre(map));
    EXPECT_TRUE(bar->Items().at(map)->IsNameShown()) << "the name shows even when the tap is blocked";
    EXPECT_FALSE(closeUp->gameObject()->ActiveSelf());
    EXPECT_EQ(clicks, 0);

    tutorials->StartTutorial(MakeGateTutorial<Tutorial, ClickInventoryStep>("TapCell"));
    Tap(CellCentre(map));
    EXPECT_TRUE(closeUp->gameObject()->ActiveSelf());
    // The close-up uses the item's OnClickSprite.
    EXPECT_EQ(closeUp->Picture()->GetSprite(), LoadItem("map")->OnClickSprite);
    EXPECT_EQ(clicks, 1);

    int hidden = 0;
    auto onHide = closeUp->OnHide.Subscribe([&] { ++hidden; });
    // With the close-up open, a tap here closes it and must raise OnHide once.
    Tap({960.0f, 540.0f});
    EXPECT_FALSE(closeUp->gameObject()->ActiveSelf());
    EXPECT_EQ(hidden, 1);
}

TEST_F(UIInventoryTest, DropsOnACellTheTrashTheWellAndNothing) {
    const int blade = Add("key_blade");
    const int handle = Add("key_handle");
    const int pebble = Add("pebble");

    // Nothing under the pointer: the item goes back to the bar.
    Touch(engine::TouchPhase::Began, CellCentre(blade));
    // Moving the pointer 60 up from the cell's centre is enough to turn the press into a drag: the
    // cell is marked, the dragged picture appears and input is locked until the release.
    Touch(engine::TouchPhase::Moved, CellCentre(blade) + engine::Vector2(0, 60));
    EXPECT_TRUE(bar->Items().at(blade)->IsDragging());
    EXPECT_TRUE(UIDraggableItem::Current()->gameObject()->ActiveSelf());
    EXPECT_FALSE(bar->Trash()->ActiveSelf()) << "the blade cannot be thrown away";
    // Passes when the level has no InputManager; when there is one, it must be locked during the
    // drag.
    EXPECT_TRUE(InputManager::Instance() == nullptr || InputManager::Instance()->IsInputLocked());
    Touch(engine::TouchPhase::Moved, nowhere);
    Touch(engine::TouchPhase::Ended, nowhere);
    EXPECT_FALSE(UIDraggableItem::Current()->gameObject()->ActiveSelf());
    EXPECT_FALSE(bar->Items().at(blade)->IsDragging());
    EXPECT_EQ(Held().Items().size(), 3u);

    // The removable pebble onto the trash: exactly that copy goes, with the effect.
    const auto trash = TrashCentre();
    // The trash shows up only for an item that can be removed, and only while it is being dragged,
    // so it is checked both during the move and after the release.
    Touch(engine::TouchPhase::Began, CellCentre(pebble));
    Touch(engine::TouchPhase::Moved, CellCentre(pebble) + engine::Vector2(0, 60));
    EXPECT_TRUE(bar->Trash()->ActiveSelf());
    Touch(engine::TouchPhase::Moved, trash);
    Touch(engine::TouchPhase::Ended, trash);
    EXPECT_FALSE(bar->Trash()->ActiveSelf());
    EXPECT_EQ(bar->Trash()->GetComponent<UIInventoryTrash>()->ParticlesShown(), 1);
    // Looks for the pebble's own key, so removing a different item would not pass.
    EXPECT_EQ(Held().Items().count(pebble), 0u);
    EXPECT_EQ(Held().Items().size(), 2u);

    // The blade onto the handle's cell: they become the shed key.
    Drag(CellCentre(blade), CellCentre(handle));
    Seconds(0.6f);
    ASSERT_EQ(Held().Items().size(), 1u);
    // The result has a new key of its own, so it is read from the inventory and not taken from the
    // blade or the handle.
    const int key = Held().Items().begin()->first;
    EXPECT_EQ(Held().Items().begin()->second->AssetPath(), "items/shed_key");
    ExpectBarMatchesInventory("after the combination");

    // The key onto the shed door: the scene takes it and opens the door.
    Drag(CellCentre(key), ObjectOnScreen("Level/Room/ShedDoor"));
    Seconds(0.6f);
    EXPECT_TRUE(Held().Items().empty());
    EXPECT_TRUE(Active("Level/Room/OpenDoor"));
    ExpectBarMatchesInventory("after the shed door");
}

TEST_F(UIInventoryTest, AnItemUsedUpInTheBarIsNeverOfferedToTheSceneBehindIt) {
    const int blade = Add("key_blade");
    const int handle = Add("key_handle");
    const int pebble = Add("pebble");
    int bladeTaken = 0, pebbleTaken = 0;
    // Saved now because the handle's cell disappears with the combination, and the last drop needs
    // the same point.
    const engine::Vector2 handleSpot = CellCentre(handle);
    // One target sits behind the handle's cell and one behind the trash, each wanting exactly the
    // item dropped there. If the bar used the item and still passed the drop on, a counter would
    // rise.
    TargetBehind(handleSpot, "key_blade", &bladeTaken);
    TargetBehind(TrashCentre(), "pebble", &pebbleTaken);

    Drag(CellCentre(pebble), TrashCentre());
    EXPECT_EQ(pebbleTaken, 0) << "the discarded pebble reached the scene";
    Drag(CellCentre(blade), CellCentre(handle));
    EXPECT_EQ(bladeTaken, 0) << "the combined blade reached the scene";
    Seconds(0.6f);

    // The same point once the bar has nothing there: the target behind now gets the blade.
    level->InventoryRemove(LoadItem("shed_key"));
    const int blade2 = Add("key_blade");
    Drag(CellCentre(blade2), handleSpot);
    EXPECT_EQ(bladeTaken, 1);
    ExpectBarMatchesInventory("after the drop behind the bar");
}

TEST_F(UIInventoryTest, RandomSessionsKeepTheBarAndTheInventoryInStep) {
    const std::vector<std::string> names = {"key_blade", "key_handle", "shed_key", "pebble", "map"};
    for (unsigned seed : {1u, 2u, 3u}) {
        // A fixed seed repeats the same session on each run. The generator's output is set by the
        // C++ standard, and the plain remainder avoids the library distributions, whose results
        // may differ between platforms.
        std::mt19937 rng(seed);
        auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
        // Gives the key of a random cell, or -1 when the bar is empty; the actions that use a cell
        // check for that first.
        auto randomCell = [&]() -> int {
            if (bar->Items().empty()) return -1;
            auto it = bar->Items().begin();
            std::advance(it, pick(bar->Items().size()));
            return it->first;
        };
        for (int step = 0; step < 60; ++step) {
            const size_t before = Held().Items().size();
            const int action = static_cast<int>(pick(7));
            const int cell = randomCell();
            std::string what = "seed " + std::to_string(seed) + " step " + std::to_string(step) + " action " +
                               std::to_string(action);
            // Bounds for the count after the action. With 3 items before, adding allows 3 to 4,
            // and a drop allows 2 to 3: a combination takes two and gives one, while the trash and
            // the door take one at most. The test for zero keeps the unsigned subtraction from
            // wrapping round.
            size_t lowest = before, highest = before;
            switch (action) {
                case 0: level->InventoryAdd(LoadItem(names[pick(names.size())])); highest = before + 1; break;
                case 1: if (cell >= 0 && !bar->IsHidden()) Tap(CellCentre(cell)); break;
                case 2: {
                    // May pick the same cell again, which makes it a drop of an item onto itself;
                    // the count must then stay within the same bounds.
                    const int other = randomCell();
                    if (cell >= 0 && other >= 0 && !bar->IsHidden()) Drag(CellCentre(cell), CellCentre(other));
                    lowest = before > 0 ? before - 1 : 0;
                    break;
                }
                case 3: if (cell >= 0 && !bar->IsHidden()) Drag(CellCentre(cell), TrashCentre()); lowest = before > 0 ? before - 1 : 0; break;
                case 4: if (cell >= 0 && !bar->IsHidden()) Drag(CellCentre(cell), ObjectOnScreen("Level/Room/ShedDoor")); lowest = before > 0 ? before - 1 : 0; break;
                // Action 1 may have opened the map's close-up; a tap at this point closes one.
                case 5: level->OnBackButtonClick(); Tap({960.0f, 540.0f}); break;
                case 6: bar->OnInventoryBClick(); break;
            }
            // Between 0 and 29 frames pass, so the count is often checked while something is still
            // moving. The cells are compared only after another half second.
            Frame(static_cast<int>(pick(30)));
            const size_t after = Held().Items().size();
            EXPECT_GE(after, lowest) << what;
            EXPECT_LE(after, highest) << what;
            Seconds(0.5f);
            ExpectBarMatchesInventory(what);
            EXPECT_FALSE(UIDraggableItem::Current()->gameObject()->ActiveSelf()) << what;
            // Later steps build on this state, so going on after a failure would only add errors
            // that follow from the first.
            if (HasFailure()) return;
            // the shed door takes one key; let it take the next one too
            Find("Level/Room/ShedDoor")->GetComponent<DragItemTarget>()->SetEnabled(true);
        }
        // Empties both sides, so that the next seed starts with no items and no cells.
        Held().Clear();
        bar->Clear();
    }
}

TEST_F(UIInventoryTest, ScriptPicksCombinesAndUsesTheResult) {
    using namespace engine;
    // The script names objects by path and this hook turns a path into a screen point. For a
    // missing object it returns no point and fills in the reason.
    script::Hooks().objectScreenPoint = [this](const std::string& path, std::string& whyNot) -> std::optional<Vector2> {
        if (!GameObject::Find(path)) {
            whyNot = "no object at " + path;
            return std::nullopt;
        }
        return ObjectOnScreen(path);
    };
    script::Hooks().uiScreenPoint = [](const std::string& path, std::string& whyNot) -> std::optional<Vector2> {
        auto* element = ui::FindElement(path);
        if (!element) {
            whyNot = "no element at " + path;
            return std::nullopt;
        }
        return ui::ScreenRectOf(element).Center();
    };
    game::inventory::RegisterScriptConditions();
    script::ScriptRunner runner(script::LoadScriptFile(BQ_TEST_CONTENT_DIR "/scripts/inventory-combine.txt"));
    runner.Start();
    // Stops after 1200 frames, so a script whose condition never comes true ends here with a
    // status other than Passed instead of hanging the test run.
    for (int frame = 0; frame < 60 * 20 && !runner.Finished(); ++frame) Frame();
    EXPECT_EQ(runner.status(), script::ScriptRunner::Status::Passed) << runner.Failure();
    // The hooks are global and one of them holds this fixture's pointer, so they must be emptied
    // before the fixture is destroyed. The registered conditions are global too and would
    // otherwise carry over into later tests.
    script::Hooks() = {};
    script::ScriptConditions::ResetToBuiltIns();
}

// The bar plays the sound of the row that made the item, once; a row without one is silent.
TEST_F(UIInventoryTest, ACombinationPlaysItsRowsSoundOnce) {
    ASSERT_NE(SoundManager::CreateInstance(false), nullptr);
    // Counts matching lines in the whole log history, so the number adds up over the test: still 1
    // after the second combination means that it played nothing.
    auto plays = [] {
        const auto& lines = engine::Log::History();
        return std::count_if(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.find("PlaySound: snap") != std::string::npos; });
    };
    // Edits the row in the loaded item itself; the test relies on LoadItem giving the same object
    // to Add further down.
    LoadItem("key_blade")->combineSettings.at(0).CombineSound = engine::AudioClip::Create("snap", {0.0f});
    // C++ does not fix which Add runs first, so the blade may hold the lower or the higher key. It
    // is the first argument either way, and its row is the one used.
    ASSERT_TRUE(Held().Combine(Add("key_blade"), Add("key_handle")));
    EXPECT_EQ(plays(), 1);

    // Makes the row silent, which also undoes the edit above on the shared item.
    LoadItem("key_blade")->combineSettings.at(0).CombineSound = nullptr;
    ASSERT_TRUE(Held().Combine(Add("key_blade"), Add("key_handle")));
    EXPECT_EQ(plays(), 1);
    EXPECT_EQ(Held().CombineSound(), nullptr);
}

}  // namespace
