// A test level from its scene file, played by an action script the way a tester would: taps
// through the camera, an orbit swipe and a pinch, the back key, and completion.
#include "LevelFixture.h"

#include "engine/render/RenderTypes.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "engine/script/ScriptConditions.h"
#include "engine/script/ScriptHooks.h"
#include "engine/script/ScriptRunner.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/UITypes.h"
#include "game/level/ZoomOrbitCamera.h"

using namespace engine;
using namespace game;

// Adds what a scripted run needs on top of the level world: a content root, a way to find objects
// on screen and a condition on stored preferences.
class WalkthroughTest : public LevelFixture {
protected:
    void SetUp() override {
        // Goes first, because it resets the engine that the rest is added to.
        LevelFixture::SetUp();
        render::RegisterTypes();
        AssetDatabase::Get().AddRoot(BQ_TEST_CONTENT_DIR);
        // Lets the script aim at an object by its path instead of fixed pixels. When the object or
        // the main camera is absent it returns nothing and puts the reason in whyNot.
        script::Hooks().objectScreenPoint = [](const std::string& path,
                                               std::string& whyNot) -> std::optional<Vector2> {
            auto* go = GameObject::Find(path);
            auto* cam = Camera::main();
            if (!go || !cam) {
                whyNot = go ? "no camera" : "no object at " + path;
                return std::nullopt;
            }
            Vector3 p = cam->WorldToScreenPoint(go->transform()->Position());
            return Vector2(p.x, p.y);
        };
        // Takes a key and the expected text. With fewer than two arguments the result is returned
        // as constructed.
        script::ScriptConditions::Register("pref", [](const std::vector<std::string>& args) {
            script::ConditionResult r;
            if (args.size() < 2) return r;
            std::string value = PlayerPrefs::GetString(args[0]);
            // An empty string under an existing key is read again as a number, so a completion
            // flag of 1 can be compared with "1".
            if (value.empty() && PlayerPrefs::HasKey(args[0]))
                value = std::to_string(PlayerPrefs::GetInt(args[0]));
            r.met = value == args[1];
            r.actual = value;
            return r;
        });
    }
    // Undoes this class's additions first and leaves the engine to the base class, the reverse of
    // SetUp.
    void TearDown() override {
        script::Hooks() = {};
        script::ScriptConditions::ResetToBuiltIns();
        AssetDatabase::Get().RemoveRoot(BQ_TEST_CONTENT_DIR);
        AssetDatabase::Get().Clear();
        LevelFixture::TearDown();
    }
};

TEST_F(WalkthroughTest, TapFocusBackOrbitZoomAndComplete) {
    std::string error;
    ASSERT_TRUE(SceneManager::LoadScene("LevelWalkthrough", &error)) << error;
    auto* level = Level::Instance();
    ASSERT_NE(level, nullptr);
    level->Play();

    auto* rig = GameObject::Find("Level/IslandCamera")->GetComponent<OrbitalCamera>();
    // Each range starts inverted, so the first frame replaces both ends.
    float lowest = 1e9f, highest = -1e9f, fovLow = 1e9f, fovHigh = -1e9f;
    script::ScriptRunner runner(script::LoadScriptFile(BQ_SCRIPT_DIR "/level-walkthrough.txt"));
    runner.Start();
    // At most 1800 frames, or 30 s of game time, so a script that never finishes ends the loop and
    // fails the status check.
    for (int frame = 0; frame < 60 * 30 && !runner.Finished(); ++frame) {
        Frame();
        // The scene controller's part: the device back key goes to the level.
        if (Input::BackPressed()) level->OnBackButtonClick();
        // Sampled every frame, since the final values alone would hide a limit overrun in the
        // middle of a gesture.
        lowest = std::min(lowest, rig->HorizontalAxis().Value);
        highest = std::max(highest, rig->HorizontalAxis().Value);
        fovLow = std::min(fovLow, rig->FieldOfView());
        fovHigh = std::max(fovHigh, rig->FieldOfView());
    }
    ASSERT_EQ(runner.status(), script::ScriptRunner::Status::Passed) << runner.Failure();

    EXPECT_FLOAT_EQ(highest, 60.0f) << "the long swipe runs the orbit into its limit and no further";
    EXPECT_GE(lowest, -60.0f);
    EXPECT_GE(rig->VerticalAxis().Value, 10.0f);
    EXPECT_LE(rig->VerticalAxis().Value, 50.0f);
    EXPECT_GT(InputManager::Instance()->ZoomValue(), 0.0f);
    // The view starts no wider than 60 degrees and zooming may narrow it to 40 at the least.
    EXPECT_LT(fovLow, 60.0f) << "zooming in narrows the view";
    EXPECT_GE(fovLow, 40.0f);
    EXPECT_LE(fovHigh, 60.0f);
    EXPECT_TRUE(level->IsCompleted());
}
