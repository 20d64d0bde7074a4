// The sliding-tiles test level loaded from its scene file and played by an action script:
// designer wiring opens the puzzle, restarts it and hands out the reward.
#include "PuzzleFixture.h"

#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "game/puzzles/common/RendererWrap.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "engine/script/ActionScript.h"
#include "engine/script/ScriptHooks.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UITypes.h"
#include "game/audio/AudioTypes.h"
#include "game/puzzles/fifteen/Fifteen8Puzzle.h"

using namespace engine;

// Loads whole scenes by name, so the render, UI and audio types are registered and both content
// roots added before a test asks for one. The two script hooks turn object paths into screen
// points for the action scripts.
class PuzzleLevelTest : public PuzzleFixture {
protected:
    void SetUp() override {
        PuzzleFixture::SetUp();
        render::RegisterTypes();
        ui::RegisterTypes();
        game::audio::RegisterTypes();  // the puzzle's buttons click through the sound manager
        AssetDatabase::Get().AddRoot(BQ_TEST_CONTENT_DIR);
        AssetDatabase::Get().AddRoot(BQ_CONTENT_ROOT);
        // UI elements need no camera here: the x and y of the world position are used directly as
        // the screen point. An unknown path gives nullopt and a reason in whyNot.
        script::Hooks().uiScreenPoint = [](const std::string& path, std::string& whyNot) -> std::optional<Vector2> {
            auto* go = GameObject::Find(path);
            if (!go) {
                whyNot = "no element at " + path;
                return std::nullopt;
            }
            const Vector3 p = go->transform()->Position();
            return Vector2(p.x, p.y);
        };
        // Objects in the world are projected through the main camera, so this one can fail in two
        // ways. whyNot names the missing object first and blames the camera when the object was
        // found.
        script::Hooks().objectScreenPoint = [](const std::string& path, std::string& whyNot) -> std::optional<Vector2> {
            auto* go = GameObject::Find(path);
            auto* cam = Camera::main();
            if (!go || !cam) {
                whyNot = go ? "no camera" : "no object at " + path;
                return std::nullopt;
            }
            Vector3 p = cam->WorldToScreenPoint(go->transform()->Position());
            return Vector2(p.x, p.y);
        };
    }
    void TearDown() override {
        // The hooks are shared by the whole process, so both lambdas are dropped here and do not
        // reach the next test.
        script::Hooks() = {};
        AssetDatabase::Get().RemoveRoot(BQ_TEST_CONTENT_DIR);
        AssetDatabase::Get().RemoveRoot(BQ_CONTENT_ROOT);
        AssetDatabase::Get().Clear();
        PuzzleFixture::TearDown();
    }
};

namespace {
// Runs an action script against the level for at most 60 * 20 = 1200 frames of 1/60 s, that is 20
// seconds of game time. The cap keeps a stuck script from hanging the test: the loop ends, the
// status is not Passed, and the caller's assertion reports it along with the failure text.
script::ScriptRunner::Status Play(game::Level* level, const char* script, std::string& failure) {
    script::ScriptRunner runner(script::LoadScriptFile(script));
    runner.Start();
    for (int frame = 0; frame < 60 * 20 && !runner.Finished(); ++frame) {
        Runtime::Get().Tick(1.0f / 60.0f);
        // Read after the tick, so that a back press made by the script during this frame reaches
        // the level in the same frame.
        if (Input::BackPressed()) level->OnBackButtonClick();
    }
    failure = runner.Failure();
    return runner.status();
}
}  // namespace

TEST_F(PuzzleLevelTest, BlocksPlayedByDragsWithAnInterruption) {
    std::string error;
    ASSERT_TRUE(SceneManager::LoadScene("Fifteen8TestLevel", &error)) << error;
    auto* level = game::Level::Instance();
    ASSERT_NE(level, nullptr);
    level->Play();
    ASSERT_EQ(Play(level, BQ_SCRIPT_DIR "/fifteen8-blocks.txt", error), script::ScriptRunner::Status::Passed) << error;
    // The lookup has to find the copy although it is inactive by now; the next lines tell "not
    // copied" apart from "copied and hidden".
    auto* live = GameObject::Find("PuzzlesCanvas/Fifteen8Puzzle");
    ASSERT_NE(live, nullptr) << "copied under the controller";
    EXPECT_FALSE(live->ActiveSelf()) << "hidden at once on completion";
    EXPECT_FALSE(level->IsFocused());
}

