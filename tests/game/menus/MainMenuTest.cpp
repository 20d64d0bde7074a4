// The main menu as authored: what each entry shows, the rewards it grants once, which levels are
// open, the screen slides and the play, country and level buttons.
#include "tests/game/menus/MenusFixture.h"

#include "engine/core/RectTransform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Sprite.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameController.h"
#include "game/economy/CurrencyBalanceOperationWindow.h"
#include "game/economy/CurrencyInitializer.h"
#include "game/menus/CountryDataSO.h"
#include "game/menus/MainMenuWindow.h"
#include "game/menus/QuitGameWindow.h"
#include "game/menus/ReviewPrompt.h"
#include "game/menus/UICountrySelectScreen.h"
#include "game/menus/UILevelSelectButton.h"
#include "game/menus/UILevelSelectScreen.h"
#include "game/persistence/PrefKeys.h"
#include "game/startup/UIMainController.h"

namespace menus_test {
namespace {

using engine::PlayerPrefs;
using game::MainMenuWindow;
namespace PrefKeys = game::PrefKeys;

// Stores the preferences that an earlier session would have left, opens the main menu and checks
// what it shows, grants and writes back. Most tests follow that order, because the menu decides on
// its screen, rewards and review request as it opens. Completed writes the traces of a finished
// level, OpenMenu opens and settles, and Screen, GemWindows and ReviewRequests turn the outcome
// into values that compare easily. Table tests call TearDown and SetUp for each row, so that no
// row sees the preferences, windows or log of the one before.
class MainMenuTest : public MenusFixture {
protected:
    // Levels 4-7, 11 and 12 are playable (stand-in scenes); 2, 3, 8-10, 13 and 14 are not in the
    // build, as in the game today.
    void SetUp() override {
        MenusFixture::SetUp();
        engine::AssetDatabase::Get().AddRoot(BQ_MENUS_TEST_CONTENT);
    }
    void TearDown() override {
        engine::AssetDatabase::Get().RemoveRoot(BQ_MENUS_TEST_CONTENT);
        MenusFixture::TearDown();
    }
    // Reports a missing button with its country and level and returns null, so callers that go on
    // to use it assert first.
    game::UILevelSelectButton* LevelButton(MainMenuWindow* menu, const std::string& country, int level) {
        auto* go = Child(Root(menu), "LevelScreen/Levels_" + country + "/Level" + std::to_string(level));
        EXPECT_TRUE(go) << country << " " << level;
        return go ? go->GetComponent<game::UILevelSelectButton>() : nullptr;
    }
    MainMenuWindow* OpenMenu() {
        auto* menu = Open<MainMenuWindow>("MainMenu");
        EXPECT_TRUE(menu);
        // Waits until things have come to rest, so callers look at the final screen and not at one
        // in motion.
        Settle();
        return menu;
    }
    engine::GameObject* Root(MainMenuWindow* menu) { return menu->gameObject(); }
    int Gems() { return game::CurrencyInitializer::CurrencyManager()->gemsBalance.Value(); }
    std::vector<game::CurrencyBalanceOperationWindow*> GemWindows() {
        return windowsRoot->gameObject()->GetComponentsInChildren<game::CurrencyBalanceOperationWindow>();
    }
    // Names the visible screens in a fixed order, joined by "+". Two at once give
    // "StartScreen+WorldMap", so comparing with a single name also proves that the others are
    // hidden.
    std::string Screen(MainMenuWindow* menu) {
        std::string s;
        for (const char* name : {"StartScreen", "WorldMap", "LevelScreen"})
            if (Shown(Root(menu), name)) s += (s.empty() ? "" : "+") + std::string(name);
        return s;
    }
    std::vector<std::string> ReviewRequests() { return game::ReviewPrompt::Desktop()->Requests(); }
    /// What finishing a level stores (the tutorial level is done by then).
    void Completed(const std::string& level) {
        // Written for whatever level is named, since without it play would lead to the tutorial
        // level.
        PlayerPrefs::SetInt("Level1", 1);
        PlayerPrefs::SetInt(PrefKeys::LAST_LEVEL_IS_COMPLETED, 1);
        PlayerPrefs::SetString(PrefKeys::LAST_COMPLETED_LEVEL_ID, level);
        PlayerPrefs::SetInt(level, 1);
    }
};

TEST_F(MainMenuTest, FirstEntryOfARunShowsTheStartScreenWithoutFollowUps) {
    // The same store on a later entry earns a gem, a review request and the world map, as the
    // first row of the next test shows. The flag alone holds all that back here.
    game::GameController::Instance()->IsMainMenuNotLoadedYet = true;
    Completed("Level3");
    MainMenuWindow* menu = OpenMenu();
    EXPECT_EQ(Screen(menu), "StartScreen");
    // Opening the menu uses up the flag, so the next entry in the same run counts as a return.
    EXPECT_FALSE(game::GameController::Instance()->IsMainMenuNotLoadedYet);
    EXPECT_EQ(Gems(), 0);
    EXPECT_TRUE(GemWindows().empty());
    EXPECT_TRUE(ReviewRequests().empty());
    // First among its siblings, which keeps the menu beneath windows opened after it.
    EXPECT_EQ(menu->transform()->GetSiblingIndex(), 0);
    EXPECT_EQ(Shown(Root(menu), "StartScreen/Gems"), true);
}

TEST_F(MainMenuTest, ACompletedLevelIsRewardedOncePerDisplayedNumber) {
    struct Case {
        const char* level;
        const char* alreadyRewarded;  // key stored before, or ""
        int gems;
        const char* title;
        const char* review;
        const char* screen;
    };
    // Rewards are stored under the displayed number, not the level's own. Level5 is displayed as
    // 4, so a stored key for 4 leaves it without a gem in the fourth row, while Level6 is
    // displayed as 5 and earns one. Level1 earns nothing here, as the tutorial has its own reward.
    const Case cases[] = {
        {"Level3", "", 1, "Level 3 completed!", "ShowWindowAfterLevelCompleted", "WorldMap"},
        {"Level2", "", 1, "Level 2 completed!", "ShowWindow", "LevelScreen"},
        {"Level3", "RewardForCompletingLevel3Received", 0, "", "ShowWindowAfterLevelCompleted", "WorldMap"},
        {"Level5", "RewardForCompletingLevel4Received", 0, "", "ShowWindowAfterLevelCompleted",
         "LevelScreen"},
        {"Level6", "", 1, "Level 5 completed!", "ShowWindowAfterLevelCompleted", "LevelScreen"},
        // The bonus island's level and Europe's first share the stored number 4; the bonus
        // level's title shows its own mark.
        {"Level4", "", 1, "Level \u2605 completed!", "ShowWindowAfterLevelCompleted", "WorldMap"},
        {"Level5", "", 1, "Level 4 completed!", "ShowWindowAfterLevelCompleted", "LevelScreen"},
        {"Level1", "", 0, "", "ShowWindowAfterLevelCompleted", "LevelScreen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level + std::string(" ") + c.alreadyRewarded);
        // The framework has already run SetUp once, so each row takes that down and starts afresh;
        // the last row's state is left for the framework's own TearDown.
        TearDown();
        SetUp();
        Completed(c.level);
        // Tests the first character: an empty string means that no key was stored.
        if (*c.alreadyRewarded) PlayerPrefs::SetInt(c.alreadyRewarded, 1);
        MainMenuWindow* menu = OpenMenu();
        EXPECT_EQ(Gems(), c.gems);
        EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::GEMS_BALANCE), c.gems);
        auto windows = GemWindows();
        // One gem comes with one window, so the gem count doubles as the window count, and 0 means
        // that none opened.
        ASSERT_EQ(windows.size(), size_t(c.gems));
        if (c.gems) {
            auto* title =
                Child(windows[0]->gameObject(), "Panel/Title/TitleLabel")->GetComponent<engine::ui::Text>();
            EXPECT_EQ(title->GetText(), c.title);
            // Traced for Level6: the number is 6, it is displayed as 5, and the key for 5 must now
            // be set. Only rows with a reward get here, and each of their ids holds a number.
            const int n = MainMenuWindow::DisplayedLevelNumber(*MainMenuWindow::LevelNumber(c.level));
            EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::RewardForCompletingLevelReceived(n)), 1);
        }
        EXPECT_EQ(ReviewRequests(), std::vector<std::string>{c.review});
        EXPECT_EQ(Screen(menu), c.screen);

