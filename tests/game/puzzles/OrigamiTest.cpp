// The origami station: each fold is a new item matched by figure and colour, a fold already
// carried only flashes (and the flash holds off taps), figures the level does not need may be
// thrown away, a needed fold completes its level hint, and a lesson's freeze holds the buttons.
#include "PuzzleFixture.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "game/inventory/Hint.h"
#include "game/inventory/HintManager.h"
#include "game/inventory/InventoryTypes.h"
#include "game/puzzles/origami/OrigamiPuzzle.h"

using namespace engine;
using namespace game;
using namespace Puzzles::Common;

namespace {

// Drives the origami station through its buttons and judges it by what lands in the level's
// inventory. Build wires a switched-off station with two figure buttons, two colour buttons and a
// craft button, then opens it through an activator. A figure press and a colour press each set one
// half of the current choice, and a craft press turns the choice into an item. Colours and sprites
// are shared by buttons, required items and hint targets, so matches depend on the same values
// being used throughout.
const Color kGrey{0.55f, 0.59f, 0.63f, 1.0f};
const Color kRed{0.85f, 0.28f, 0.24f, 1.0f};

// The default colour is Color(1.0f), the same value the station reports as its current colour
// before any colour is chosen.
std::shared_ptr<OrigamiItem> Figure(const std::shared_ptr<Sprite>& icon, Color colour = Color(1.0f)) {
    auto item = std::make_shared<OrigamiItem>();
    item->Icon = icon;
    item->iconColor = colour;
    return item;
}

}  // namespace

class OrigamiPlay : public PuzzleFixture {
public:  // the cases name the buttons as members
    // The sprites are declared before greyCrane because members are initialised in declaration
    // order and greyCrane is made from crane.
    std::shared_ptr<Sprite> crane = Sprite::Create(Texture::Create(4, 4));
    std::shared_ptr<Sprite> boat = Sprite::Create(Texture::Create(4, 4));
    std::shared_ptr<OrigamiItem> greyCrane = Figure(crane, kGrey);
    OrigamiPuzzle* station = nullptr;
    OrigamiButton *craneButton = nullptr, *boatButton = nullptr, *greyButton = nullptr, *redButton = nullptr,
                  *craftButton = nullptr;

    void SetUp() override {
        PuzzleFixture::SetUp();
        inventory::RegisterTypes();
        RegisterOrigamiTypes();
        MakeCamera();
        level = MakeLevel();
    }

    // The arguments decide the button's role: a figure makes a figure button, a colour makes a
    // colour button, and neither leaves the craft button. The rows of the content check refuse a
    // button with both.
    OrigamiButton* Button(GameObject* root, const char* name, ItemPtr figure, const Color* colour) {
        auto* go = GameObject::CreateUI(name, root->transform());
        auto* image = go->AddComponent<ui::Image>();
        if (colour) image->SetColor(*colour);
        auto* button = go->AddComponent<OrigamiButton>();
        FieldOf<ItemPtr>(button, "OrigamiButton", "_figure") = std::move(figure);
        // A colour button refers to its own image, so the colour it stands for is the one it is
        // painted in. The reference stays empty on the other buttons.
        if (colour) FieldOf<Ref<ui::Graphic>>(button, "OrigamiButton", "_colorImage").Reset(image);
        return button;
    }

