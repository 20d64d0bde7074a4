// From loading the start scene to a usable main menu, with frames paced at 60 per second of
// real time (so the start-up's fixed waits cost what they cost a player), while the remote
// documents' host refuses, stalls or trickles. Headless: no window, nothing drawn.
#include "app/RegisterTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneManager.h"
#include "game/core/Managers.h"
#include "game/startup/StartupTypes.h"
#include "game/persistence/JsonLoader.h"
#include "game/windows/IWindowView.h"
#include "game/windows/WindowsManager.h"
#include "tests/support/LocalHttpServer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Counts a menu that is still Opening as usable, so the measured time leaves out the rest of its
// opening. A null manager, as each iteration starts with, or a missing window reads as not usable
// yet.
bool MenuUsable() {
    auto* windows = game::Managers::WindowsManager();
    auto* menu = windows ? windows->GetWindowById("MainMenu") : nullptr;
    return menu && (menu->Status() == WindowsSystem::Core::Status::Opening ||
                    menu->Status() == WindowsSystem::Core::Status::Opened);
}

void BM_StartSceneToUsableMenu(benchmark::State& state) {
    // The library calls this function for each argument, and possibly more than once; the static
    // initialiser keeps registration to a single run per process.
    static const bool once = [] {
        engine::Log::SetEcho(false);
        app::RegisterAllTypes();
        engine::Screen::Set(1920, 1080);
        return true;
    }();
    (void)once;
    testsupport::LocalHttpServer server;
    // Trailing spaces keep the body valid JSON while stretching it to 4002 bytes for the drip to
    // spread out.
    const std::string padding(4000, ' ');
    for (const char* doc : {"/bramblequest/WatchAdsData.json", "/bramblequest/MoreGamesData.json"}) {
        server.Route(std::string("/stalled") + doc, {.stall = true});
        server.Route(std::string("/drip") + doc, {.body = "{}" + padding, .dripMs = 5});
    }
    // Indexed by the benchmark's argument, 0 to 2. The last two names are also the route prefixes
    // registered above, so they must match.
    const char* kinds[] = {"refused", "stalled", "drip"};
    const std::string kind = kinds[state.range(0)];
    state.SetLabel(kind + " host");
    const std::string base = kind == "refused"
                                 ? "http://127.0.0.1:" + std::to_string(testsupport::LocalHttpServer::RefusedPort())
                                 : server.Url("/" + kind);
    game::JsonLoader::SetBaseAddress(base);

    double worstMs = 0;
    for (auto _ : state) {
        engine::Runtime::Get().Reset();
        engine::StopAllRoutines();
        engine::PlayerPrefs::OpenInMemory();
        game::Managers::SetWindowsManager(nullptr);
        game::startup::InstallLevelHooks();
        // Taken after the resets, so clearing the previous iteration's state is not counted.
        const auto start = Clock::now();
        engine::SceneManager::LoadScene("Start");
        auto next = Clock::now();
        while (!MenuUsable() && Clock::now() - start < std::chrono::seconds(60)) {
            engine::Runtime::Get().Tick(1.0f / 60.0f);
            // Steps from the previous deadline, not from now, so a slow frame is made up by
            // shorter sleeps and the pace stays at 60 per second.
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (!MenuUsable()) state.SkipWithError("no main menu after 60 s");
        // The reported time is a mean: runs of 900 and 1100 ms show 1000, and this keeps the 1100.
        worstMs = std::max(worstMs, ms);
        state.SetIterationTime(ms / 1000.0);
    }
    engine::Runtime::Get().Reset();
    engine::StopAllRoutines();
    engine::PlayerPrefs::Close();
    state.counters["menu_ms_worst"] = worstMs;
}
// Manual time makes the library use the SetIterationTime values, without the untimed setup in the
// loop.
BENCHMARK(BM_StartSceneToUsableMenu)->DenseRange(0, 2)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