        // The next entry finds the reward taken.
        manager->CloseWindow("MainMenu");
        Settle();
        OpenMenu();
        EXPECT_EQ(Gems(), c.gems) << "no second reward";
    }
}

TEST_F(MainMenuTest, TutorialRewardIsAddedAtOnceAndAnnouncedOnlyAfterTheFirstLevel) {
    // Runs once with the first level done and once without. The gem is added in both cases, but
    // only the first opens a window, so level1 doubles as the expected number of windows.
    for (int level1 : {1, 0}) {
        SCOPED_TRACE(level1);
        TearDown();
        SetUp();
        PlayerPrefs::SetInt(PrefKeys::USE_HINT_FROM_TUTORIAL, 1);
        PlayerPrefs::SetInt("Level1", level1);
        OpenMenu();
        EXPECT_EQ(Gems(), 1);
        // The flag is used up even when nothing is announced, so a later entry has nothing left to
        // grant.
        EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::USE_HINT_FROM_TUTORIAL), 0);
        auto windows = GemWindows();
        ASSERT_EQ(windows.size(), size_t(level1));
        if (level1) {
            auto* title =
                Child(windows[0]->gameObject(), "Panel/Title/TitleLabel")->GetComponent<engine::ui::Text>();
            EXPECT_EQ(title->GetText(), "Tutorial completed!");
        }
    }
}

