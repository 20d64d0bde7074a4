// The hint window over a level with hints: one gem pays for one hint after the gem breaks, the
// advert gives one for free, and nothing is taken when there is nothing to show. Then the
// watch-adverts window: its rationing, each outcome of a break, and the sponsor card.
#include "tests/game/menus/MenusFixture.h"

#include "engine/meta/Reflect.h"
#include "game/economy/CurrencyInitializer.h"
#include "game/inventory/HintManager.h"
#include "game/level/Level.h"
#include "game/level/LevelHooks.h"
#include "game/level/Trigger.h"
#include "game/level/TutorialManager.h"
#include "game/menus/HintWindow.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/SponsorBreakCard.h"
#include "game/economy/WatchAdsButton.h"
#include "game/economy/WatchAdsManager.h"
#include "game/services/AdvertService.h"
#include "game/services/DesktopAdvertService.h"
#include "game/services/WatchAdsTimer.h"
#include "game/startup/UIMainController.h"
#include "tests/game/level/GateStep.h"

namespace menus_test {
namespace {

// Drives the hint window and the watch-adverts window by pressing their buttons and stepping time,
// then reads the result from the gem balance, the stored preferences, the running tutorial and the
// log. The base class builds a small scene: a level, a hint with one variant, and a counter whose
// value decides whether that variant fits. WatchAdsTest adds the advert manager, a timer and a
// presenter that parks each break's callback in a field, so a test picks the outcome and its
// moment with Answer. Free viewings and the cool-down live in preferences, so tests that need a
// given history write them before opening the window.
class HintWindowTest : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        game::HintManager::InstallHooks();
        auto* go = engine::GameObject::Create("Level");
        level = go->AddComponent<game::Level>();
        // The id is written through the reflection registry by its registered name. The cast holds
        // only while that field is a std::string.
        const auto* info = engine::meta::Registry::Get().FindClass("Level");
        *static_cast<std::string*>(info->FindField("_ID")->access(level)) = "Level5";
        counter = engine::GameObject::Create("Counter")->AddComponent<game::Trigger>();
        auto* hints = engine::GameObject::Create("Hints");
        // The tutorial that the hint starts. HintRuns compares the current tutorial with it, and
        // its first gate counts how often it was started.
        lesson = MakeGateTutorial("OpenTheShed");
        auto* hintObject = engine::GameObject::Create("Hint1", hints->transform());
        hint = hintObject->AddComponent<game::Hint>();
        game::Hint::HintVariant variant;
        variant.HintObject.Reset(lesson);
        // A condition left at its defaults, tied to the counter: the variant fits while the
        // counter stands at 0 and stops fitting at 1.
        variant.TriggerConditions.push_back({});
        variant.TriggerConditions.back().Trigger.Reset(counter);
        hint->HintVariants.push_back(variant);
        // Added last, when the child hint already carries its variant.
        hints->AddComponent<game::HintManager>();
        achievements.clear();
        // Records the ids instead of unlocking anything. The lambda holds this fixture, so
        // TearDown has to clear the hook.
        game::Hooks().unlockAchievement = [this](const std::string& id) { achievements.push_back(id); };
    }
    void TearDown() override {
        game::Hooks().unlockAchievement = nullptr;
        MenusFixture::TearDown();
    }

    void SetGems(int n) { game::CurrencyInitializer::CurrencyManager()->gemsBalance.Set(n); }
    int Gems() { return game::CurrencyInitializer::CurrencyManager()->gemsBalance.Value(); }
    // Null when the window can't be made, so callers check before they use it.
    game::HintWindow* OpenHint() {
        auto* window = Open<game::HintWindow>("Hint");
        Settle();
        return window;
    }
    bool HintRuns() { return game::TutorialManager::Instance()->CurrentTutorial() == lesson; }

    // These point at objects in the scene that SetUp made; the fixture's fields don't own them.
    game::Level* level = nullptr;
    game::Trigger* counter = nullptr;
    game::Tutorial* lesson = nullptr;
    game::Hint* hint = nullptr;
    std::vector<std::string> achievements;
};

