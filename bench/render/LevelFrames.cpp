#include "LevelFrames.h"

#include "FrameFigures.h"

#include "app/FrameBackend.h"
#include "app/RegisterTypes.h"
#include "app/ScriptBindings.h"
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
#include "game/level/CinematicScene.h"
#include "game/level/Level.h"
#include "game/persistence/JsonLoader.h"
#include "game/startup/GameInitializer.h"

#include <cstdlib>
#include <map>
#include <string>

namespace bench {

namespace {

bool InLevel(const std::string& level) {
    const engine::Scene* scene = engine::Runtime::Get().ActiveScene();
    return scene && scene->Name() == level && game::Level::HasInstance() && game::Level::Started();
}

// Level1's frames pooled per quality level: what the other levels' frames are divided by.
std::map<int64_t, FrameFigures>& Level1Figures() {
    static std::map<int64_t, FrameFigures> figures;
    return figures;
}

}  // namespace

void GameFrame() {
    engine::Runtime::Get().Tick(1.0f / 60.0f);
    engine::Window::Present();
    engine::render::GpuFinish();
}

bool StartGameInto(benchmark::State& state, const std::string& level) {
    engine::Log::SetEcho(std::getenv("BQ_BENCH_LOG") != nullptr);  // the game's log on stderr
    if (!engine::Window::IsOpen()) {
        if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::WindowConfig config;
        config.vsync = false;
        config.hidden = true;
        config.resizable = false;
        if (!engine::Window::Open(config)) {
            state.SkipWithError("no GL window");
            return false;
        }
    }
    static const bool once = [] {
        app::RegisterAllTypes();
        // Action scripts find objects on the screen (the mini-game cases tap their spots).
        static const auto backend = app::MakeHeadlessBackend();
        app::InstallScriptBindings(*backend);
        return true;
    }();
    (void)once;
    engine::Runtime::Get().Reset();
    engine::StopAllRoutines();
    engine::PlayerPrefs::OpenInMemory();
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::PinInt("receivedStartFreeGems", 1);  // no gift window over the bar
    game::JsonLoader::SetBaseAddress("");                      // no host: nothing to wait for
    game::GameInitializer::LevelAfterStart() = level;
    if (!engine::SceneManager::LoadScene("Start")) {
        state.SkipWithError("the start scene does not load");
        return false;
    }
    // The start screen, the menu, then the level, at the game's own pace.
    for (int i = 0; i < 60 * 60 && !InLevel(level); ++i) GameFrame();
    if (!InLevel(level)) {
        const engine::Scene* scene = engine::Runtime::Get().ActiveScene();
        state.SkipWithError((level + " did not start within a minute of frames; the scene is " +
                             (scene ? scene->Name() : std::string("(none)")))
                                .c_str());
        return false;
    }
    return true;
}

void SettleIntoPlay() {
    // An opening cut-scene (Level2's, Level3's) plays out first: the frames to time are play's.
    for (int i = 0; i < 60 * 60 && game::CinematicScene::Running(); ++i) GameFrame();
    for (int i = 0; i < 120; ++i) GameFrame();  // the level's fades and the HUD settle
}

void BM_LevelFrame(benchmark::State& state) {
    const std::string level = LevelName(state.range(0));
    if (!StartGameInto(state, level)) return;
    engine::Quality::Set(int(state.range(1)));
    SettleIntoPlay();
    // To tell the interface's share from the scene's: every canvas or every camera switched off.
    if (std::getenv("BQ_BENCH_LEVEL_NO_UI"))
        for (auto* c : engine::ui::Canvas::ActiveRootCanvases()) c->SetEnabled(false);
    if (std::getenv("BQ_BENCH_LEVEL_NO_3D"))
        for (auto* c : engine::Camera::allCameras()) c->SetEnabled(false);
    engine::Time::SetTargetFrameRate(0);  // the game caps at 60 frames a second
    engine::render::GpuFinish();
    FrameFigures figures = TimeFrames(state, GameFrame);
    if (const char* shot = std::getenv("BQ_BENCH_LEVEL_SCREENSHOT"))
        engine::Window::SaveScreenshot(std::string(shot) + level + ".png");
    FrameFigures& level1 = Level1Figures()[state.range(1)];
    if (state.range(0) == 1) {
        level1.frameMs.insert(level1.frameMs.end(), figures.frameMs.begin(), figures.frameMs.end());
        level1.cpuMs += figures.cpuMs;
        level1.frames += figures.frames;
    } else if (level1.frames > 0) {
        state.counters["vsLevel1Mean"] = figures.Mean() / level1.Mean();
        state.counters["vsLevel1Cpu"] = figures.CpuPerFrame() / level1.CpuPerFrame();
    }
    state.counters["draws"] = engine::render::GpuLastFrameStats().drawCalls;
    state.counters["uiDraws"] = engine::render::GpuLastFrameStats().uiDrawCalls;
    state.counters["cameras"] = engine::render::GpuLastFrameStats().cameras;
    state.counters["instances"] = engine::render::GpuLastFrameStats().instances;
    state.counters["triangles"] = engine::render::GpuLastFrameStats().triangles;
    state.SetLabel(level + " + HUD, " + engine::Quality::Current().name);
}

}  // namespace bench