TEST_F(MainMenuTest, TheTutorialGemIsGrantedOnceThoughTheLessonIsSeenAgain) {
    PlayerPrefs::SetInt("Level1", 1);
    PlayerPrefs::SetInt(PrefKeys::USE_HINT_FROM_TUTORIAL, 1);
    OpenMenu();
    ASSERT_EQ(Gems(), 1);
    // Accepts the announcement and gives it time to go, so the second entry is compared with a
    // screen at rest.
    for (auto* window : GemWindows()) Press(window->gameObject(), "Panel/OkButton");
    Seconds(0.6f);
    manager->CloseWindow("MainMenu");
    Settle();
    // Taken as a baseline instead of assuming 0: the check at the end asks only that no window was
    // added.
    const size_t windows = GemWindows().size();

    PlayerPrefs::SetInt(PrefKeys::USE_HINT_FROM_TUTORIAL, 1);  // Level1 played again, lesson and all
    OpenMenu();
    EXPECT_EQ(Gems(), 1) << "no second tutorial gem";
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::USE_HINT_FROM_TUTORIAL), 0);
    EXPECT_EQ(GemWindows().size(), windows) << "nothing announced";
}

// Whenever a kill could come, the store holds each reward whole: marked as granted exactly when
// its gems are kept (in the balance, or pending while their window is open).
TEST_F(MainMenuTest, AKillAtAnyMomentKeepsEachRewardWhole) {
    // A reward as four steps: prepare stores what earns it, grant runs the code that gives it,
    // marked tells whether the store says it was given, and gems is its size.
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::function<void()> grant;
        std::function<bool()> marked;
        int gems;
    };
    const Case cases[] = {
        {"start gift", [] {},
         [this] {
             // The gift is announced first: after 0.55 s its window is open, and the gems stay
             // pending until it is accepted.
             game::UIMainController::TryReceivedFreeGems();
             Seconds(0.55f);
             ASSERT_EQ(GemWindows().size(), 1u);
             Press(GemWindows()[0]->gameObject(), "Panel/OkButton");
             Seconds(0.6f);
         },
         [] { return PlayerPrefs::GetInt(PrefKeys::RECEIVED_START_FREE_GEMS) > 0; }, 3},
        {"level gem", [this] { Completed("Level3"); }, [this] { OpenMenu(); },
         [] { return PlayerPrefs::GetInt(PrefKeys::RewardForCompletingLevelReceived(3)) == 1; }, 1},
        {"tutorial gem",
         [] {
             PlayerPrefs::SetInt(PrefKeys::USE_HINT_FROM_TUTORIAL, 1);
             PlayerPrefs::SetInt("Level1", 1);
         },
         [this] { OpenMenu(); },
         [] { return PlayerPrefs::GetInt(PrefKeys::USE_HINT_FROM_TUTORIAL) == 0; }, 1},
    };
    // The listener goes in after prepare for a reason: the tutorial gem counts as marked while its
    // flag is 0, which is also how an empty store reads, so the state before prepare would look
    // torn.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        c.prepare();
        std::vector<std::string> torn;
        PlayerPrefs::SetCommitListener([&] {
            // Gems in the balance and gems still pending both survive a kill, so their sum is what
            // the player keeps.
            const int kept = PlayerPrefs::GetInt(PrefKeys::GEMS_BALANCE) + PlayerPrefs::GetInt(PrefKeys::GEMS_PENDING);
            // Checked at each commit. For the start gift, marked with 0 + 3 is whole and so is
            // unmarked with 0; marked with 0 would lose the gift, and unmarked with 3 would grant
            // it twice.
            if (kept != (c.marked() ? c.gems : 0))
                torn.push_back(std::string(c.marked() ? "marked" : "not marked") + " with " + std::to_string(kept));
        });
        c.grant();
        // The listener refers to torn and to the row, so it must be gone before either goes out of
        // scope.
        PlayerPrefs::SetCommitListener(nullptr);
        EXPECT_TRUE(torn.empty()) << "a kill could leave the reward " << (torn.empty() ? "" : torn[0]);
        EXPECT_TRUE(c.marked());
        EXPECT_EQ(Gems(), c.gems);
        // At rest the key itself is gone: the gems have moved into the balance and nothing is left
        // to pay out later.
        EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::GEMS_PENDING));
    }
}