TEST_F(HintWindowTest, OneGemBreaksThenPaysForOneHintAndTheNoHintAchievementIsWithheld) {
    // Three gems leave room to see a double charge: two payments would leave 1, not 2.
    SetGems(3);
    auto* window = OpenHint();
    ASSERT_TRUE(window) << "the game's database makes the hint window";
    engine::GameObject* root = window->gameObject();
    EXPECT_TRUE(Shown(root, "Panel/Gem/IdleGem"));
    EXPECT_FALSE(Shown(root, "Panel/Gem/DestroyedGem"));

    Press(root, "Panel/UseGemButton");
    Frames(2);
    Press(root, "Panel/UseGemButton");  // a second tap while the gem breaks
    EXPECT_FALSE(Shown(root, "Panel/Gem/IdleGem"));
    EXPECT_TRUE(Shown(root, "Panel/Gem/DestroyedGem"));
    // Together with the 0.15 s step further down this brackets the moment of payment: still unpaid
    // after 0.65 s, paid by 0.8 s, give or take the two frames stepped before.
    Seconds(0.65f);
    EXPECT_EQ(Gems(), 3) << "nothing is taken while the gem breaks";
    EXPECT_FALSE(HintRuns());
    Seconds(0.15f);
    EXPECT_EQ(Gems(), 2) << "one gem for two taps";
    EXPECT_TRUE(HintRuns());
    Settle();
    EXPECT_EQ(Count("Hint"), 0u) << "the window closes once the hint runs";
    // Extra time in which a late second payment or a second start from the other tap would show
    // up.
    Seconds(1.0f);
    EXPECT_EQ(Gems(), 2);
    EXPECT_EQ(GateAt(lesson, 0)->started, 1) << "one hint";

    game::TutorialManager::Instance()->StopTutorial();
    level->CompleteLevel();
    // A hint was shown in this level, so finishing it must not unlock the achievement.
    EXPECT_EQ(std::count(achievements.begin(), achievements.end(), "Genius"), 0);
}

