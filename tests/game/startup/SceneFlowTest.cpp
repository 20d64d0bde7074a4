/*
 * Drives the moves between menu and level in the started game: the tests ask UIMainController for
 * a move, run frames until a window or scene appears, then check open windows, stored preferences
 * and the gifts the fixture collected. A move opens the loading window over the old screen, loads
 * the scene, lets the percentage climb, opens the HUD or the menu, and then the loading window
 * leaves. A new move is refused until that window is gone, so the tests wait for it before a move
 * that must succeed. The last test replaces the level hooks to see who receives the back key.
 */
#include "tests/game/startup/StartupFixture.h"

#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/level/Level.h"
#include "game/startup/LoadingWindow.h"
#include "game/startup/UIMainController.h"

namespace startup_test {
namespace {

using engine::PlayerPrefs;
using game::UIMainController;

std::string ActiveScene() {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene ? scene->Name() : "";
}

// Counts spawned windows whatever their status, so a duplicate that is still closing would show
// up, which IsOpen could not tell.
size_t Instances(const std::string& id) {
    size_t n = 0;
    for (auto* w : StartupFixture::Windows()->SpawnedWindows()) n += w->WindowId() == id;
    return n;
}

class SceneFlowTest : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        ASSERT_GE(StartGame(), 0);
        Frames(60);  // the start cover is gone
        ui = UIMainController::Instance();
        ASSERT_NE(ui, nullptr);
    }
    UIMainController* ui = nullptr;
};

TEST_F(SceneFlowTest, LevelAndBackBehindTheLoadingWindow) {
    bool played = false;
    UIMainController::Level().play = [&played] { played = true; };

    ui->LoadLevel("FlowTestLevel");
    EXPECT_TRUE(ui->IsLoadingLevel());
    EXPECT_TRUE(IsOpen("Loading"));
    EXPECT_TRUE(IsOpen("MainMenu"));  // the loading window comes over the menu
    // Moves and the back key wait until this one is over.
    ui->LoadLevel("FlowTestLevel");
    ui->LoadMenu(0);
    PressBack();
    // The two extra moves added no second loading window, and the back key did not raise the exit
    // question.
    EXPECT_EQ(Instances("Loading"), 1u);
    EXPECT_FALSE(IsOpen("ExitGame"));

    // The load itself takes a few frames; the percentage climbs for 100 / 75 s.
    EXPECT_GE(RunUntil([] { return ActiveScene() == "FlowTestLevel"; }, 30), 0);
    EXPECT_FALSE(IsOpen("HUD"));
    const int toHud = RunUntil([] { return IsOpen("HUD"); }, 200);
    // The climb lasts 100 / 75 s, or 80 frames. Counting here starts once the scene is active,
    // when part of it may have passed, hence the lower bound of 70.
    EXPECT_GE(toHud, 70);
    EXPECT_TRUE(played);
    EXPECT_FALSE(ui->IsLoadingLevel());
    EXPECT_FALSE(IsOpen("MainMenu"));

    // The start gift comes once the loading window has animated out.
    EXPECT_FALSE(PlayerPrefs::HasKey("receivedStartFreeGems"));
    EXPECT_GE(RunUntil([] { return Windows()->GetWindowById("Loading") == nullptr; }, 90), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("receivedStartFreeGems"), 1);
    ASSERT_EQ(Gifts().size(), 1u);
    EXPECT_EQ(Gifts()[0].amount, 3);
    EXPECT_EQ(Gifts()[0].title, "You received gems!");

    // Back to the menu with a delay.
    ui->LoadMenu(1.5f);
    // 1.5 s is 90 frames: after 85 the HUD is still up without a loading window, and after 95 the
    // loading window has opened.
    Frames(85);
    EXPECT_FALSE(IsOpen("Loading"));
    EXPECT_TRUE(IsOpen("HUD"));
    Frames(10);
    EXPECT_TRUE(IsOpen("Loading"));
    EXPECT_GE(RunUntil([] { return IsOpen("MainMenu"); }, 200), 0);
    EXPECT_EQ(ActiveScene(), "EmptyScene");
    EXPECT_FALSE(IsOpen("HUD"));
    EXPECT_FALSE(ui->IsLoadingLevel());

    // A second level entry gives no second gift. (A move waits until the loading window is gone.)
    ui->LoadLevel("FlowTestLevel");
    // The menu is open but the loading window is still leaving, so this request was dropped and
    // not queued; it has to be made again below.
    EXPECT_FALSE(ui->IsLoadingLevel());
    ASSERT_GE(RunUntil([] { return Windows()->GetWindowById("Loading") == nullptr; }, 90), 0);
    ui->LoadLevel("FlowTestLevel");
    EXPECT_GE(RunUntil([] { return IsOpen("HUD"); }, 200), 0);
    // The first gift came when the loading window had gone, so the test runs past that moment
    // before counting gifts again.
    Frames(90);
    EXPECT_EQ(Gifts().size(), 1u);
}

TEST_F(SceneFlowTest, TheLevelStartsWithItsHudTakesTheBackKeyAndFinishesThroughTheFlow) {
    ui->LoadLevel("FlowTestLevel");
    ASSERT_GE(RunUntil([] { return IsOpen("HUD"); }, 200), 0);
    ASSERT_TRUE(game::Level::HasInstance());
    EXPECT_TRUE(game::Level::Started());
    ASSERT_GE(RunUntil([] { return Windows()->GetWindowById("Loading") == nullptr; }, 90), 0);

    // With no window left, the back key reaches the level, which offers the game options.
    CloseAllWindows();
    PressBack();
    EXPECT_TRUE(IsOpen("GameOptions"));

    CloseAllWindows();
    game::Level::Instance()->FinishLevel(1.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("FlowTestLevel"), 1);
    // The finish is stored under the scene's name at once, but 50 frames (about 0.83 s) later the
    // way back has still not begun.
    Frames(50);
    EXPECT_FALSE(IsOpen("Loading"));
    EXPECT_GE(RunUntil([] { return IsOpen("MainMenu"); }, 300), 0);
    EXPECT_EQ(ActiveScene(), "EmptyScene");
    EXPECT_FALSE(game::Level::HasInstance());
}

TEST_F(SceneFlowTest, LeavingALevelIsRemembered) {
    // An earlier finish no longer counts once another level starts: only its own finish does.
    PlayerPrefs::SetInt("lastLevelIsCompleted", 1);
    ui->LoadLevel("FlowTestLevel");
    // No frame has run since LoadLevel, so the flag is reset when the move is requested and not
    // when the scene arrives.
    EXPECT_EQ(PlayerPrefs::GetInt("lastLevelIsCompleted"), 0);
    ASSERT_GE(RunUntil([] { return IsOpen("HUD"); }, 200), 0);
    ASSERT_GE(RunUntil([] { return Windows()->GetWindowById("Loading") == nullptr; }, 90), 0);
    ui->OnExitFromLevel();
    // The exit is recorded within the call itself, before the menu is loaded.
    EXPECT_EQ(PlayerPrefs::GetInt("cameFromLevel"), 1);
    EXPECT_GE(RunUntil([] { return IsOpen("MainMenu"); }, 300), 0);
    EXPECT_EQ(ActiveScene(), "EmptyScene");
}

TEST_F(SceneFlowTest, ALevelThatDoesNotLoadReturnsToTheMenuWithAMessage) {
    ui->LoadLevel("FlowBrokenLevel");
    EXPECT_GE(RunUntil([] { return IsOpen("GameMessage"); }, 30), 0);
    EXPECT_FALSE(ui->IsLoadingLevel());
    // The failed load leaves the scene that was active before it in place, with the menu still
    // open under the message.
    EXPECT_EQ(ActiveScene(), "Start");
    EXPECT_TRUE(IsOpen("MainMenu"));
    EXPECT_GE(RunUntil([] { return Windows()->GetWindowById("Loading") == nullptr; }, 90), 0);
    engine::GameObject* label = engine::GameObject::Find("UI/Windows/GameMessage/Panel/MessageText");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<engine::ui::Text>()->ShownText(),
              "This level could not be opened. Please try again.");
    EXPECT_FALSE(PlayerPrefs::HasKey("receivedStartFreeGems"));
    EXPECT_TRUE(Gifts().empty());

    // The flow is free again.
    CloseAllWindows();
    ui->LoadLevel("FlowTestLevel");
    EXPECT_GE(RunUntil([] { return IsOpen("HUD"); }, 200), 0);
}

TEST_F(SceneFlowTest, BackKeyRoutes) {
    // Rows list who could take the press, and `opens` names the window expected to appear. Null
    // means that neither the exit question nor the game options may open.
    struct Case {
        const char* name;
        bool tutorial;
        bool windows;  // MainMenu with Settings above it
        bool level;
        const char* opens;  // the window that must open, or null
        bool cutScene = false;  // a cut-scene runs
    } cases[] = {
        {"a running tutorial opens the game options over everything", true, true, true, "GameOptions"},
        {"else the newest window handles it", false, true, true, nullptr},
        {"with no window, the level", false, false, true, nullptr},
        {"with nothing at all, the exit question", false, false, false, "ExitGame"},
        {"a cut-scene over the level alone is skipped, before the tutorial's options", true, false, true, nullptr,
         true},
        {"a window over the cut-scene still takes the press", false, true, true, nullptr, true},
    };
    for (const Case& c : cases) {
        CloseAllWindows();
        int levelBacks = 0, skips = 0;
        // Returning true tells the controller that a cut-scene took the press. Calls are counted
        // only when one is running, because the hook may also be asked when there is nothing to
        // skip.
        UIMainController::Level().skipCinematic = [&c, &skips] {
            if (c.cutScene) ++skips;
            return c.cutScene;
        };
        UIMainController::Level().tutorialActive = [&c] { return c.tutorial; };
        UIMainController::Level().levelExists = [&c] { return c.level; };
        UIMainController::Level().onBackButtonClick = [&levelBacks] { ++levelBacks; };
        if (c.windows) {
            Windows()->OpenImmediate("MainMenu");
            Windows()->OpenImmediate("Settings");
            Frames(40);
        }
        PressBack();
        if (c.opens) EXPECT_TRUE(IsOpen(c.opens)) << c.name;
        // The newest window, Settings, closes and MainMenu beneath it stays. With a tutorial the
        // options open instead, so that row is left out here.
        if (c.windows && !c.tutorial) {
            EXPECT_FALSE(IsOpen("Settings")) << c.name;
            EXPECT_TRUE(IsOpen("MainMenu")) << c.name;
        }
        // An open window takes the press before the cut-scene does, so the last row expects no
        // skip.
        const bool skipped = c.cutScene && !c.windows;
        EXPECT_EQ(skips, skipped ? 1 : 0) << c.name;
        // The level gets the press only with no window and no skip: the third row gives 1, the
        // fifth gives 0 because its cut-scene was skipped.
        EXPECT_EQ(levelBacks, !c.windows && c.level && !skipped ? 1 : 0) << c.name;
        if (!c.opens) EXPECT_FALSE(IsOpen("ExitGame") || IsOpen("GameOptions")) << c.name;
    }
    // The hook refers to `skips` and `c` from the finished loop, so it is cleared here.
    UIMainController::Level().skipCinematic = nullptr;
}

}  // namespace
}  // namespace startup_test