TEST_F(MainMenuTest, AfterALevelTheStoredCountryOpensOrTheFirstOneWhenItIsGone) {
    struct Case {
        const char* stored;
        const char* shown;
        const char* title;
    };
    // One id that exists and one that doesn't. For the second the menu has to fall back to the
    // first country, africa.
    for (const Case& c : {Case{"asia", "asia", "ASIA"}, Case{"atlantis", "africa", "AFRICA"}}) {
        SCOPED_TRACE(c.stored);
        TearDown();
        SetUp();
        PlayerPrefs::SetString(PrefKeys::CURRENT_SELECTED_COUNTRY_ID, c.stored);
        Completed("Level9");
        MainMenuWindow* menu = OpenMenu();
        EXPECT_EQ(Screen(menu), "LevelScreen");
        for (const char* id : {"africa", "europe", "asia", "america", "bonus"})
            EXPECT_EQ(Shown(Root(menu), std::string("LevelScreen/Levels_") + id), std::string(id) == c.shown)
                << id;
        EXPECT_EQ(menu->CountryNameText()->GetText(), c.title);
        // The fallback is written back, so the unknown id is replaced in the store and not just
        // passed over.
        EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::CURRENT_SELECTED_COUNTRY_ID), c.shown);
        // Only the unknown id may leave this line, and just once.
        EXPECT_EQ(LogCount("no country 'atlantis'"), std::string(c.stored) == "atlantis" ? 1u : 0u);
    }
}