TEST_F(HintWindowTest, NothingIsSpentWhenNothingWouldShowOrThereAreNoGems) {
    // One row per reason to refuse. Both buttons are tried in each, and each must leave its
    // message and take nothing.
    struct Case {
        const char* what;
        int gems;
        bool hintDone;
        int counterValue;  // the only variant wants 0
        const char* gemMessage;
        const char* advertMessage;
    };
    const Case cases[] = {
        {"every hint completed", 3, true, 0, game::HintWindow::kNothingToShowKey, game::HintWindow::kNothingToShowKey},
        {"no variant fits", 3, false, 1, game::HintWindow::kNothingToShowKey, game::HintWindow::kNothingToShowKey},
        // The advert window opens over it and the line stays.
        {"no gems", 0, false, 0, game::HintWindow::kNoGemsKey, game::HintWindow::kNoGemsKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetGems(c.gems);
        // Written in every row, because the hint and the counter carry over from the row before.
        hint->SetCompleted(c.hintDone);
        // Change takes a difference, so the current value is subtracted to reach an exact one:
        // after the row with 1, the next row calls Change(-1) and is back at 0.
        counter->Change(c.counterValue - counter->Current());
        auto* window = OpenHint();
        ASSERT_TRUE(window);
        engine::GameObject* root = window->gameObject();

        Press(root, "Panel/UseGemButton");
        // Longer than the 0.8 s within which the paying case charges, so a delayed charge would be
        // caught here.
        Seconds(1.0f);
        EXPECT_EQ(Gems(), c.gems);
        EXPECT_FALSE(HintRuns());
        EXPECT_EQ(window->MessageKey(), c.gemMessage);
        EXPECT_TRUE(Shown(root, "Panel/Gem/IdleGem")) << "the gem stays whole";
        EXPECT_EQ(OpenIds(), std::vector<std::string>{"Hint"}) << "the window stays to say why";

        // The free way must refuse as well: an advert watched for a hint that can't show would be
        // wasted.
        Press(root, "Panel/WatchAdButton");
        EXPECT_EQ(window->MessageKey(), c.advertMessage);
        EXPECT_FALSE(level->IsHintShown());
        // Also closes the advert window that the row without gems opened, so the next opening
        // starts from an empty screen.
        manager->CloseAllSpawnedWindows();
        Settle();
    }
    // The same level has now refused a hint in each row, which makes it the counterpart of the
    // paid case, where the count is 0.
    level->CompleteLevel();
    EXPECT_EQ(std::count(achievements.begin(), achievements.end(), "Genius"), 1)
        << "a hint that never showed withholds nothing";
}

// The advert alternative with the desktop's sponsor breaks. The card is stood in for by a
// presenter the test answers, except where the card itself is looked at.
class WatchAdsTest : public HintWindowTest {
protected:
    // The base goes first, since it makes the level and the hint. The presenter is in place before
    // the manager exists, so no break can reach the card by accident.
    void SetUp() override {
        HintWindowTest::SetUp();
        game::AdvertService::Reset();
        game::DesktopAdvertService::SetPresenter(
            [this](const game::SponsorBreak& b, std::function<void(game::ShowResult)> done) {
                // Keeps a record of each break and holds on to its callback. A newer break
                // replaces a callback that was never answered.
                breaks.push_back(b);
                answer = std::move(done);
            });
        ads = game::WatchAdsManager::CreateInstance(false);
        timer = MakeTimer();
    }
    // The presenter lambda holds this fixture, so the card's own presenter is put back before the
    // fixture goes away.
    void TearDown() override {
        HintWindowTest::TearDown();
        game::AdvertService::Reset();
        game::DesktopAdvertService::SetPresenter(&game::SponsorBreakCard::Present);
    }

    // Starts Initialize as a task and gives it one frame before the rules arrive. The caller gets
    // a timer that already has its rules; a test about late rules builds its timer by hand
    // instead.
    game::WatchAdsTimer* MakeTimer() {
        auto* t = engine::GameObject::Create("WatchAdsTimer")->AddComponent<game::WatchAdsTimer>();
        engine::StartTask(t, t->Initialize());
        Frames(1);
        // Three free viewings, then five minutes between viewings, on every platform.
        t->SetRules(rules);
        return t;
    }
    /// The hint window, its advert button pressed: the watch-adverts window's button.
    game::WatchAdsButton* OpenWatchAds() {
        // Follows the player's path: hint window, its advert button, then the window that the
        // currency manager holds. Null comes back if either window is missing, so a test asserts
        // on the result.
        auto* hintWindow = OpenHint();
        if (!hintWindow) return nullptr;
        Press(hintWindow->gameObject(), "Panel/WatchAdButton");
        engine::GameObject* window = game::CurrencyInitializer::CurrencyManager()->WatchAdsWindowObject();
        if (!window) return nullptr;
        Frames(1);
        return window->GetComponentInChildren<game::WatchAdsButton>();
    }
    engine::GameObject* WatchAdsWindow() {
        return game::CurrencyInitializer::CurrencyManager()->WatchAdsWindowObject();
    }
    // Checks the button's state first, so a press that would be ignored fails here and not at some
    // later count. A failed ASSERT leaves only this helper, and the test runs on.
    void PressWatch(game::WatchAdsButton* button) {
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->GetComponent<engine::ui::Button>()->IsInteractable());
        button->GetComponent<engine::ui::Button>()->Press();
    }
    void Answer(game::ShowResult result) {
        ASSERT_TRUE(answer);
        // The field is emptied before the callback runs. A callback that starts another break can
        // then store a new one, and a second Answer without a new break fails the check above.
        std::exchange(answer, nullptr)(result);
        Frames(1);
    }
    // The default of -1 tells a count that was never stored from a stored 0.
    int StoredFree() { return engine::PlayerPrefs::GetInt("_freeWatchCount", -1); }

    // Two equal pairs of cool-down seconds and free viewings, then the rules' version, which
    // decides whether a stored count is filled up again.
    game::WatchAdsData rules{300, 3, 300, 3, 2};
    game::WatchAdsManager* ads = nullptr;
    game::WatchAdsTimer* timer = nullptr;
    std::vector<game::SponsorBreak> breaks;
    // The callback of the break now running, empty when none waits for an answer.
    std::function<void(game::ShowResult)> answer;
};

