// The designer-facing names: a settings asset file and a scene wiring a timer to an object.
#include "UtilsFixture.h"

#include "engine/core/Scene.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/RegisterTypes.h"
#include "engine/scene/SceneManager.h"
#include "game/core/CoreTypes.h"
#include "game/core/GameController.h"
#include "game/core/GameSettings.h"
#include "game/utils/Timer.h"
#include "game/utils/UtilsTypes.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace engine;

namespace {
// The stream is a temporary that closes at the end of the statement, so the text is on disk before
// the caller loads it.
void Write(const fs::path& file, const char* text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}
}  // namespace

class ContentTest : public UtilsFixture {
protected:
    // The process id in the name keeps test runs going on at the same time out of each other's
    // files.
    fs::path root = fs::temp_directory_path() / ("bq-utils-content-" + std::to_string(::getpid()));
    void SetUp() override {
        UtilsFixture::SetUp();
        scene::RegisterTypes();
        game::core::RegisterTypes();
        game::utils::RegisterTypes();
        AssetDatabase::Get().AddRoot(root.string());
    }
    void TearDown() override {
        // The root is withdrawn and the cached assets dropped before the folder is deleted, so the
        // database does not go on pointing at files that are gone.
        AssetDatabase::Get().RemoveRoot(root.string());
        AssetDatabase::Get().Clear();
        fs::remove_all(root);
        UtilsFixture::TearDown();
    }
};

TEST_F(ContentTest, SettingsAssetReadsItsFields) {
    Write(root / "settings/game.json", R"({ "type": "GameSettings", "_cheatModeEnabled": true, "_version": 12,
        "_clearProgressOnChangeVersion": true, "_environment": "Production" })");
    // The asset is named by its path under the root, without the extension.
    auto settings = AssetDatabase::Get().Load<game::GameSettings>("settings/game");
    ASSERT_TRUE(settings);
    EXPECT_TRUE(settings->CheatModeEnabled());
    // The file leaves this field out, so the value is the default.
    EXPECT_FALSE(settings->SkipTutorial());
    EXPECT_EQ(settings->Version(), 12);
    EXPECT_TRUE(settings->ClearProgressOnChangeVersion());
    EXPECT_EQ(settings->Environment(), game::Environment::Production);
}

TEST_F(ContentTest, SceneTimerAndKeptController) {
    Write(root / "scenes/TimerRoom.json", R"({ "objects": [
        { "id": "door", "name": "Door" },
        { "id": "timer", "name": "Timer", "components": [
            { "type": "Timer", "seconds": 0.5,
              "OnWaited": [ { "target": { "ref": "door" }, "method": "SetActive", "arg": false } ] } ] },
        { "id": "gc", "name": "GameController", "components": [
            { "type": "GameController", "dontDestroyOnLoad": true } ] } ] })");
    std::string error;
    ASSERT_TRUE(SceneManager::LoadScene("TimerRoom", &error)) << error;
    GameObject* door = GameObject::Find("Door");
    ASSERT_NE(door, nullptr);
    auto* timer = GameObject::Find("Timer")->GetComponent<game::Timer>();
    ASSERT_NE(timer, nullptr);
    ASSERT_TRUE(game::GameController::HasInstance());
    // The dontDestroyOnLoad field set in the scene file moves the object out of the loaded scene
    // into the kept one.
    EXPECT_EQ(game::GameController::Instance()->gameObject()->scene(), Runtime::Get().DontDestroyOnLoadScene());

    // The scene asks for 0.5 seconds, which is 30 frames at a sixtieth each: after 29 the door is
    // still active, and the next frame fires the wired SetActive(false).
    timer->WaitForSeconds();
    Frame(29);
    EXPECT_TRUE(door->ActiveSelf());
    Frame(1);
    EXPECT_FALSE(door->ActiveSelf());
}