TEST_F(MainMenuTest, LeavingALevelUnfinishedReturnsToItsCountryAndCountsNothing) {
    // An earlier finish of Level3, then a level left without finishing it.
    Completed("Level3");
    // Has to follow Completed, which sets this to 1. The id of the finished level stays stored,
    // and it is this 0 that stops the menu from counting Level3 again.
    PlayerPrefs::SetInt(PrefKeys::LAST_LEVEL_IS_COMPLETED, 0);
    PlayerPrefs::SetInt(PrefKeys::CAME_FROM_LEVEL, 1);
    PlayerPrefs::SetString(PrefKeys::CURRENT_SELECTED_COUNTRY_ID, "asia");
    MainMenuWindow* menu = OpenMenu();
    EXPECT_EQ(Screen(menu), "LevelScreen");
    EXPECT_TRUE(Shown(Root(menu), "LevelScreen/Levels_asia"));
    EXPECT_EQ(menu->CountryNameText()->GetText(), "ASIA");
    EXPECT_TRUE(ReviewRequests().empty());
    EXPECT_EQ(Gems(), 0);
    EXPECT_TRUE(GemWindows().empty());
}

TEST_F(MainMenuTest, TwoCountriesWithOneIdAreReportedAndTheFirstIsUsed) {
    // The id is changed in the loaded asset itself, so the menu sees two countries called africa.
    // The asset outlives the window, which is why the old id is kept.
    auto europe = engine::AssetDatabase::Get().Load<game::CountryDataSO>("countries/europe");
    ASSERT_TRUE(europe);
    const std::string saved = europe->ID;
    europe->ID = "africa";
    PlayerPrefs::SetString(PrefKeys::CURRENT_SELECTED_COUNTRY_ID, "africa");
    Completed("Level2");
    MainMenuWindow* menu = OpenMenu();
    // Put back right after the menu has opened and before any check, so a failing check can't
    // leave the changed id to later tests.
    europe->ID = saved;
    // At least one report: the test doesn't fix how often the list is checked while the menu
    // opens.
    EXPECT_GE(LogCount("two countries have the id 'africa'"), 1u);
    EXPECT_TRUE(Shown(Root(menu), "LevelScreen/Levels_africa"));
    EXPECT_EQ(menu->CountryNameText()->GetText(), "AFRICA");
}

TEST_F(MainMenuTest, PlayLoadsTheTutorialUntilItIsDoneOrSkipped) {
    MainMenuWindow* menu = OpenMenu();
    Press(Root(menu), "StartScreen/PlayButton");
    // Nothing is stored, so Level1 is not done and play loads it at once. The start screen stays
    // where it is beneath the loading window.
    EXPECT_EQ(LogCount("flow: loading level Level1"), 1u);
    EXPECT_EQ(Count("Loading"), 1u);
    EXPECT_EQ(Screen(menu), "StartScreen");

    // A fresh start for the other way past the tutorial: the setting, with Level1 still not done.
    TearDown();
    SetUp();
    settings->SetSkipTutorial(true);
    menu = OpenMenu();
    Press(Root(menu), "StartScreen/PlayButton");
    EXPECT_EQ(LogCount("flow: loading level"), 0u);
    EXPECT_EQ(Screen(menu), "WorldMap");
    Press(Root(menu), "WorldMap/BackButton");
    EXPECT_EQ(Screen(menu), "StartScreen");
}