TEST_F(WatchAdsTest, EachFreeViewingIsUsedAtThePressAndOnlyAWatchedOneGivesTheHint) {
    // One gem, so that the check at the end can tell a free hint from a paid one.
    SetGems(1);
    game::WatchAdsButton* button = OpenWatchAds();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->FreeWatchCount(), 3) << "the rules' version is new: a fresh set";
    EXPECT_EQ(button->StatusKey(), std::string(game::WatchAdsButton::kOfferKey));

    const struct {
        game::ShowResult result;
        const char* status;
    } notWatched[] = {{game::ShowResult::Skipped, game::WatchAdsButton::kSkippedKey},
                      {game::ShowResult::Failed, game::WatchAdsButton::kFailedKey}};
    // Mirrors the stored count: the skipped break takes it from 3 to 2, the failed one to 1, and
    // the watched one after the loop to 0. The number of breaks so far is 3 - left.
    int left = 3;
    for (const auto& c : notWatched) {
        SCOPED_TRACE(game::ShowResultName(c.result));
        PressWatch(button);
        EXPECT_EQ(StoredFree(), --left);
        ASSERT_EQ(breaks.size(), size_t(3 - left));
        EXPECT_TRUE(breaks.back().rewarded);
        EXPECT_FALSE(button->GetComponent<engine::ui::Button>()->Interactable()) << "off while the break runs";
        Answer(c.result);
        EXPECT_EQ(button->StatusKey(), std::string(c.status));
        EXPECT_TRUE(WatchAdsWindow()) << "the window stays";
        EXPECT_FALSE(HintRuns());
        EXPECT_TRUE(button->GetComponent<engine::ui::Button>()->Interactable()) << "the next break is ready";
    }
    EXPECT_EQ(timer->CurrentValueSeconds(), 0) << "free viewings start no cool-down";

    PressWatch(button);
    EXPECT_EQ(StoredFree(), 0);
    Answer(game::ShowResult::Completed);
    EXPECT_TRUE(HintRuns()) << "watched to the end: the hint, for free";
    EXPECT_EQ(Gems(), 1);
    EXPECT_FALSE(WatchAdsWindow());
    Settle();
    EXPECT_EQ(Count("Hint"), 0u) << "the hint window closes on the same news";
    // A hint won by an advert withholds the achievement just as a paid one does.
    level->CompleteLevel();
    EXPECT_EQ(std::count(achievements.begin(), achievements.end(), "Genius"), 0);
}

TEST_F(WatchAdsTest, WithoutFreeViewingsTheCoolDownRationsThemAndOutlivesTheRun) {
    // The stored version equals that of the rules, so the stored 0 stands and the first press
    // already falls under the cool-down.
    engine::PlayerPrefs::SetInt("WatchAdsData_version", 2);
    engine::PlayerPrefs::SetInt("_freeWatchCount", 0);
    game::WatchAdsButton* button = OpenWatchAds();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->FreeWatchCount(), 0) << "the same version grants nothing again";

    PressWatch(button);
    EXPECT_EQ(timer->CurrentValueSeconds(), 300) << "the cool-down starts at the press";
    Answer(game::ShowResult::Skipped);
    Frames(1);
    auto* timerText = Child(WatchAdsWindow(), "Panel/WatchAdButton/TimerText")->GetComponent<engine::ui::Text>();
    auto* caption = static_cast<engine::RectTransform*>(Child(WatchAdsWindow(), "Panel/WatchAdButton/Label")->transform());
    EXPECT_EQ(timerText->GetText(), "5:00") << "a skipped break still starts the cool-down";
    // The caption sits 30 units up while the time is shown beneath it in the same button.
    EXPECT_EQ(caption->AnchoredPosition(), engine::Vector2(0.0f, 30.0f));

    // Pressed directly, without PressWatch, because the refusal is what matters here: no new
    // break, and a message to wait.
    button->GetComponent<engine::ui::Button>()->Press();
    EXPECT_EQ(breaks.size(), 1u) << "no press plays while the cool-down runs";
    EXPECT_EQ(button->StatusKey(), std::string(game::WatchAdsButton::kWaitKey));
    Seconds(5.0f);
    EXPECT_EQ(timerText->GetText(), "4:55");

    // The run ends; the next one waits what was left.
    const int left = timer->CurrentValueSeconds();
    // Destroying the timer stands for the end of the run and must store what is left. The old
    // pointer is dead from here until MakeTimer replaces it.
    engine::DestroyImmediate(timer->gameObject());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("WatchAdsTimerValue"), left);
    timer = MakeTimer();
    EXPECT_EQ(timer->CurrentValueSeconds(), left);

    // Whatever the version, a stored count out of range is the start count again; a newer
    // version refills, an older or equal one does not.
    const struct {
        // Read the first row as rules of version 3 over a stored version 2 with 0 left: newer, so
        // 3 again. In the third, version 1 is older and the stored 1 stays. The last two have
        // equal versions, but -4 and 1000 are out of range and become 3.
        int version, storedVersion, storedFree, expected;
    } cases[] = {{3, 2, 0, 3}, {2, 2, 0, 0}, {1, 2, 1, 1}, {2, 2, -4, 3}, {2, 2, 1000, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << ", stored free " << c.storedFree);
        // The order matters: close the old window, store the history, set the rules, then open, so
        // that the new button starts from this row's values. The cool-down may still run, as only
        // the counts are looked at.
        manager->CloseAllSpawnedWindows();
        Settle();
        engine::PlayerPrefs::SetInt("WatchAdsData_version", c.storedVersion);
        engine::PlayerPrefs::SetInt("_freeWatchCount", c.storedFree);
        timer->SetRules(game::WatchAdsData(300, 3, 300, 3, c.version));
        button = OpenWatchAds();
        ASSERT_TRUE(button);
        EXPECT_EQ(button->FreeWatchCount(), c.expected);
        // The corrected count is written back, not just shown.
        EXPECT_EQ(StoredFree(), c.expected);
    }
}