    // May be called again within one test: it makes a new station and points the button members at
    // the new buttons, while the level and its inventory carry over. Cases that count items from
    // zero clear the inventory first.
    void Build(std::vector<ItemPtr> required = {}) {
        auto* root = GameObject::CreateUI("Origami");
        // The station stays off until StartPuzzle opens it, so its designer fields and all its
        // buttons are in place by then.
        root->SetActive(false);
        station = root->AddComponent<OrigamiPuzzle>();
        auto* preview = GameObject::CreateUI("Figure", root->transform())->AddComponent<ui::Image>();
        FieldOf<Ref<ui::Image>>(station, "OrigamiPuzzle", "_currentUIFigure").Reset(preview);
        // The default figure shares the boat sprite with the boat button, which lets a case
        // recognise a default fold by its icon.
        FieldOf<ItemPtr>(station, "OrigamiPuzzle", "_defaultOrigamiSO") = Figure(boat);
        FieldOf<std::vector<ItemPtr>>(station, "OrigamiPuzzle", "_requiredItems") = std::move(required);
        auto* fail = GameObject::CreateUI("Fail", root->transform());
        fail->SetActive(false);
        FieldOf<Ref<ui::Image>>(station, "OrigamiPuzzle", "_failImage").Reset(fail->AddComponent<ui::Image>());
        craneButton = Button(root, "Crane", Figure(crane), nullptr);
        boatButton = Button(root, "Boat", Figure(boat), nullptr);
        greyButton = Button(root, "Grey", nullptr, &kGrey);
        redButton = Button(root, "Red", nullptr, &kRed);
        craftButton = Button(root, "Craft", nullptr, nullptr);
        level->StartPuzzle(MakeActivator(station));
        Frame();
    }

    size_t Carried() const { return level->Inventory().Items().size(); }
};

