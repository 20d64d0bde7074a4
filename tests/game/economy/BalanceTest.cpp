// The gems balance: every change stores the value and reports it, changes work from the stored
// value, bad stored values count as 0 without being overwritten, and the balance windows grow,
// close once, and run their callbacks when the gem has arrived.
#include "tests/game/menus/MenusFixture.h"

#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/CurrencyBalanceOperationWindow.h"
#include "game/economy/CurrencyBalanceSpendingWindow.h"
#include "game/economy/CurrencyInitializer.h"
#include "game/economy/UITextGemsBalanceValue.h"
#include "game/level/Level.h"
#include "game/persistence/PrefKeys.h"
#include "game/startup/UIMainController.h"

namespace menus_test {
namespace {

using engine::PlayerPrefs;

// Reaches the balance and its windows the way the game does, through the current currency manager
// and the windows' common parent.
class BalanceTest : public MenusFixture {
protected:
    // Looked up on each call because MakeCurrency puts a new manager in place, after which a
    // reference kept from before would belong to the old one.
    game::Balance& Gems() { return game::CurrencyInitializer::CurrencyManager()->gemsBalance; }
    template <typename W>
    std::vector<W*> Windows() {
        // Inactive objects are included, so a window that is merely hidden still counts as
        // present.
        return windowsRoot->gameObject()->GetComponentsInChildren<W>(true);
    }
};

// Each row changes the balance once and then compares the value read back, the stored value and
// the reports.
TEST_F(BalanceTest, ChangesWorkFromTheStoredValueAndAlwaysReport) {
    struct Case {
        const char* what;
        int stored;  // under "gemsBalance" behind the balance's back, -1 = absent
        std::function<void(game::Balance&)> change;
        int expected;
    };
    // Negative amounts change nothing in Add and Spend, while Set and Spend stop at 0. In the last
    // row 2147483646 + 5 would overflow an int, so the sum stops at 2147483647.
    const Case cases[] = {
        {"add to nothing", -1, [](game::Balance& b) { b.Add(3); }, 3},
        {"add to what another writer stored", 5, [](game::Balance& b) { b.Add(1); }, 6},
        {"add nothing", 4, [](game::Balance& b) { b.Add(0); }, 4},
        {"add a negative amount", 4, [](game::Balance& b) { b.Add(-2); }, 4},
        {"spend", 3, [](game::Balance& b) { b.Spend(1); }, 2},
        {"spend more than there is", 0, [](game::Balance& b) { b.Spend(1); }, 0},
        {"spend a negative amount", 2, [](game::Balance& b) { b.Spend(-5); }, 2},
        {"set below zero", 7, [](game::Balance& b) { b.Set(-3); }, 0},
        {"add at the top of the range", 2147483646, [](game::Balance& b) { b.Add(5); }, 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerPrefs::DeleteAll();
        // The manager is made over an empty store and the value is written afterwards. A change
        // that worked from a remembered value would give 1 instead of 6 in the second row.
        MakeCurrency();
        if (c.stored >= 0) PlayerPrefs::SetInt(game::PrefKeys::GEMS_BALANCE, c.stored);
        std::vector<int> reported;
        auto sub = Gems().BalanceChanged.Subscribe([&](int v) { reported.push_back(v); });
        c.change(Gems());
        EXPECT_EQ(Gems().Value(), c.expected);
        EXPECT_EQ(PlayerPrefs::GetInt(game::PrefKeys::GEMS_BALANCE), c.expected);
        // Exactly one report per change, even where the value stays the same, as when 0 is added
        // to 4.
        EXPECT_EQ(reported, std::vector<int>{c.expected});
    }
}

// Reading a bad value must not repair the store: the original text stays until a real change
// writes a proper number over it.
TEST_F(BalanceTest, BadStoredValuesCountAsTheNearestAmountAndStayUntilTheNextChange) {
    struct Case {
        const char* stored;
        int countsAs;
        int afterAddingTwo;
    };
    // The last text is too large for an int and counts as the largest one. Adding 2 leaves it
    // there, while the two values that count as 0 become 2.
    const Case cases[] = {
        {"-4", 0, 2},
        {"lots", 0, 2},
        {"9223372036854775807", INT32_MAX, INT32_MAX},  // written by another program
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        PlayerPrefs::DeleteAll();
        // The negative number is stored as an integer and the others as text, so both kinds of
        // entry are read.
        if (std::string(c.stored) == "-4")
            PlayerPrefs::SetInt("gemsBalance", -4);
        else
            PlayerPrefs::SetString("gemsBalance", c.stored);
        // Emptied in each round, since the check below counts the lines for this one value.
        log.clear();
        MakeCurrency();
        EXPECT_EQ(Gems().Value(), c.countsAs);
        // Reading twice more shows that the complaint is made once and not on each read.
        Gems().UpdateBalance();
        Gems().UpdateBalance();
        EXPECT_EQ(LogCount("gemsBalance"), 1u) << "one line per bad value";
        EXPECT_EQ(*PlayerPrefs::GetAsText("gemsBalance"), c.stored) << "not overwritten by reading";
        Gems().Add(2);
        EXPECT_EQ(Gems().Value(), c.afterAddingTwo);
        EXPECT_EQ(PlayerPrefs::GetInt("gemsBalance"), c.afterAddingTwo);
    }
}

// UpdateBalance picks up what others have stored. Unlike Add, Spend and Set it is silent when
// nothing differs, so the first call leaves no entry and only the 9 is reported.
TEST_F(BalanceTest, UpdateReportsOnlyAChange) {
    std::vector<int> reported;
    auto sub = Gems().BalanceChanged.Subscribe([&](int v) { reported.push_back(v); });
    Gems().UpdateBalance();
    PlayerPrefs::SetInt("gemsBalance", 9);
    Gems().UpdateBalance();
    EXPECT_EQ(reported, std::vector<int>{9});
}

// The window takes about half a second to grow and as long again to shrink. Presses count only
// between the two, and the callback belongs to the end of the shrinking, not to the press.
TEST_F(BalanceTest, OperationWindowClosesOnceAfterGrowingAndReportsWhenGone) {
    int closed = 0;
    Gems().ShowOperationWindow("You received gems!", 3, [&] { ++closed; });
    auto windows = Windows<game::CurrencyBalanceOperationWindow>();
    ASSERT_EQ(windows.size(), 1u);
    engine::GameObject* window = windows[0]->gameObject();
    EXPECT_EQ(Child(window, "Panel/Title/TitleLabel")->GetComponent<engine::ui::Text>()->GetText(),
              "You received gems!");
    EXPECT_EQ(Child(window, "Panel/ItemsCount")->GetComponent<engine::ui::Text>()->GetText(), "3");
    EXPECT_TRUE(Shown(window, "Panel/ItemAnimation"));

    Frames(10);  // still growing: the buttons do nothing
    Press(window, "Panel/OkButton");
    EXPECT_FALSE(windows[0]->IsClosed());
    Seconds(0.5f);
    EXPECT_EQ(window->transform()->LocalScale(), engine::Vector3(1.0f));
    Press(window, "Panel/OkButton");
    // A second press while the window is already closing. It must neither start another closing
    // nor run the callback again.
    Press(window, "Dim");
    Seconds(0.6f);
    EXPECT_TRUE(Windows<game::CurrencyBalanceOperationWindow>().empty());
    EXPECT_EQ(closed, 1) << "outside a level the callback runs when the window is gone";
    Frames(5);
    EXPECT_EQ(closed, 1);
}

// An existing Level instance changes the ending: the window leaves a copy of the gem under the
// windows' parent, and the callback waits until that copy has arrived.
TEST_F(BalanceTest, InALevelTheGemFliesToTheCounterBeforeTheCallback) {
    game::Level::CreateInstance(false);
    int closed = 0;
    Gems().ShowOperationWindow("", 1, [&] { ++closed; });
    Seconds(0.55f);
    Press(Windows<game::CurrencyBalanceOperationWindow>()[0]->gameObject(), "Panel/OkButton");
    Seconds(0.55f);
    EXPECT_TRUE(Windows<game::CurrencyBalanceOperationWindow>().empty());
    EXPECT_EQ(closed, 0) << "the gem is on its way";
    ASSERT_EQ(windowsRoot->ChildCount(), 1);
    // Kept only to print its address in the last message. By then the object is destroyed, so the
    // pointer must not be followed.
    engine::Transform* flying = windowsRoot->GetChild(0);
    // The flight takes about a second: 0.9 seconds is still too early and 0.2 more is past its
    // end.
    Seconds(0.9f);
    EXPECT_EQ(closed, 0);
    Seconds(0.2f);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(windowsRoot->ChildCount(), 0) << "the copy is gone with " << flying;
}

// Goes through both answers. Confirming plays the breaking gem for about a second before the
// callback, and cancelling shrinks the window and removes it.
TEST_F(BalanceTest, SpendingWindowConfirmsAfterTheGemBreaksOrCancelsAndGoes) {
    int confirmed = 0, canceled = 0;
    Gems().ShowSpendWindow(
        "Use a gem?", 1, [&] { ++confirmed; }, [&] { ++canceled; });
    auto* window = Windows<game::CurrencyBalanceSpendingWindow>()[0];
    engine::GameObject* go = window->gameObject();
    Press(go, "Panel/ConfirmButton");
    EXPECT_FALSE(window->IsClosed()) << "not while growing";
    Seconds(0.55f);
    Press(go, "Panel/ConfirmButton");
    // Pressed right after the confirmation, when the choice is already made. The canceled count
    // stays 0 below.
    Press(go, "Panel/CancelButton");
    EXPECT_TRUE(Shown(go, "Panel/DestroyedItem"));
    EXPECT_FALSE(Shown(go, "Panel/IdleItem"));
    Seconds(0.9f);
    EXPECT_EQ(confirmed, 0);
    Seconds(0.2f);
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(canceled, 0);
    EXPECT_EQ(Windows<game::CurrencyBalanceSpendingWindow>().size(), 1u) << "it stays, scaled to nothing";
    EXPECT_EQ(Gems().Value(), 0) << "the window never spends by itself";

    Gems().ShowSpendWindow(
        "Use a gem?", 1, [&] { ++confirmed; }, [&] { ++canceled; });
    Seconds(0.55f);
    // Index 1, because the confirmed window is still in the list ahead of this one. A press on the
    // dimmed background cancels just as the button does.
    Press(Windows<game::CurrencyBalanceSpendingWindow>()[1]->gameObject(), "Dim");
    Seconds(0.6f);
    EXPECT_EQ(canceled, 1);
    EXPECT_EQ(Windows<game::CurrencyBalanceSpendingWindow>().size(), 1u);
}

// The gift of 3 is added when its window has closed, not when it is offered, so the balance still
// reads 0 while the window is up. The label is given no call of its own and has to follow by
// itself.
TEST_F(BalanceTest, StartGiftArrivesWhenItsWindowIsClosedAndTheLabelsFollow) {
    auto* label = engine::GameObject::CreateUI("Label", windowsRoot);
    label->AddComponent<engine::ui::Text>();
    label->AddComponent<game::UITextGemsBalanceValue>();
    Frames(1);
    EXPECT_EQ(label->GetComponent<engine::ui::Text>()->GetText(), "0");

    game::UIMainController::TryReceivedFreeGems();
    EXPECT_EQ(Gems().Value(), 0);
    Seconds(0.55f);
    auto windows = Windows<game::CurrencyBalanceOperationWindow>();
    ASSERT_EQ(windows.size(), 1u);
    Press(windows[0]->gameObject(), "Panel/OkButton");
    Seconds(0.6f);
    EXPECT_EQ(Gems().Value(), 3);
    EXPECT_EQ(label->GetComponent<engine::ui::Text>()->GetText(), "3");

    game::UIMainController::TryReceivedFreeGems();
    Frames(2);
    EXPECT_TRUE(Windows<game::CurrencyBalanceOperationWindow>().empty()) << "once per installation";
}

// An offered gift is noted in the store as pending. A new manager pays it out when it is made and
// removes the note, so a run that ends with the window open loses nothing.
TEST_F(BalanceTest, AStartGiftWhoseWindowNeverClosedArrivesAtTheNextStart) {
    game::UIMainController::TryReceivedFreeGems();
    Seconds(0.55f);
    ASSERT_EQ(Windows<game::CurrencyBalanceOperationWindow>().size(), 1u);
    EXPECT_EQ(Gems().Value(), 0) << "the counter waits for the window";
    // The run ends here, window open; the next one makes its manager over the same store.
    MakeCurrency();
    EXPECT_EQ(Gems().Value(), 3);
    EXPECT_EQ(PlayerPrefs::GetInt(game::PrefKeys::GEMS_BALANCE), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey(game::PrefKeys::GEMS_PENDING));
    // The old window closing late adds nothing twice.
    Press(Windows<game::CurrencyBalanceOperationWindow>()[0]->gameObject(), "Panel/OkButton");
    // The old window's callback runs in this time. The pending note is already gone, so the
    // balance stays at 3 and does not become 6.
    Seconds(0.6f);
    EXPECT_EQ(Gems().Value(), 3);
    game::UIMainController::TryReceivedFreeGems();
    Frames(2);
    EXPECT_TRUE(Windows<game::CurrencyBalanceOperationWindow>().empty()) << "once per installation";
}

TEST_F(BalanceTest, AtMostOneWatchAdvertsWindowLives) {
    // Any template does for the count; the advert window itself belongs to the advert code.
    auto templ =
        engine::AssetDatabase::Get().Load<engine::Prefab>(game::CurrencyInitializer::kSpendingWindowPath);
    // A manager of its own, given just the template and the parent that this test needs. The child
    // counts below rely on no other window being open.
    game::CurrencyManager currency(nullptr, nullptr, templ, windowsRoot, nullptr);
    currency.ShowWatchAdsWindow();
    engine::GameObject* first = currency.WatchAdsWindowObject();
    currency.ShowWatchAdsWindow();
    EXPECT_EQ(windowsRoot->ChildCount(), 1);
    EXPECT_EQ(currency.WatchAdsWindowObject(), first);
    currency.HideWatchAdsWindow();
    // The hidden window's object is gone after the next frame, so the count is taken only then.
    Frames(1);
    EXPECT_EQ(windowsRoot->ChildCount(), 0);
    currency.ShowWatchAdsWindow();
    EXPECT_EQ(windowsRoot->ChildCount(), 1) << "a new one once the old one is gone";
}

}  // namespace
}  // namespace menus_test