TEST_F(MainMenuTest, ChoosingACountrySlidesToItsLevelsWithInputOffMeanwhile) {
    PlayerPrefs::SetInt("Level1", 1);
    MainMenuWindow* menu = OpenMenu();
    Press(Root(menu), "StartScreen/PlayButton");
    ASSERT_EQ(Screen(menu), "WorldMap");

    Press(Root(menu), "WorldMap/Map/Country_europe");
    // Two frames are enough for the slide to begin and far too few for it to end.
    Frames(2);
    EXPECT_FALSE(engine::ui::EventSystem::Current().Enabled()) << "no input while the map slides";
    // Called directly because the event system is off; the menu has to refuse the key itself while
    // it slides.
    menu->OnBackButtonClick();
    EXPECT_EQ(Count("ExitGame"), 0u) << "the back key waits for the slide too";
    Settle();
    EXPECT_TRUE(engine::ui::EventSystem::Current().Enabled());
    EXPECT_EQ(Screen(menu), "LevelScreen");
    EXPECT_TRUE(Shown(Root(menu), "LevelScreen/Levels_europe"));
    EXPECT_FALSE(Shown(Root(menu), "LevelScreen/Levels_africa"));
    EXPECT_EQ(menu->CountryNameText()->GetText(), "EUROPE");
    EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::CURRENT_SELECTED_COUNTRY_ID), "europe");

    Press(Root(menu), "LevelScreen/BackButton");
    Settle();
    EXPECT_EQ(Screen(menu), "WorldMap");
    // The map must end exactly at its resting place, not a fraction off, or repeated visits would
    // let it drift.
    EXPECT_EQ(Child(Root(menu), "WorldMap")->transform()->LocalPosition().y, 0.0f);

    // The bonus country chooses itself through its own reference to the menu.
    Press(Root(menu), "WorldMap/Map/Country_bonus");
    Settle();
    EXPECT_TRUE(Shown(Root(menu), "LevelScreen/Levels_bonus"));
    EXPECT_EQ(menu->CurrentSelectedCountryID(), "bonus");
}

TEST_F(MainMenuTest, LevelsOpenOneAfterAnotherWithinACountry) {
    // Europe's panel holds levels 5, 6, 7. Faces: U unlocked, L locked, C completed; a star
    // marks the animated face (the level to play next).
    struct Case {
        // Levels stored as done before the menu opens; the order in the list has no meaning.
        std::vector<int> completed;
        bool cheat;
        const char* faces;
    };
    // In the second row two buttons are completed, so position 2, level 7, is the next one. In the
    // third all three are, and no star is left to give. With the cheat on, each level is open and
    // animated.
    const Case cases[] = {
        {{}, false, "U*LL"},
        {{5, 6}, false, "CCU*"},
        {{5, 6, 7}, false, "CCC"},
        // Only the middle one stored: one completed button, so position 1 is "next" although
        // it is completed, and levels 5 and 7 stay locked.
        {{6}, false, "LU*L"},
        {{}, true, "U*U*U*"},
    };
    auto& assets = engine::AssetDatabase::Get();
    const auto unlocked = assets.Load<engine::Sprite>("ui/level_unlocked");
    const auto locked = assets.Load<engine::Sprite>("ui/level_locked");
    const auto completed = assets.Load<engine::Sprite>("ui/level_completed");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faces);
        TearDown();
        SetUp();
        settings->SetCheatModeEnabled(c.cheat);
        // Chooses the panel to look at; the finished level below only makes the menu open on its
        // levels instead of the start screen.
        PlayerPrefs::SetString(PrefKeys::CURRENT_SELECTED_COUNTRY_ID, "europe");
        Completed("Level9");  // a level elsewhere: the menu opens on europe's panel
        // Comes after Completed, and Level9 isn't on this panel, so the faces depend on this list
        // alone.
        for (int level : c.completed) PlayerPrefs::SetInt(PrefKeys::LevelKey(level), 1);
        MainMenuWindow* menu = OpenMenu();
        std::string faces;
        for (int level : {5, 6, 7}) {
            auto* go = Child(Root(menu), "LevelScreen/Levels_europe/Level" + std::to_string(level));
            ASSERT_TRUE(go);
            auto* button = go->GetComponent<game::UILevelSelectButton>();
            const auto& sprite = button->LevelButtonImage()->GetSprite();
            // Any other picture gives "?", which matches no expected row and so shows up in the
            // message.
            faces += sprite == unlocked ? "U" : sprite == locked ? "L" : sprite == completed ? "C" : "?";
            if (button->IsAnimated()) faces += "*";
            // The button's own state must agree with its face, or a padlock could sit on a level
            // that still plays.
            EXPECT_EQ(button->Locked(), sprite == locked);
        }
        EXPECT_EQ(faces, c.faces);
    }
}

