/*
 * Starts the real game for a test and takes it down again. SetUp resets the runtime, routines,
 * log, preferences, input and the shared services, and swaps the start gift presenter for one that
 * records into a list. Tests then call StartGame and move time by hand through Frames, on which
 * RunUntil, CloseAllWindows and PressBack are built. Much of this state is global to the process,
 * so TearDown resets it again for whatever test comes next.
 */
#include "tests/game/startup/StartupFixture.h"

#include "app/RegisterTypes.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/routine/Routine.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "game/persistence/JsonLoader.h"
#include "game/services/AdvertService.h"
#include "game/services/GamesService.h"
#include "game/startup/GameInitializer.h"
#include "game/startup/StartupTypes.h"
#include "game/startup/UIMainController.h"

namespace startup_test {

using WindowsSystem::Core::IWindowView;
using WindowsSystem::Core::Status;

void StartupFixture::SetUp() {
    // Type registration and the content root are needed once per process, so a static initialiser
    // runs them for the first test only.
    static const bool once = [] {
        app::RegisterAllTypes();
        engine::AssetDatabase::Get().AddRoot(BQ_TEST_CONTENT_DIR);
        return true;
    }();
    (void)once;
    engine::Runtime::Get().Reset();
    engine::StopAllRoutines();
    engine::Log::SetEcho(false);
    engine::Log::ClearHistory();
    engine::PlayerPrefs::OpenInMemory();
    engine::Input::Reset();
    ASSERT_TRUE(game::JsonLoader::SetBaseAddress("http://127.0.0.1:9"));
    game::Managers::SetWindowsManager(nullptr);
    game::Managers::SetGameSettings(nullptr);
    game::GamesService::Reset();
    game::AdvertService::Reset();
    game::startup::InstallLevelHooks();
    game::GameInitializer::LevelAfterStart().clear();
    Gifts().clear();
    // Saved before it is replaced, so that TearDown can put the game's own presenter back.
    _presenter = game::UIMainController::StartGiftPresenter();
    game::UIMainController::StartGiftPresenter() = [](int amount, const std::string& title) {
        Gifts().push_back({amount, title});
    };
}

std::vector<StartupFixture::Gift>& StartupFixture::Gifts() {
    static std::vector<Gift> gifts;
    return gifts;
}

void StartupFixture::TearDown() {
    engine::Runtime::Get().Reset();
    engine::StopAllRoutines();
    engine::Tweens::KillAll();
    // Undoes the one object per frame that a test may have set to slow a load down.
    engine::SceneManager::SetObjectsPerFrame(500);
    game::Managers::SetWindowsManager(nullptr);
    game::Managers::SetGameSettings(nullptr);
    game::GamesService::Reset();
    game::startup::InstallLevelHooks();
    game::UIMainController::StartGiftPresenter() = _presenter;
    engine::PlayerPrefs::Close();
    engine::Time::SetTimeScale(1.0f);
    engine::Log::SetEcho(true);
}

void StartupFixture::Frames(int count) {
    for (int i = 0; i < count; ++i) engine::Runtime::Get().Tick(1.0f / 60.0f);
}

int StartupFixture::RunUntil(const std::function<bool()>& done, int maxFrames) {
    // `done` is tested before the first frame, so a condition that already holds returns 0, and
    // the highest successful result is `maxFrames`.
    for (int i = 0; i <= maxFrames; ++i) {
        if (done()) return i;
        Frames(1);
    }
    return -1;
}

int StartupFixture::StartGame() {
    std::string error;
    EXPECT_TRUE(engine::SceneManager::LoadScene("Start", &error)) << error;
    return RunUntil([] { return IsOpen("MainMenu"); });
}

void StartupFixture::CloseAllWindows() {
    Windows()->CloseAllSpawnedWindows();
    RunUntil([] { return Windows()->SpawnedWindows().empty(); }, 180);
}

void StartupFixture::PressBack() {
    // The key is held for one frame and released for another, so the next call is a fresh press.
    engine::Input::InjectKey(engine::KeyCode::Back, true);
    Frames(1);
    engine::Input::InjectKey(engine::KeyCode::Back, false);
    Frames(1);
}

bool StartupFixture::IsOpen(const std::string& id) {
    if (!Windows()) return false;
    IWindowView* window = Windows()->GetWindowById(id);
    // A closing window is still in the manager's list but counts as not open.
    return window && (window->Status() == Status::Opening || window->Status() == Status::Opened);
}

int StartupFixture::LogIndex(const std::string& text) {
    const auto& lines = engine::Log::History();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(text) != std::string::npos) return int(i);
    return -1;
}

}  // namespace startup_test
