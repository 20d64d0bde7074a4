// Opening a window: instantiating its template under the windows root, the open call, and the
// first frame's layout, labels and animation sample (no drawing: headless). One case per id.
#include "app/RegisterTypes.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/routine/Routine.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/ui/Canvas.h"
#include "game/windows/IWindowView.h"
#include "game/windows/WindowsConstants.h"
#include "game/windows/WindowsDataBase.h"
#include "game/windows/WindowsManager.h"

#include <benchmark/benchmark.h>

namespace {

using namespace WindowsSystem::Core;

// The benchmark argument is an index into this table. The range registered below, 0 to 9, must
// match its ten entries, so change both together.
const char* const kIds[] = {WindowsConstants::MAIN_MENU, WindowsConstants::LOADING,     WindowsConstants::HUD,
                            WindowsConstants::GAME_OPTIONS, WindowsConstants::HINT,    WindowsConstants::SETTINGS,
                            WindowsConstants::MENU_OPTIONS, WindowsConstants::QUIT_GAME, WindowsConstants::GAME_MESSAGE,
                            WindowsConstants::MORE_GAMES};

void Setup() {
    static const bool done = [] {
        engine::Log::SetEcho(false);
        // Every window's class, wherever it lives (the loading window's is with the start-up).
        app::RegisterAllTypes();
        engine::Screen::Set(1920, 1080);
        return true;
    }();
    (void)done;
}

/// Opens `id` from the windows database at `databasePath` once per iteration.
void MeasureOpening(benchmark::State& state, const char* databasePath, const char* id) {
    Setup();
    state.SetLabel(id);
    engine::Runtime& rt = engine::Runtime::Get();
    rt.Reset();
    rt.SetActiveScene(rt.CreateScene("Bench"));
    engine::GameObject* canvas = engine::GameObject::CreateUI("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    auto* root = static_cast<engine::RectTransform*>(engine::GameObject::CreateUI("Windows", canvas->transform())->transform());
    root->SetAnchorMin({0, 0});
    root->SetAnchorMax({1, 1});
    root->SetSizeDelta({0, 0});
    auto db = engine::AssetDatabase::Get().Load<WindowsDataBase>(databasePath);
    if (!db) {
        state.SkipWithError("no windows database");
        return;
    }
    // Assets load once per run; this measures what every later opening costs.
    {
        WindowsManager warm;
        warm.SetWindowsDataBase(db);
        warm.Init(root);
        if (IWindowView* w = warm.OpenImmediate(id)) engine::DestroyImmediate(w->WindowObject());
    }
    for (auto _ : state) {
        WindowsManager manager;
        manager.SetWindowsDataBase(db);
        manager.Init(root);
        IWindowView* window = manager.OpenImmediate(id);
        rt.Tick(1.0f / 60.0f);
        benchmark::DoNotOptimize(window);
        state.PauseTiming();
        if (!window) {
            // A template whose window class lives in another module, not linked here.
            state.SkipWithError("the window was not made (see the log)");
            break;
        }
        if (window) engine::DestroyImmediate(window->WindowObject());
        engine::StopAllRoutines();
        state.ResumeTiming();
    }
    rt.Reset();
}

void OpenWindow(benchmark::State& state) { MeasureOpening(state, "windows/WindowsDataBase", kIds[state.range(0)]); }
BENCHMARK(OpenWindow)->DenseRange(0, 9)->Unit(benchmark::kMicrosecond);

// The platform services' windows from the game's own database: the achievements screen (seven
// badges, fourteen best-fit labels), the review window and the cross-promotion window.
const char* const kServiceIds[] = {WindowsConstants::ACHIEVEMENTS, WindowsConstants::RATE_ME,
                                   WindowsConstants::MORE_GAMES};
void OpenServiceWindow(benchmark::State& state) {
    MeasureOpening(state, "windows/menu/GameWindowsDataBase", kServiceIds[state.range(0)]);
}
BENCHMARK(OpenServiceWindow)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
