/*
 * Brings the real game from its start scene into Level1 without a visible window, then measures
 * its frames at the quality level given by the benchmark's argument. Setup, waiting and timing all
 * go through the same Frame() helper, so the warm-up runs the same steps as the timed loop. The
 * engine's state is process-wide, so each call resets it before loading, while the window and the
 * type registration are kept from the first call. A failed step skips the state with a reason and
 * returns before any timing.
 */
#include "Level1Frames.h"

#include "FrameFigures.h"

#include "app/RegisterTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Gpu.h"
#include "engine/ui/Canvas.h"
#include "engine/render/Quality.h"
#include "engine/render/Window.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneManager.h"
#include "game/level/Level.h"
#include "game/persistence/JsonLoader.h"
#include "game/startup/GameInitializer.h"

#include <cstdlib>
#include <string>

namespace bench {

namespace {

// The scene's name alone is not enough: the level must also exist and have started. The null test
// comes first, so Name() is never called without an active scene.
bool InLevel1() {
    const engine::Scene* scene = engine::Runtime::Get().ActiveScene();
    return scene && scene->Name() == "Level1" && game::Level::HasInstance() && game::Level::Started();
}

// Game time advances by a fixed 1/60 s however long the frame really takes. GpuFinish() is part of
// the frame, so the timed figure includes the drawing and not just its submission.
void Frame() {
    engine::Runtime::Get().Tick(1.0f / 60.0f);
    engine::Window::Present();
    engine::render::GpuFinish();
}

}  // namespace

void BM_Level1Frame(benchmark::State& state) {
    engine::Log::SetEcho(false);
    if (!engine::Window::IsOpen()) {
        if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::WindowConfig config;
        config.vsync = false;
        config.hidden = true;
        config.resizable = false;
        if (!engine::Window::Open(config)) {
            state.SkipWithError("no GL window");
            return;
        }
    }
    // A static initialiser runs once per process, however often the benchmark is called.
    static const bool once = [] {
        app::RegisterAllTypes();
        return true;
    }();
    (void)once;
    engine::Runtime::Get().Reset();
    engine::StopAllRoutines();
    engine::PlayerPrefs::OpenInMemory();
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::PinInt("receivedStartFreeGems", 1);  // no gift window over the bar
    game::JsonLoader::SetBaseAddress("");                      // no host: nothing to wait for
    game::GameInitializer::LevelAfterStart() = "Level1";
    if (!engine::SceneManager::LoadScene("Start")) {
        state.SkipWithError("the start scene does not load");
        return;
    }
    // The start screen, the menu, then the level, at the game's own pace.
    for (int i = 0; i < 60 * 60 && !InLevel1(); ++i) Frame();
    // The wait ends on arrival or after 3600 frames (60 s of game time), so the condition is
    // tested again to tell which.
    if (!InLevel1()) {
        const engine::Scene* scene = engine::Runtime::Get().ActiveScene();
        state.SkipWithError(("Level1 did not start within a minute of frames; the scene is " +
                             (scene ? scene->Name() : std::string("(none)")))
                                .c_str());
        return;
    }
    // Set before the settling frames, so those 120 (2 s of game time) already run at the measured
    // quality.
    engine::Quality::Set(int(state.range(0)));
    for (int i = 0; i < 120; ++i) Frame();  // the level's fades and the HUD settle
    // To tell the interface's share from the scene's: every canvas or every camera switched off.
    if (std::getenv("BQ_BENCH_LEVEL1_NO_UI"))
        for (auto* c : engine::ui::Canvas::ActiveRootCanvases()) c->SetEnabled(false);
    if (std::getenv("BQ_BENCH_LEVEL1_NO_3D"))
        for (auto* c : engine::Camera::allCameras()) c->SetEnabled(false);
    engine::Time::SetTargetFrameRate(0);     // the game caps at 60 frames a second
    engine::render::GpuFinish();
    TimeFrames(state, Frame);
    if (const char* shot = std::getenv("BQ_BENCH_LEVEL1_SCREENSHOT")) engine::Window::SaveScreenshot(shot);
    // These counters describe the last frame, not an average over the timed ones.
    state.counters["draws"] = engine::render::GpuLastFrameStats().drawCalls;
    state.counters["uiDraws"] = engine::render::GpuLastFrameStats().uiDrawCalls;
    state.counters["cameras"] = engine::render::GpuLastFrameStats().cameras;
    state.counters["instances"] = engine::render::GpuLastFrameStats().instances;
    state.counters["triangles"] = engine::render::GpuLastFrameStats().triangles;
    state.SetLabel("Level1 + HUD, " + engine::Quality::Current().name);
}

}  // namespace bench
