// The sliding-tiles test level loaded from its scene file and played by an action script:
// designer wiring opens the puzzle, restarts it and hands out the reward.
#include "PuzzleFixture.h"

#include "engine/render/RenderTypes.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "engine/script/ActionScript.h"
#include "engine/script/ScriptHooks.h"
#include "engine/script/ScriptRunner.h"

using namespace engine;

class PuzzleLevelTest : public PuzzleFixture {
protected:
    void SetUp() override {
        PuzzleFixture::SetUp();
        render::RegisterTypes();
        AssetDatabase::Get().AddRoot(BQ_TEST_CONTENT_DIR);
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
        script::Hooks() = {};
        AssetDatabase::Get().RemoveRoot(BQ_TEST_CONTENT_DIR);
        AssetDatabase::Get().Clear();
        PuzzleFixture::TearDown();
    }
};

TEST_F(PuzzleLevelTest, RingPlayedByTapsWithAnInterruption) {
    std::string error;
    ASSERT_TRUE(SceneManager::LoadScene("FifteenTestLevel", &error)) << error;
    auto* level = game::Level::Instance();
    ASSERT_NE(level, nullptr);
    level->Play();
    script::ScriptRunner runner(script::LoadScriptFile(BQ_SCRIPT_DIR "/fifteen-ring.txt"));
    runner.Start();
    for (int frame = 0; frame < 60 * 20 && !runner.Finished(); ++frame) {
        Frame();
        if (Input::BackPressed()) level->OnBackButtonClick();
    }
    ASSERT_EQ(runner.status(), script::ScriptRunner::Status::Passed) << runner.Failure();
}