TEST_F(OrigamiPlay, EachFoldIsANewFigureUnlessItIsCarriedAlready) {
    struct Case {
        const char* name;
        // Pointers to members, not plain pointers, because the table is filled before Build runs.
        // Each press is looked up in the fixture only when it is clicked, after Build has set the
        // buttons.
        std::vector<OrigamiButton* OrigamiPlay::*> presses;  // a craft press is judged by `carried`
        std::vector<size_t> carried;                          // after each craft
    };
    // The choice survives a craft: in the second case the crane is still chosen when red is
    // pressed, so the second craft gives a red crane and the count goes from 1 to 2. In the first
    // case nothing changes between the crafts, so the count stays at 1.
    const Case cases[] = {
        {"a grey crane twice: the second only flashes",
         {&OrigamiPlay::craneButton, &OrigamiPlay::greyButton, &OrigamiPlay::craftButton, &OrigamiPlay::craftButton},
         {1, 1}},
        {"a red crane after a grey crane is new",
         {&OrigamiPlay::craneButton, &OrigamiPlay::greyButton, &OrigamiPlay::craftButton, &OrigamiPlay::redButton,
          &OrigamiPlay::craftButton},
         {1, 2}},
        {"without a chosen figure the default boat is folded, then a crane in the same colour is new",
         {&OrigamiPlay::redButton, &OrigamiPlay::craftButton, &OrigamiPlay::craneButton, &OrigamiPlay::craftButton},
         {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        level->Inventory().Clear();
        Build();
        std::vector<size_t> carried;
        for (auto press : c.presses) {
            (this->*press)->Click();
            if (this->*press == craftButton) {
                carried.push_back(Carried());
                // The wait follows successful folds too, where it does no harm. Without it, a
                // press after a failed fold would be held off by the flash.
                Seconds(0.5f);  // the failure flash is over
            }
        }
        EXPECT_EQ(carried, c.carried);
    }
    // The default boat took the colour chosen before it.
    level->Inventory().Clear();
    Build();
    redButton->Click();
    // Calling Craft directly gives back the item it made, so the icon and colour can be checked
    // and not just the count.
    const ItemPtr boatMade = station->Craft();
    ASSERT_TRUE(boatMade);
    EXPECT_EQ(boatMade->Icon, boat);
    EXPECT_TRUE(OrigamiItem::SameColor(boatMade->iconColor, kRed));
}

TEST_F(OrigamiPlay, TheFailureFlashHoldsOffTapsWhileItShows) {
    Build();
    craftButton->Click();
    craftButton->Click();  // the same boat: flashes
    ASSERT_TRUE(station->IsFailFlashing());
    craneButton->Click();
    // CurrentFigure is also still empty after two folds of the default boat, so the default never
    // counts as a chosen figure.
    EXPECT_FALSE(station->CurrentFigure()) << "a tap during the flash chose a figure";
    Seconds(0.5f);
    EXPECT_FALSE(station->IsFailFlashing());
    craneButton->Click();
    craftButton->Click();
    // One boat from before the flash and one crane from after it.
    EXPECT_EQ(Carried(), 2u);
}

TEST_F(OrigamiPlay, OnlyFiguresTheLevelDoesNotNeedMayBeThrownAway) {
    // The path is set before the station gets the item, since the fold is later expected to carry
    // this same path.
    greyCrane->SetAssetPath("items/origami_crane_grey");
    Build({greyCrane});
    craneButton->Click();
    greyButton->Click();
    const ItemPtr needed = station->Craft();
    redButton->Click();
    // Only the colour changed since the first craft. A red crane matches no required item,
    // although its figure is the needed one.
    const ItemPtr spare = station->Craft();
    ASSERT_TRUE(needed && spare);
    EXPECT_FALSE(needed->isRemovable);
    EXPECT_TRUE(spare->isRemovable);
    // The needed fold stands for the level's item: its drop targets and tables know it by path.
    EXPECT_EQ(needed->AssetPath(), "items/origami_crane_grey");
    EXPECT_TRUE(needed->IsSame(greyCrane.get()));
    // One flag for each required item, in a list of its own; the spare crane adds none.
    EXPECT_EQ(station->RequiredItemsMade(), std::vector<bool>{true});
    // Removing the level's item by its data file takes out the fold.
    level->InventoryRemove(greyCrane);
    // The inventory held the grey and the red crane. The grey one goes, although the object passed
    // in is the data item and not the crafted copy.
    EXPECT_EQ(Carried(), 1u);
}

TEST_F(OrigamiPlay, ANeededFoldCompletesTheLevelHintThatNamesIt) {
    auto* hints = GameObject::Create("Hints");
    // Builds a hint as a child of the manager's object. Without a target the HintTargetItem
    // component is left out, so no fold can match that hint.
    auto hintFor = [&](const char* name, ItemPtr target) {
        auto* go = GameObject::Create(name, hints->transform());
        auto* hint = go->AddComponent<Hint>();
        if (target) go->AddComponent<HintTargetItem>()->targetItem = std::move(target);
        return hint;
    };
    Hint* grey = hintFor("CraftGreyCrane", greyCrane);
    Hint* red = hintFor("CraftRedCrab", Figure(crane, kRed));  // the station does not name it
    // Its name is in hintNames, so only the lack of a target item keeps it open.
    Hint* bare = hintFor("CraftBlackCat", nullptr);
    hints->AddComponent<HintManager>();
    Build({greyCrane});
    // The names are set after the station has opened, so this case relies on them being read when
    // a fold is made and not on opening.
    FieldOf<std::vector<std::string>>(station, "OrigamiPuzzle", "hintNames") = {"CraftGreyCrane", "CraftBlackCat"};
    craneButton->Click();
    redButton->Click();
    craftButton->Click();
    // The red crane made here is also the target of the red hint. That hint still stays open at
    // the end because its name is not in hintNames.
    EXPECT_FALSE(grey->IsCompleted) << "a red crane is not the grey one";
    greyButton->Click();
    craftButton->Click();
    EXPECT_TRUE(grey->IsCompleted);
    EXPECT_FALSE(red->IsCompleted);
    EXPECT_FALSE(bare->IsCompleted);
}

TEST_F(OrigamiPlay, ALessonsFreezeHoldsEveryButtonButItsOwn) {
    Build();
    // The second argument is the one button left free while the block is on.
    station->SetHintInputBlock(true, craneButton);
    int moves = 0;
    craneButton->onPlaced.AddListener([&] { ++moves; });
    greyButton->Click();
    craftButton->Click();
    // Had the craft press gone through, the default boat would be carried now.
    EXPECT_EQ(Carried(), 0u);
    // The grey press was refused as well, so the colour is still the one the station starts with.
    EXPECT_TRUE(OrigamiItem::SameColor(station->CurrentColor(), Color(1.0f)));
    craneButton->Click();
    EXPECT_EQ(moves, 1) << "the playback moves on when the button it shows is pressed";
    EXPECT_TRUE(station->CurrentFigure());
}