TEST_F(WatchAdsTest, RulesThatComeAfterTheWindowOpenedStillCount) {
    // Replaces the timer that already had its rules with one that has none yet. The timer field is
    // dead after this, so the test uses only the late one.
    engine::DestroyImmediate(timer->gameObject());
    auto* late = engine::GameObject::Create("WatchAdsTimer")->AddComponent<game::WatchAdsTimer>();
    engine::StartTask(late, late->Initialize());
    game::WatchAdsButton* button = OpenWatchAds();
    ASSERT_TRUE(button);
    // Without rules there is nothing to grant, so the count is 0 and not a guess.
    EXPECT_EQ(button->FreeWatchCount(), 0);
    // The window stays open while the rules arrive, so its button has to take up the new count by
    // itself and store it.
    late->SetRules(rules);
    Frames(1);
    EXPECT_EQ(button->FreeWatchCount(), 3);
    EXPECT_EQ(StoredFree(), 3);
}

TEST_F(WatchAdsTest, AnOutcomeThatNeverComesGivesNothingAndHoldsNothing) {
    game::WatchAdsButton* button = OpenWatchAds();
    PressWatch(button);
    EXPECT_TRUE(ads->AwaitingOutcome());
    // Half a second past the limit, with the callback still parked: the manager has to give up by
    // its own clock.
    Seconds(game::WatchAdsManager::kOutcomeTimeoutSeconds + 0.5f);
    EXPECT_FALSE(ads->AwaitingOutcome());
    EXPECT_EQ(button->StatusKey(), std::string(game::WatchAdsButton::kFailedKey));
    EXPECT_EQ(StoredFree(), 2) << "the viewing was used at the press";
    EXPECT_EQ(LogCount("no outcome after 30 s"), 1u);

    // The provider wakes up at last: too late to pay.
    Answer(game::ShowResult::Completed);
    EXPECT_FALSE(HintRuns());
    EXPECT_TRUE(WatchAdsWindow());
    EXPECT_FALSE(level->IsHintShown());
}

TEST_F(WatchAdsTest, NotReadyTheButtonIsOffUntilTheBreakIsReady) {
    // The mode governs breaks made ready from now on, so the one that was ready before has to be
    // shown once to get rid of it.
    game::DesktopAdvertService::SetDefaultMode(game::DesktopAdvertMode::NotReady);
    auto* service = dynamic_cast<game::DesktopAdvertService*>(game::AdvertService::Installed());
    ASSERT_TRUE(service);
    service->Show(ads->PlacementId());  // the ready one is used up
    game::WatchAdsButton* button = OpenWatchAds();
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->GetComponent<engine::ui::Button>()->Interactable());
    EXPECT_EQ(button->StatusKey(), std::string(game::WatchAdsButton::kNotReadyKey));

    game::DesktopAdvertService::SetDefaultMode(game::DesktopAdvertMode::Ready);
    // No frame is stepped between this and the checks, so the open button must follow the news at
    // once.
    ads->LoadAds();
    EXPECT_TRUE(button->GetComponent<engine::ui::Button>()->Interactable());
    EXPECT_EQ(button->StatusKey(), std::string(game::WatchAdsButton::kOfferKey));
}

