// The hint window over a level with hints: one gem pays for one hint after the gem breaks, the
// advert gives one for free, and nothing is taken when there is nothing to show.
#include "tests/game/menus/MenusFixture.h"

#include "engine/meta/Reflect.h"
#include "game/economy/CurrencyInitializer.h"
#include "game/inventory/HintManager.h"
#include "game/level/Level.h"
#include "game/level/LevelHooks.h"
#include "game/level/Trigger.h"
#include "game/level/TutorialManager.h"
#include "game/menus/HintWindow.h"
#include "tests/game/level/GateStep.h"

namespace menus_test {
namespace {

class HintWindowTest : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        game::HintManager::InstallHooks();
        auto* go = engine::GameObject::Create("Level");
        level = go->AddComponent<game::Level>();
        const auto* info = engine::meta::Registry::Get().FindClass("Level");
        *static_cast<std::string*>(info->FindField("_ID")->access(level)) = "Level5";
        counter = engine::GameObject::Create("Counter")->AddComponent<game::Trigger>();
        auto* hints = engine::GameObject::Create("Hints");
        lesson = MakeGateTutorial("OpenTheShed");
        auto* hintObject = engine::GameObject::Create("Hint1", hints->transform());
        hint = hintObject->AddComponent<game::Hint>();
        game::Hint::HintVariant variant;
        variant.HintObject.Reset(lesson);
        variant.TriggerConditions.push_back({});
        variant.TriggerConditions.back().Trigger.Reset(counter);
        hint->HintVariants.push_back(variant);
        hints->AddComponent<game::HintManager>();
        achievements.clear();
        game::Hooks().unlockAchievement = [this](const std::string& id) { achievements.push_back(id); };
    }
    void TearDown() override {
        game::Hooks().unlockAchievement = nullptr;
        MenusFixture::TearDown();
    }

    void SetGems(int n) { game::CurrencyInitializer::CurrencyManager()->gemsBalance.Set(n); }
    int Gems() { return game::CurrencyInitializer::CurrencyManager()->gemsBalance.Value(); }
    game::HintWindow* OpenHint() {
        auto* window = Open<game::HintWindow>("Hint");
        Settle();
        return window;
    }
    bool HintRuns() { return game::TutorialManager::Instance()->CurrentTutorial() == lesson; }

    game::Level* level = nullptr;
    game::Trigger* counter = nullptr;
    game::Tutorial* lesson = nullptr;
    game::Hint* hint = nullptr;
    std::vector<std::string> achievements;
};

TEST_F(HintWindowTest, OneGemBreaksThenPaysForOneHintAndTheNoHintAchievementIsWithheld) {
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
    Seconds(0.65f);
    EXPECT_EQ(Gems(), 3) << "nothing is taken while the gem breaks";
    EXPECT_FALSE(HintRuns());
    Seconds(0.15f);
    EXPECT_EQ(Gems(), 2) << "one gem for two taps";
    EXPECT_TRUE(HintRuns());
    Settle();
    EXPECT_EQ(Count("Hint"), 0u) << "the window closes once the hint runs";
    Seconds(1.0f);
    EXPECT_EQ(Gems(), 2);
    EXPECT_EQ(GateAt(lesson, 0)->started, 1) << "one hint";

    game::TutorialManager::Instance()->StopTutorial();
    level->CompleteLevel();
    EXPECT_EQ(std::count(achievements.begin(), achievements.end(), "Genius"), 0);
}

TEST_F(HintWindowTest, NothingIsSpentWhenNothingWouldShowOrThereAreNoGems) {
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
        // The test's gems manager has no advert window to offer.
        {"no gems", 0, false, 0, game::HintWindow::kNoGemsKey, game::HintWindow::kAdsNotAvailableKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetGems(c.gems);
        hint->SetCompleted(c.hintDone);
        counter->Change(c.counterValue - counter->Current());
        auto* window = OpenHint();
        ASSERT_TRUE(window);
        engine::GameObject* root = window->gameObject();

        Press(root, "Panel/UseGemButton");
        Seconds(1.0f);
        EXPECT_EQ(Gems(), c.gems);
        EXPECT_FALSE(HintRuns());
        EXPECT_EQ(window->MessageKey(), c.gemMessage);
        EXPECT_TRUE(Shown(root, "Panel/Gem/IdleGem")) << "the gem stays whole";
        EXPECT_EQ(OpenIds(), std::vector<std::string>{"Hint"}) << "the window stays to say why";

        Press(root, "Panel/WatchAdButton");
        EXPECT_EQ(window->MessageKey(), c.advertMessage);
        EXPECT_FALSE(level->IsHintShown());
        manager->CloseAllSpawnedWindows();
        Settle();
    }
    level->CompleteLevel();
    EXPECT_EQ(std::count(achievements.begin(), achievements.end(), "Genius"), 1)
        << "a hint that never showed withholds nothing";
}

TEST_F(HintWindowTest, AWatchedAdvertShowsTheHintForFreeAndClosesTheWindow) {
    SetGems(1);
    auto* window = OpenHint();
    ASSERT_TRUE(window);
    Press(window->gameObject(), "Panel/SettingsButton");
    EXPECT_EQ(Count("GameOptions"), 1u);
    manager->CloseWindow("GameOptions");
    Settle();

    game::Adverts().OnAdsFinished.Invoke();
    EXPECT_TRUE(HintRuns());
    EXPECT_EQ(Gems(), 1);
    Settle();
    EXPECT_EQ(Count("Hint"), 0u);
    game::TutorialManager::Instance()->StopTutorial();
    game::Adverts().OnAdsFinished.Invoke();
    EXPECT_FALSE(HintRuns()) << "a closed window hears no more adverts";
}

}  // namespace
}  // namespace menus_test
