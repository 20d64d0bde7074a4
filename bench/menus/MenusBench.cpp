// Opening each of the menu and HUD windows as the game does (instantiating the template under
// the windows root, the open call with the main menu's entry logic, and the first frame's
// layout, labels and slides; no drawing: headless), plus the gem announcement window and the
// watch-adverts window (its button reads the rationing and starts listening to the advert).
// CPU time per opening; the first opening of a window, which reads its files, is left out.
#include "app/RegisterTypes.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Routine.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/Prefab.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "game/core/GameController.h"
#include "game/core/GameSettings.h"
#include "game/core/Managers.h"
#include "game/economy/CurrencyInitializer.h"
#include "game/economy/WatchAdsManager.h"
#include "game/services/WatchAdsTimer.h"
#include "game/persistence/SettingsManager.h"
#include "game/windows/IWindowView.h"
#include "game/windows/WindowsDataBase.h"
#include "game/windows/WindowsManager.h"

#include <benchmark/benchmark.h>

namespace {

using namespace WindowsSystem::Core;

// The position in this list is the benchmark's argument: 2 opens GameOptions and labels the result
// with that name.
const char* const kIds[] = {"MainMenu",    "HUD",      "GameOptions", "Settings",
                            "MenuOptions", "ExitGame", "GameMessage"};

// Runs its body once per process, while World() resets the runtime for every run. What is set here
// therefore has to outlast Runtime::Reset().
void Setup() {
    static const bool done = [] {
        engine::Log::SetEcho(false);
        app::RegisterAllTypes();
        engine::Screen::Set(1920, 1080);
        // Preferences kept in memory let the benchmarks write level progress without touching a
        // player's saved settings.
        engine::PlayerPrefs::OpenInMemory();
        return true;
    }();
    (void)done;
}

// Starts from an empty runtime and returns the transform that windows are placed under. The new
// scene is made active before any object is created.
engine::RectTransform* World() {
    engine::Runtime& rt = engine::Runtime::Get();
    rt.Reset();
    rt.SetActiveScene(rt.CreateScene("Bench"));
    engine::GameObject* canvas = engine::GameObject::CreateUI("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    auto* root = static_cast<engine::RectTransform*>(
        engine::GameObject::CreateUI("Windows", canvas->transform())->transform());
    // Anchors at opposite corners with no extra size stretch the root over the whole canvas.
    root->SetAnchorMin({0, 0});
    root->SetAnchorMax({1, 1});
    root->SetSizeDelta({0, 0});
    game::GameController::CreateInstance(false)->IsMainMenuNotLoadedYet = false;
    game::SettingsManager::CreateInstance(false);
    return root;
}

// Measures one window per run. The settings, the window manager and the preferences are all in
// place before the first opening, since the window's entry logic may read them.
void OpenMenuWindow(benchmark::State& state) {
    Setup();
    const char* id = kIds[state.range(0)];
    state.SetLabel(id);
    engine::RectTransform* root = World();
    game::GameSettings settings;
    game::Managers::SetGameSettings(&settings);
    // The menu's busiest entry: back from a level, straight to a country's level screen.
    engine::PlayerPrefs::SetInt("Level1", 1);
    engine::PlayerPrefs::SetInt("lastLevelIsCompleted", 1);
    engine::PlayerPrefs::SetString("LastCompletedLevelID", "Level9");
    auto db = engine::AssetDatabase::Get().Load<WindowsDataBase>("windows/menu/GameWindowsDataBase");
    if (!db) {
        state.SkipWithError("no windows database");
        return;
    }
    WindowsManager manager;
    manager.SetWindowsDataBase(db);
    manager.Init(root);
    game::Managers::SetWindowsManager(&manager);
    // The untimed opening, destroyed at once. A null result is passed over here because the loop
    // below reports it.
    if (IWindowView* w = manager.OpenImmediate(id)) engine::DestroyImmediate(w->WindowObject());
    for (auto _ : state) {
        IWindowView* window = manager.OpenImmediate(id);
        engine::Runtime::Get().Tick(1.0f / 60.0f);
        benchmark::DoNotOptimize(window);
        state.PauseTiming();
        // Leaves the loop instead of returning, so the shared pointers are still cleared and the
        // runtime reset below.
        if (!window) {
            state.SkipWithError("the window was not made (see the log)");
            break;
        }
        // The window goes first, then a frame runs without it, and last the remaining routines and
        // tweens are stopped. The next pass then does not pay for work the previous window left
        // behind.
        engine::DestroyImmediate(window->WindowObject());
        engine::Runtime::Get().Tick(1.0f / 60.0f);
        engine::StopAllRoutines();
        engine::Tweens::KillAll();
        state.ResumeTiming();
    }
    // These pointers lead to local objects that end with this function, so they are cleared before
    // it returns.
    game::Managers::SetWindowsManager(nullptr);
    game::Managers::SetGameSettings(nullptr);
    engine::Runtime::Get().Reset();
}
// DenseRange includes both ends, so 0 to 6 covers the seven entries of kIds, and a longer list
// needs a higher bound. Process CPU time also counts work done on other threads.
BENCHMARK(OpenMenuWindow)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void OpenGemWindow(benchmark::State& state) {
    Setup();
    engine::RectTransform* root = World();
    auto& assets = engine::AssetDatabase::Get();
    // The prefab and the picture are loaded here, ahead of the timed loop. The two null arguments
    // are parts this benchmark does not use.
    game::CurrencyManager currency(
        assets.Load<engine::Prefab>(game::CurrencyInitializer::kOperationWindowPath), nullptr, nullptr, root,
        assets.Load<engine::Sprite>(game::CurrencyInitializer::kGemImagePath));
    for (auto _ : state) {
        currency.gemsBalance.ShowOperationWindow("Level 3 completed!", 1, nullptr);
        engine::Runtime::Get().Tick(1.0f / 60.0f);
        // No handle to the window is kept, so the cleanup empties the root instead. It takes child
        // 0 again and again, which ends only because DestroyImmediate removes the child right
        // away.
        state.PauseTiming();
        while (root->ChildCount() > 0) engine::DestroyImmediate(root->GetChild(0)->gameObject());
        engine::Tweens::KillAll();
        state.ResumeTiming();
    }
    engine::Runtime::Get().Reset();
}
BENCHMARK(OpenGemWindow)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void OpenWatchAdsWindow(benchmark::State& state) {
    Setup();
    engine::RectTransform* root = World();
    auto& assets = engine::AssetDatabase::Get();
    game::CurrencyManager currency(nullptr, nullptr,
                                   assets.Load<engine::Prefab>(game::CurrencyInitializer::kWatchAdsWindowPath), root,
                                   nullptr);
    // The adverts manager and the timer are set up before the first window is shown, because its
    // button reads the rationing.
    game::WatchAdsManager::CreateInstance(false);
    auto* timer = engine::GameObject::Create("WatchAdsTimer")->AddComponent<game::WatchAdsTimer>();
    engine::StartTask(timer, timer->Initialize());
    timer->SetRules(game::WatchAdsData(300, 3, 300, 3, 2));
    // Gives the timer's Initialize task a frame to move on, with the rules already set, before a
    // window opens.
    engine::Runtime::Get().Tick(1.0f / 60.0f);
    // The first opening reads the window's pictures and fonts; later ones are what a player waits for.
    currency.ShowWatchAdsWindow();
    engine::Runtime::Get().Tick(1.0f / 60.0f);
    // The warm-up window is closed and given a frame of its own before timing starts.
    currency.HideWatchAdsWindow();
    engine::Runtime::Get().Tick(1.0f / 60.0f);
    for (auto _ : state) {
        currency.ShowWatchAdsWindow();
        engine::Runtime::Get().Tick(1.0f / 60.0f);
        benchmark::DoNotOptimize(currency.WatchAdsWindowObject());
        state.PauseTiming();
        // Checked before the object is destroyed. Breaking out still reaches the reset at the end.
        if (!currency.WatchAdsWindowObject()) {
            state.SkipWithError("no watch-adverts window");
            break;
        }
        // Destroys the window outright instead of hiding it, so closing costs nothing in later
        // passes and the next one has to make a new window.
        engine::DestroyImmediate(currency.WatchAdsWindowObject());
        engine::Tweens::KillAll();
        state.ResumeTiming();
    }
    engine::Runtime::Get().Reset();
}
BENCHMARK(OpenWatchAdsWindow)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace
