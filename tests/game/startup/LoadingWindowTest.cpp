/*
 * Checks the loading window in two ways: the label text through a plain function call, and a live
 * window opened in the started game and advanced frame by frame. The set-up clears the screen,
 * opens the window and notes the first cloud's position before another frame runs, so later
 * positions can be measured against it. One test feeds the window a deliberately slow load and
 * watches the shown percentage, the other follows the clouds in and out.
 */
#include "tests/game/startup/StartupFixture.h"

#include "engine/core/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/startup/LoadingWindow.h"

namespace startup_test {
namespace {

using game::LoadingWindow;
using WindowsSystem::Core::Status;

TEST(LoadingWindowFormat, WholePercentAfterTheTitle) {
    // 12.4 rounds down to 12 and 37.5 rounds up to 38; 99.6 already reads 100 although the value
    // has not reached the end.
    struct Case {
        float percent;
        const char* shown;
    } cases[] = {{0.0f, "Loading 0%"},
                 {12.4f, "Loading 12%"},
                 {37.5f, "Loading 38%"},
                 {99.6f, "Loading 100%"},
                 {100.0f, "Loading 100%"}};
    for (const Case& c : cases)
        EXPECT_EQ(LoadingWindow::FormatProgress("Loading", c.percent), c.shown) << c.percent;
}

class LoadingWindowTest : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        ASSERT_GE(StartGame(), 0);
        Frames(60);
        CloseAllWindows();
        window = dynamic_cast<LoadingWindow*>(Windows()->OpenImmediate(
            "Loading", std::make_shared<WindowsSystem::Core::IncomingData>(
                           nullptr, nullptr, [this](WindowsSystem::Core::IWindowView*) { animPlayed = true; },
                           nullptr)));
        ASSERT_NE(window, nullptr);
        for (engine::Transform* c :
             engine::GameObject::Find("UI/Windows/Loading/Clouds")->transform()->Children())
            clouds.push_back(c);
        ASSERT_FALSE(clouds.empty());
        start = clouds[0]->LocalPosition();
    }
    LoadingWindow* window = nullptr;
    std::vector<engine::Transform*> clouds;
    engine::Vector3 start{};
    bool animPlayed = false;
};

TEST_F(LoadingWindowTest, PercentFollowsTheLoadNeverAheadAtMost75PointsPerSecond) {
    engine::SceneManager::SetObjectsPerFrame(1);  // a load that reports progress over several frames
    auto op = engine::SceneManager::LoadSceneAsync("FlowTestLevel");
    window->StartReadProgress(op);
    float last = 0.0f;
    int frames = 0;
    while (window->CurrentShowPercent() < 100.0f && frames++ < 300) {
        Frames(1);
        const float shown = window->CurrentShowPercent();
        EXPECT_LE(shown, op->Progress() * 100.0f + 1e-3f) << "frame " << frames;
        // 75 points per second at 60 frames per second is 1.25 points a frame.
        EXPECT_LE(shown - last, 75.0f / 60.0f + 1e-3f) << "frame " << frames;
        last = shown;
    }
    EXPECT_TRUE(op->IsDone());
    // 100 / 1.25 gives 80 frames at the least; the upper bound leaves ten for the load to get
    // going.
    EXPECT_GE(frames, 80);  // 100 points at 75 per second
    EXPECT_LE(frames, 90);
    auto* label =
        engine::GameObject::Find("UI/Windows/Loading/LoadingLabel")->GetComponent<engine::ui::Text>();
    EXPECT_EQ(label->ShownText(), "Loading 100%");
}

TEST_F(LoadingWindowTest, CloudsComeInAndGoOutAroundTheWindowsLife) {
    Frames(58);
    EXPECT_FALSE(animPlayed);
    // The callback must come between frame 59 and frame 61, about a second after opening.
    Frames(3);
    EXPECT_TRUE(animPlayed);
    const engine::Vector3 rest = clouds[0]->LocalPosition();
    EXPECT_NEAR(glm::length(start - rest * 6.0f), 0.0f, 1.0f);  // they came from six times as far
    EXPECT_GT(glm::length(rest), 100.0f);

    PressBack();  // nothing while loading
    EXPECT_EQ(window->Status(), Status::Opened);

    Windows()->CloseWindow("Loading");
    Frames(30);
    ASSERT_NE(Windows()->GetWindowById("Loading"), nullptr);
    EXPECT_NE(window->Status(), Status::Closed);
    EXPECT_TRUE(Windows()->IsOpenedInList("Loading"));  // still there while the clouds leave
    EXPECT_GT(glm::length(clouds[0]->LocalPosition()), glm::length(rest) * 2.0f);
    // With the 30 frames already run, leaving takes 55 to 75 frames; a timeout returns -1 and
    // fails too.
    EXPECT_GE(RunUntil([] { return Windows()->GetWindowById("Loading") == nullptr; }, 45), 25);
}

}  // namespace
}  // namespace startup_test