TEST_F(PuzzleLevelTest, RingPlayedByTapsWithAnInterruption) {
    std::string error;
    ASSERT_TRUE(SceneManager::LoadScene("FifteenTestLevel", &error)) << error;
    auto* level = game::Level::Instance();
    ASSERT_NE(level, nullptr);
    level->Play();
    // Tiles and cells show their colours through property blocks on the shared material.
    auto* tile1 = GameObject::Find("Ring/Field/Cell0/Tile1")->GetComponent<Renderer>();
    auto* tile2 = GameObject::Find("Ring/Field/Cell1/Tile2")->GetComponent<Renderer>();
    // Tile 1 should read 192/255, about 0.753, in red and 80/255, about 0.314, in green. The
    // tolerance of 0.001 is smaller than one 8-bit step (about 0.0039), so a neighbouring colour
    // value would fail.
    const Color c1 = tile1->PropertyBlock().GetColor(Puzzles::Common::Constants::kMaterialColorPropName);
    EXPECT_NEAR(c1.r, 0xc0 / 255.0f, 1e-3f);
    EXPECT_NEAR(c1.g, 0x50 / 255.0f, 1e-3f);
    // Both tiles must still point at the same material; a tile that got its colour from a material
    // copy of its own would fail here.
    EXPECT_EQ(tile1->sharedMaterial(), tile2->sharedMaterial());
    script::ScriptRunner runner(script::LoadScriptFile(BQ_SCRIPT_DIR "/fifteen-ring.txt"));
    runner.Start();
    // Same cap and same order as in Play, but each step goes through the fixture's Frame() instead
    // of a direct tick.
    for (int frame = 0; frame < 60 * 20 && !runner.Finished(); ++frame) {
        Frame();
        if (Input::BackPressed()) level->OnBackButtonClick();
    }
    ASSERT_EQ(runner.status(), script::ScriptRunner::Status::Passed) << runner.Failure();
}

TEST_F(PuzzleLevelTest, OverlayFadesInOverHalfASecondAndIsCopiedOnce) {
    std::string error;
    ASSERT_TRUE(SceneManager::LoadScene("Fifteen8TestLevel", &error)) << error;
    auto* level = game::Level::Instance();
    level->Play();
    auto* controller = Puzzles::Common::PuzzlesController::Instance();
    auto* background = GameObject::Find("PuzzlesCanvas")->GetComponent<ui::RawImage>();
    auto* activator = GameObject::Find("BlocksActivator")->GetComponent<Puzzles::Common::PuzzleActivator>();
    ASSERT_TRUE(controller && background && activator);
    EXPECT_FALSE(background->Enabled());

    // Alpha is read before any frame has run, so the fade must start from 0 while the background
    // is already enabled.
    level->StartPuzzle(activator);
    auto* live = controller->ActivePuzzle();
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->transform()->Parent(), controller->transform());
    EXPECT_TRUE(background->Enabled());
    EXPECT_FLOAT_EQ(controller->GroupAlpha(), 0.0f);
    Seconds(0.25f);
    EXPECT_GT(controller->GroupAlpha(), 0.0f);
    // 0.25 + 0.3 = 0.55 s have now passed, just beyond the half second, so alpha must have reached
    // exactly 1.
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(controller->GroupAlpha(), 1.0f);

    level->StopActivePuzzle();
    EXPECT_FLOAT_EQ(controller->GroupAlpha(), 0.0f) << "hidden at once, no fade-out";
    EXPECT_FALSE(background->Enabled());
    EXPECT_FALSE(live->gameObject()->ActiveSelf());
    // The second start comes after a stop that left the copy inactive. Getting the same pointer
    // back and a cache count of 1 shows that no second copy was made.
    level->StartPuzzle(activator);
    EXPECT_EQ(controller->ActivePuzzle(), live) << "the copy is reused";
    EXPECT_EQ(controller->CachedCount(), 1u);
}