TEST_F(MainMenuTest, LevelButtonsPlayOpenLevelsAndSayWhenOneIsNotThereYet) {
    PlayerPrefs::SetString(PrefKeys::CURRENT_SELECTED_COUNTRY_ID, "asia");
    Completed("Level2");
    // Marks asia's first level as done, so that Level10 can't look closed merely for want of
    // progress.
    PlayerPrefs::SetInt("Level8", 1);
    MainMenuWindow* menu = OpenMenu();
    const std::string panel = "LevelScreen/Levels_asia/";

    // Level8 was stored as done; 10 is not in the build: plainly not available, and nothing on
    // the panel is offered as the level to play next.
    const auto soon = engine::AssetDatabase::Get().Load<engine::Sprite>("ui/level_soon");
    for (int level : {10}) {
        SCOPED_TRACE(level);
        game::UILevelSelectButton* button = LevelButton(menu, "asia", level);
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->IsComingSoon());
        // A level that can't be played must not draw the player's eye as the next one.
        EXPECT_FALSE(button->IsAnimated());
        EXPECT_EQ(button->LevelButtonImage()->GetSprite(), soon);
        EXPECT_TRUE(Shown(button->gameObject(), "Soon"));
        EXPECT_FALSE(Shown(button->gameObject(), "Lock"));
    }

    // The button still takes a press and answers with a message. Nothing may start loading, which
    // the check for the loading window confirms.
    Press(Root(menu), panel + "Level10");  // the build has no such scene yet
    Settle();
    ASSERT_EQ(Count("GameMessage"), 1u);
    auto* message = manager->GetWindowById("GameMessage")->WindowObject();
    EXPECT_EQ(Child(message, "Panel/MessageText")->GetComponent<engine::ui::Text>()->GetText(),
              "Coming soon");
    EXPECT_EQ(Count("Loading"), 0u);
}

TEST_F(MainMenuTest, LockedLevelsShowThePadlockBesideTheirNumberAndTheBonusLevelItsMark) {
    PlayerPrefs::SetString(PrefKeys::CURRENT_SELECTED_COUNTRY_ID, "america");
    Completed("Level9");
    MainMenuWindow* menu = OpenMenu();
    // Chosen explicitly as well, so that the panel is filled for america whatever the menu opened
    // on.
    menu->LevelSelectScreen()->OnCountryChoose(menu->CountrySelectScreen()->GetCountryWithID("america"));
    struct Case {
        int level;
        const char* label;
        bool locked;
    };
    // America's 11 and 12 (shown as 10 and 11: two digits) are playable, 11 is next.
    for (const Case& c : {Case{11, "10", false}, Case{12, "11", true}}) {
        SCOPED_TRACE(c.level);
        game::UILevelSelectButton* button = LevelButton(menu, "america", c.level);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->Locked(), c.locked);
        auto* number = Child(button->gameObject(), "Number")->GetComponent<engine::ui::Text>();
        EXPECT_EQ(number->GetText(), c.label);
        ASSERT_EQ(Shown(button->gameObject(), "Lock"), c.locked);
        // An open level has no badge to measure.
        if (!c.locked) continue;
        // The padlock badge stays clear of the digits as they are drawn.
        engine::Vector3 n[4], l[4];
        number->rectTransform()->GetWorldCorners(n);
        dynamic_cast<engine::RectTransform*>(Child(button->gameObject(), "Lock")->transform())->GetWorldCorners(l);
        // Corners 0 and 2 lie opposite each other, so their mean is the centre.
        const engine::Vector2 textCentre = (engine::Vector2(n[0]) + engine::Vector2(n[2])) * 0.5f;
        // Uses the width of the drawn text and not its rectangle, which may be wider. The height
        // is taken as 0.8 of the font size, half of it on either side.
        const engine::Vector2 half(number->PreferredWidth() * 0.5f, number->FontSize() * 0.4f);
        const engine::Vector2 badgeCentre = (engine::Vector2(l[0]) + engine::Vector2(l[2])) * 0.5f;
        // Nine tenths of half the badge's width, so the circle stays a little inside its square
        // picture.
        const float badgeRadius = (l[2].x - l[0].x) * 0.45f;
        // Circle against box: clamping the badge's centre to the text box gives the box's nearest
        // point. If that lies farther away than the radius, the two don't touch; a centre inside
        // the box gives distance 0 and fails.
        const engine::Vector2 nearest = glm::clamp(badgeCentre, textCentre - half, textCentre + half);
        EXPECT_GT(glm::distance(nearest, badgeCentre), badgeRadius);
    }
    // The bonus island's level and Europe's first both count as 4; only Europe's reads "4".
    auto label = [&](const char* country, int level) {
        // The country is chosen first, so that its panel is the current one when the label is
        // read.
        menu->LevelSelectScreen()->OnCountryChoose(menu->CountrySelectScreen()->GetCountryWithID(country));
        game::UILevelSelectButton* button = LevelButton(menu, country, level);
        return button ? Child(button->gameObject(), "Number")->GetComponent<engine::ui::Text>()->GetText()
                      : std::string();
    };
    EXPECT_EQ(label("europe", 5), "4");
    EXPECT_EQ(label("bonus", 4), "\u2605");
}