TEST_F(WatchAdsTest, TheCardTellsTheCountrysAnimalAndCountsDown) {
    game::DesktopAdvertService::SetPresenter(&game::SponsorBreakCard::Present);
    struct Case {
        const char* country;
        const char* animal;
        bool unknown;
        bool backKey;  // given up with the back key instead of the close button
    };
    // The last row names a country that has no animal: the card falls back to the fennec fox and
    // logs it once.
    const Case cases[] = {{"europe", "Hedgehog", false, false},
                          {"asia", "Red panda", false, false},
                          {"atlantis", "Fennec fox", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country);
        // The counts below are per row, so lines from the row before must go.
        log.clear();
        engine::PlayerPrefs::SetString("_currentSelectedCountryID", c.country);
        // Called on the manager without any window open, so an empty list of windows afterwards
        // proves that the back key opened nothing behind the card.
        ads->ShowRewardedVideo();
        game::SponsorBreakCard* card = game::SponsorBreakCard::Live();
        ASSERT_TRUE(card);
        engine::GameObject* go = card->gameObject();
        EXPECT_EQ(Child(go, "Card/Animal")->GetComponent<engine::ui::Text>()->GetText(), c.animal);
        EXPECT_FALSE(Child(go, "Card/Fact")->GetComponent<engine::ui::Text>()->GetText().empty());
        EXPECT_EQ(LogCount("no animal for country"), c.unknown ? 1u : 0u);
        EXPECT_EQ(Child(go, "Card/Countdown/Seconds")->GetComponent<engine::ui::Text>()->GetText(), "15");
        Seconds(1.0f);
        EXPECT_EQ(Child(go, "Card/Countdown/Seconds")->GetComponent<engine::ui::Text>()->GetText(), "14");
        // A rewarded break can be closed at any time, at the price of the reward, so it offers the
        // close button and no skip button.
        EXPECT_TRUE(Shown(go, "Card/CloseButton"));
        EXPECT_FALSE(Shown(go, "Card/SkipButton"));
        if (c.backKey)
            game::UIMainController::Instance()->OnBackButtonClick();
        else
            Press(go, "Card/CloseButton");
        Frames(1);
        EXPECT_FALSE(game::SponsorBreakCard::Live());
        EXPECT_TRUE(OpenIds().empty()) << "the back key belongs to the break";
        EXPECT_EQ(LogCount("ADD SKIPPED"), 1u) << "closed early: given up";
    }

    // With no gems, a hint that runs can only have been paid for by the break.
    SetGems(0);
    game::WatchAdsButton* button = OpenWatchAds();
    PressWatch(button);
    // Just past the full length, so the card ends by itself and reports a completed break.
    Seconds(game::SponsorBreak::kRewardedSeconds + 0.1f);
    EXPECT_FALSE(game::SponsorBreakCard::Live());
    EXPECT_TRUE(HintRuns()) << "the full break pays the hint";
}

TEST_F(WatchAdsTest, TheBreakAfterALevelCanBeSkippedAfterFiveSecondsAndLeadsToTheMenu) {
    game::DesktopAdvertService::SetPresenter(&game::SponsorBreakCard::Present);
    std::vector<float> menuLoads;
    // Captures a local by reference, so the hook is cleared again on the last line of the test.
    game::Hooks().loadMenu = [&](float delay) { menuLoads.push_back(delay); };
    level->CompleteLevel();
    // 7.3 s is just short of the wait and the 0.2 s after it reach 7.5 s, which brackets the 7.4 s
    // from both sides.
    Seconds(7.3f);
    EXPECT_FALSE(game::SponsorBreakCard::Live()) << "the break waits 7.4 s";
    Seconds(0.2f);
    game::SponsorBreakCard* card = game::SponsorBreakCard::Live();
    ASSERT_TRUE(card);
    EXPECT_FALSE(card->Break().rewarded);
    engine::GameObject* go = card->gameObject();
    EXPECT_FALSE(Shown(go, "Card/CloseButton"));
    // Called on the card itself, as its button is still hidden; the time limit must hold there too
    // and not just in what is shown.
    card->Skip();
    game::UIMainController::Instance()->OnBackButtonClick();
    EXPECT_TRUE(game::SponsorBreakCard::Live()) << "not skippable yet, by button or back key";
    EXPECT_TRUE(OpenIds().empty()) << "the back key belongs to the break";
    Seconds(game::SponsorBreak::kSkippableAfterSeconds);
    ASSERT_TRUE(Shown(go, "Card/SkipButton"));
    EXPECT_TRUE(menuLoads.empty());
    Press(go, "Card/SkipButton");
    Frames(1);
    // Exactly one load, with no further delay: the refused attempts before must not have queued
    // another.
    EXPECT_EQ(menuLoads, std::vector<float>{0.0f});
    game::Hooks().loadMenu = nullptr;
}

}  // namespace
}  // namespace menus_test
