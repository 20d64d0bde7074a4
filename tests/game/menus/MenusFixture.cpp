/*
 * Builds a fresh game world for each menu test, takes it apart again, and gives tests the helpers
 * to advance it and look inside it. SetUp fills process-wide services with objects, some of which
 * the fixture itself owns, so TearDown has to take those pointers out again before the window
 * manager goes. Windows open and close over several frames, so a test usually opens or presses
 * something, calls Settle, and then checks the result by object path, window id or collected log
 * line.
 */
#include "tests/game/menus/MenusFixture.h"

#include "app/RegisterTypes.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Routine.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/Prefab.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/core/GameController.h"
#include "game/core/Managers.h"
#include "game/economy/CurrencyInitializer.h"
#include "game/level/LevelHooks.h"
#include "game/localization/Lang.h"
#include "game/menus/ReviewPrompt.h"
#include "game/menus/UIMenuScreen.h"
#include "game/persistence/SettingsManager.h"
#include "game/startup/UIMainController.h"
#include "game/windows/WindowsDataBase.h"

namespace menus_test {

using namespace WindowsSystem::Core;

// Types are registered before anything is loaded, and the log listener is added before the runtime
// is reset, so lines written while the world is built are collected too.
void MenusFixture::SetUp() {
    app::RegisterAllTypes();
    engine::PlayerPrefs::OpenInMemory();
    engine::PlayerPrefs::DeleteAll();
    game::Lang::SwitchLanguage(game::LanguageCode::EN, true);
    // A test may run SetUp more than once on the same fixture object, so lines from the earlier
    // round are dropped here.
    log.clear();
    _logToken =
        engine::Log::AddListener([this](engine::LogLevel, std::string_view text) { log.emplace_back(text); });

    engine::Runtime& rt = engine::Runtime::Get();
    rt.Reset();
    rt.SetActiveScene(rt.CreateScene("MenusTest"));
    engine::ui::EventSystem::Current().Reset();
    engine::ui::EventSystem::Current().SetEnabled(true);
    engine::GameObject* canvas = engine::GameObject::CreateUI("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    engine::GameObject* root = engine::GameObject::CreateUI("Windows", canvas->transform());
    windowsRoot = static_cast<engine::RectTransform*>(root->transform());
    // Anchors in opposite corners with no size delta make the root exactly as large as the canvas.
    windowsRoot->SetAnchorMin({0, 0});
    windowsRoot->SetAnchorMax({1, 1});
    windowsRoot->SetSizeDelta({0, 0});
    manager = std::make_shared<WindowsManager>();
    manager->SetWindowsDataBase(
        engine::AssetDatabase::Get().Load<WindowsDataBase>("windows/menu/GameWindowsDataBase"));
    manager->Init(windowsRoot);
    // Managers receives a plain pointer here and for the settings below; the shared_ptr members
    // keep both objects alive, so they must stay set for as long as Managers can hand them out.
    game::Managers::SetWindowsManager(manager.get());
    settings = std::make_shared<game::GameSettings>();
    game::Managers::SetGameSettings(settings.get());

    game::GameController::CreateInstance(false)->IsMainMenuNotLoadedYet = false;
    game::SettingsManager::CreateInstance(false);
    game::UIMainController::CreateInstance(false);
    game::ReviewPrompt::SetActive(std::make_shared<game::DesktopReviewPrompt>());
    MakeCurrency();
}

// Passes windowsRoot on, so it can run only after SetUp has made the root. Ownership moves to
// CurrencyInitializer, and a further call replaces the manager set before.
void MenusFixture::MakeCurrency() {
    auto& assets = engine::AssetDatabase::Get();
    game::CurrencyInitializer::SetCurrencyManager(std::make_unique<game::CurrencyManager>(
        assets.Load<engine::Prefab>(game::CurrencyInitializer::kOperationWindowPath),
        assets.Load<engine::Prefab>(game::CurrencyInitializer::kSpendingWindowPath),
        assets.Load<engine::Prefab>(game::CurrencyInitializer::kWatchAdsWindowPath), windowsRoot,
        assets.Load<engine::Sprite>(game::CurrencyInitializer::kGemImagePath)));
}

// The listener goes first because its lambda captures this fixture. The shared pointers are
// cleared next, and the manager is released only after the runtime, routines and tweens have
// stopped. GoogleTest also calls this after a skip in SetUp, when manager may still be null.
void MenusFixture::TearDown() {
    engine::Log::RemoveListener(_logToken);
    game::CurrencyInitializer::SetCurrencyManager(nullptr);
    game::Managers::SetWindowsManager(nullptr);
    game::Managers::SetGameSettings(nullptr);
    engine::Runtime::Get().Reset();
    engine::StopAllRoutines();
    engine::Tweens::KillAll();
    engine::ui::EventSystem::Current().SetEnabled(true);
    manager.reset();
    engine::PlayerPrefs::Close();
}

// Steps are a fixed 1/60 s, so a test does not depend on the real clock: 180 frames are 3 s of
// game time.
void MenusFixture::Frames(int count) {
    for (int i = 0; i < count; ++i) engine::Runtime::Get().Tick(1.0f / 60.0f);
}

// Looks before it ticks, so a world already at rest costs just the last frame, and one that stays
// busy costs 180 + 1. Running out of frames is not reported; the caller's next check has to show
// it.
void MenusFixture::Settle() {
    for (int i = 0; i < 180; ++i) {
        bool busy = false;
        for (IWindowView* w : manager->SpawnedWindows()) {
            busy |= w->Status() == Status::Opening || w->Status() == Status::Closing;
            for (auto* screen : w->WindowObject()->GetComponentsInChildren<game::UIMenuScreen>(true))
                busy |= screen->IsSliding();
        }
        if (!busy) break;
        Frames(1);
    }
    Frames(1);  // destruction at the end of the frame
}

// A null root or an unmatched path gives null, which Shown turns into false and Press into a
// failure.
engine::GameObject* MenusFixture::Child(engine::GameObject* root, const std::string& path) {
    engine::Transform* t = root ? root->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

// False does not tell a missing object from an inactive one.
bool MenusFixture::Shown(engine::GameObject* root, const std::string& path) {
    engine::GameObject* go = Child(root, path);
    return go && go->ActiveInHierarchy();
}

// A failed ASSERT leaves only this helper; the calling test carries on.
void MenusFixture::Press(engine::GameObject* root, const std::string& path) {
    engine::GameObject* go = Child(root, path);
    ASSERT_TRUE(go) << path;
    auto* button = go->GetComponent<engine::ui::Button>();
    ASSERT_TRUE(button) << path;
    button->Press();
}

// Windows that are still closing are in the list and count, so call Settle before expecting 0.
size_t MenusFixture::Count(const std::string& id) {
    size_t n = 0;
    for (IWindowView* w : manager->SpawnedWindows()) n += w->WindowId() == id;
    return n;
}

// Leaves out closing windows and keeps the manager's order, which tests compare exactly.
std::vector<std::string> MenusFixture::OpenIds() {
    std::vector<std::string> ids;
    for (IWindowView* w : manager->SpawnedWindows())
        if (w->Status() == Status::Opening || w->Status() == Status::Opened) ids.push_back(w->WindowId());
    return ids;
}

// Counts lines, not occurrences: a line holding the text twice adds 1.
size_t MenusFixture::LogCount(const std::string& text) const {
    size_t n = 0;
    for (const auto& line : log) n += line.find(text) != std::string::npos;
    return n;
}

}  // namespace menus_test