TEST_F(MainMenuTest, BackKeyAsksBeforeQuittingAndOnlyAcceptingQuits) {
    int quits = 0;
    // The quit action is a replaceable function held by reference. It is swapped for a counter, so
    // that accepting doesn't end the test program, and put back at the end because the counter is
    // a local.
    auto savedQuit = game::QuitGameWindow::QuitApplication();
    game::QuitGameWindow::QuitApplication() = [&] { ++quits; };
    // Set so that the check at the end can see quitting clear it.
    PlayerPrefs::SetInt(PrefKeys::CAME_FROM_LEVEL, 1);
    MainMenuWindow* menu = OpenMenu();

    menu->OnBackButtonClick();
    Settle();
    ASSERT_EQ(Count("ExitGame"), 1u);
    // Declining has to close the question without quitting, and the back key must be able to ask
    // again afterwards.
    Press(manager->GetWindowById("ExitGame")->WindowObject(), "Panel/NoButton");
    Settle();
    EXPECT_EQ(Count("ExitGame"), 0u);
    EXPECT_EQ(quits, 0);

    menu->OnBackButtonClick();
    Settle();
    auto* exit = manager->GetWindowById("ExitGame")->WindowObject();
    Press(exit, "Panel/YesButton");
    // A second tap before the window is gone must not quit twice.
    Press(exit, "Panel/YesButton");
    Settle();
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::CAME_FROM_LEVEL), 0);
    game::QuitGameWindow::QuitApplication() = savedQuit;
}

TEST_F(MainMenuTest, NamesAndNumbers) {
    EXPECT_EQ(MainMenuWindow::LevelNumber("Level12"), 12);
    // The number has to fill the whole rest of the name: none at all, a trailing letter or another
    // prefix gives no number instead of a partial one.
    EXPECT_EQ(MainMenuWindow::LevelNumber("Level"), std::nullopt);
    EXPECT_EQ(MainMenuWindow::LevelNumber("Level1a"), std::nullopt);
    EXPECT_EQ(MainMenuWindow::LevelNumber("Bonus3"), std::nullopt);
    // Levels 4 and 5 share the number 4; from there on the displayed number is one behind, as with
    // 11, which reads 10.
    EXPECT_EQ(MainMenuWindow::DisplayedLevelNumber(4), 4);
    EXPECT_EQ(MainMenuWindow::DisplayedLevelNumber(5), 4);
    // Covers accented Latin and Cyrillic letters, which take more than one byte in UTF-8, and a
    // script without capitals, which must come back unchanged.
    EXPECT_EQ(MainMenuWindow::ToUpper("Île secrète"), "ÎLE SECRÈTE");
    EXPECT_EQ(MainMenuWindow::ToUpper("Африка"), "АФРИКА");
    EXPECT_EQ(MainMenuWindow::ToUpper("非洲"), "非洲");
}

}  // namespace
}  // namespace menus_test
