// The levels' own costs inside the running game: loading a level's scene, and the game's logic
// (the runtime's tick, nothing drawn) a frame with each of its mini-games open while a finger
// drags over it and lifts, counting heap allocations with this binary's own operator new. A
// level's frame under a moving finger must make none, with or without a mini-game open.
#include "LevelFrames.h"

#include "FrameFigures.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Gpu.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneManager.h"
#include "engine/script/ActionScript.h"
#include "engine/script/ScriptRunner.h"
#include "game/puzzles/common/Puzzle.h"
#include "game/puzzles/common/PuzzleActivator.h"
#include "game/puzzles/common/PuzzlesController.h"

#include "bench/CountAllocations.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numeric>
#include <string>
#include <vector>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The levels the level cases run and each level's mini-games, one line each: a level's line
// (no activator) first, then its mini-games by the name of their activator in its scene and the
// spot a player taps to open it (its focus: a game on a board in the scene needs the camera
// there). Level1 comes first: the other levels' frames are compared with its own. A level alone
// has the same hand moving its camera: the game's share of a frame, which its mini-games'
// figures are taken from (the level's HUD, camera and managers tick under them).
// The finger circles over the board, or sweeps to and fro across it where circling would win the
// game (a won game closes, and its frames are no longer play).
enum class Stroke { Circle, Sweep };
struct LevelGame {
    int level;
    const char* activator = nullptr;  ///< null: the level alone, no mini-game open
    const char* spot = nullptr;       ///< the object tapped to open it (an action script's path);
                                      ///< null: opened straight through the puzzle controller
    Stroke stroke = Stroke::Circle;
};
const LevelGame kGames[] = {
    {1, nullptr},
    {1, "HexActivator"},  // the opening lesson holds taps on the panel: opened directly
    {2, nullptr},
    {2, "ArrowActivator", "Level/CrateSpot"},
    {2, "RouteActivator", "Level/HoleSpot"},
    {2, "CardsActivator", "Level/TentSpot"},
    {3, nullptr},
    {3, "CubesActivator", "Level/TowerSpot"},
    {3, "LensActivator", "Level/LampSpot"},
    {4, nullptr},
    {4, "LabyrinthActivator", "Level/WreckSpot"},
    {4, "VesselsActivator", "Level/LighthouseSpot"},
    {5, nullptr},
    {5, "SymbolsActivator", "Level/MillSpot", Stroke::Sweep},
    {5, "LockActivator", "Level/GateSpot"},
    {6, nullptr},
    {6, "BrakeActivator"},
    {6, "PotsActivator"},
    {6, "OrigamiActivator"},
    {6, "BellsActivator"},
    {7, nullptr},
    {7, "SafeActivator"},
    {7, "TilesActivator"},  // the connection tiles
    {7, "CageLockActivator"},
    {8, nullptr},
    {8, "BlocksActivator"},
    {8, "GridActivator"},
    {9, nullptr},
    {9, "FoundryActivator"},
    {9, "PlatesActivator"},
};

// Frame n of a player's hand: a finger down near the centre, a circle (or a sweep) dragged over
// the board for a second, lifted for a quarter of one, and down again.
void Hand(int frame, Stroke stroke) {
    const int phase = frame % 75;
    const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
    const float a = 0.1f * float(frame);
    const engine::Vector2 at = stroke == Stroke::Circle
                                   ? engine::Vector2{w * 0.5f + 0.2f * h * std::cos(a), h * 0.5f + 0.2f * h * std::sin(a)}
                                   : engine::Vector2{w * 0.5f + 0.3f * h * std::sin(a), h * 0.5f};
    if (phase == 0) engine::Input::InjectTouch(0, engine::TouchPhase::Began, at);
    else if (phase < 60) engine::Input::InjectTouch(0, engine::TouchPhase::Moved, at);
    else if (phase == 60) engine::Input::InjectTouch(0, engine::TouchPhase::Ended, at);
}

// The first object of that name in the active scene, active or not.
engine::GameObject* FindNamed(engine::Transform* t, const std::string& name) {
    if (t->gameObject()->Name() == name) return t->gameObject();
    for (engine::Transform* child : t->Children())
        if (engine::GameObject* found = FindNamed(child, name)) return found;
    return nullptr;
}

engine::GameObject* FindNamed(const std::string& name) {
    for (engine::GameObject* root : engine::Runtime::Get().ActiveScene()->RootObjects())
        if (engine::GameObject* found = FindNamed(root->transform(), name)) return found;
    return nullptr;
}

}  // namespace

std::vector<int64_t> LevelNumbers() {
    std::vector<int64_t> levels;
    for (const LevelGame& game : kGames)
        if (!game.activator) levels.push_back(game.level);
    return levels;
}

int64_t MiniGameCaseCount() { return int64_t(std::size(kGames)); }

// The level's scene loaded from within the running game (started into Level1) and its first
// tick (every object's wake-up and start): the game's own work, no fade or loading screen. The
// first load of the process is reported apart (firstLoadMs); later ones find files and meshes
// already cached.
void BM_LevelLoad(benchmark::State& state) {
    const std::string level = LevelName(state.range(0));
    if (!StartGameInto(state, "Level1")) return;
    double firstMs = -1, firstCpuMs = 0, firstDrawMs = -1, cpu = 0;
    for (auto _ : state) {
        const double cpu0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const auto start = Clock::now();
        std::string error;
        if (!engine::SceneManager::LoadScene(level, &error)) {
            state.SkipWithError((level + " does not load: " + error).c_str());
            return;
        }
        engine::Runtime::Get().Tick(1.0f / 60.0f);
        const double ms = MsSince(start), cpuMs = (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0) * 1000.0;
        state.SetIterationTime(ms / 1000.0);
        cpu += cpuMs;
        if (firstMs < 0) firstMs = ms, firstCpuMs = cpuMs;
        state.PauseTiming();
        const auto drawn = Clock::now();
        GameFrame();  // drawn once, as the game would, before the next load (uploads meshes)
        if (firstDrawMs < 0) firstDrawMs = MsSince(drawn);
        state.ResumeTiming();
    }
    state.counters["firstLoadMs"] = firstMs;
    state.counters["firstLoadCpuMs"] = firstCpuMs;
    state.counters["firstDrawMs"] = firstDrawMs;
    state.counters["cpuMsPerLoad"] = cpu / double(state.iterations());
    state.SetLabel(level);
}

// range(0): the index in kGames.
void BM_MiniGameLogic(benchmark::State& state) {
    const LevelGame& game = kGames[state.range(0)];
    const std::string level = LevelName(game.level);
    if (!StartGameInto(state, level)) return;
    SettleIntoPlay();
    auto* controller = Puzzles::Common::PuzzlesController::Instance();
    if (game.activator) {
        auto* holder = FindNamed(game.activator);
        auto* activator = holder ? holder->GetComponent<Puzzles::Common::PuzzleActivator>() : nullptr;
        if (!activator || !controller) {
            state.SkipWithError((level + " has no " + game.activator + " or no puzzle controller").c_str());
            return;
        }
        if (game.spot) {  // opened as a player opens it: a tap on its spot, the camera flying there
            engine::script::ScriptRunner open(engine::script::ParseScript(std::string("tap-object ") + game.spot + "\nwait 2.5\n",
                                                          std::string("open ") + game.activator));
            open.Start();
            for (int i = 0; i < 60 * 10 && !open.Finished(); ++i) GameFrame();
            if (!controller->ActivePuzzle()) {
                state.SkipWithError((level + ": a tap on " + game.spot + " did not open " + game.activator).c_str());
                return;
            }
        } else {
            controller->ShowPuzzle(activator);
        }
    }
    for (int i = 0; i < 120; ++i) GameFrame();  // the board opens
    int frame = 0;
    for (; frame < 600; ++frame) {  // warm: every pool and buffer has its size
        Hand(frame, game.stroke);
        engine::Runtime::Get().Tick(1.0f / 60.0f);
    }
    // BQ_BENCH_TRACE_ALLOCS=n: n frames' allocations (75 are one stroke of the hand), each with
    // its call stack, on stderr.
    if (const char* trace = std::getenv("BQ_BENCH_TRACE_ALLOCS")) {
        TraceAllocations(true);
        for (int n = std::max(1, std::atoi(trace)); n > 0; --n) {
            Hand(frame++, game.stroke);
            engine::Runtime::Get().Tick(1.0f / 60.0f);
        }
        TraceAllocations(false);
    }
    // A frame in which something happens (the finger goes down or lifts; a sound, a buzz, a
    // lesson's step: the game logs a line for each) may allocate for that line and what it sets
    // going; a quiet frame must not allocate at all.
    std::vector<double> ms;
    ms.reserve(1 << 16);
    uint64_t all = 0, quiet = 0, atEvents = 0;
    int64_t eventFrames = 0;
    for (auto _ : state) {
        const size_t lines = engine::Log::History().size();
        const uint64_t before = Allocations();
        const bool touchesOrLifts = frame % 75 == 0 || frame % 75 == 60;
        Hand(frame++, game.stroke);
        const auto start = Clock::now();
        engine::Runtime::Get().Tick(1.0f / 60.0f);
        ms.push_back(MsSince(start));
        const uint64_t made = Allocations() - before;
        all += made;
        if (touchesOrLifts || engine::Log::History().size() != lines) ++eventFrames, atEvents += made;
        else quiet += made;
        if (ms.size() == ms.capacity()) ms.clear();
    }
    if (const char* shot = std::getenv("BQ_BENCH_LEVEL_SCREENSHOT")) {  // where the finger plays
        GameFrame();
        engine::Window::SaveScreenshot(std::string(shot) + level + "-" + (game.activator ? game.activator : "alone") + ".png");
    }
    const double frames = double(state.iterations());
    const double allocs = double(all) / frames;
    const double quietAllocs = eventFrames < state.iterations() ? double(quiet) / (frames - double(eventFrames)) : 0.0;
    state.counters["allocs_per_frame"] = allocs;
    state.counters["quiet_allocs_per_frame"] = quietAllocs;
    state.counters["event_frames"] = double(eventFrames);
    if (eventFrames > 0) state.counters["allocs_per_event_frame"] = double(atEvents) / double(eventFrames);
    static std::map<int, double> levelAllocs;  // per level, with no mini-game open
    if (!game.activator) levelAllocs[game.level] = allocs;
    const double share = allocs - (levelAllocs.count(game.level) ? levelAllocs[game.level] : 0.0);
    if (game.activator) state.counters["game_allocs_per_frame"] = share;
    const double mean = ms.empty() ? 0.0 : std::accumulate(ms.begin(), ms.end(), 0.0) / double(ms.size());
    state.counters["logicMeanMs"] = mean;
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) state.counters["logicP95Ms"] = ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.95))];
    const std::string what = game.activator ? std::string(game.activator) : std::string("the level alone");
    state.SetLabel(level + " " + (game.activator ? game.activator : "(no mini-game)"));
    if (game.activator && !controller->ActivePuzzle())
        state.SkipWithError("the mini-game closed while timed: its frame is no longer play");
    else if (quiet > 0)  // neither the level under a moving finger nor a mini-game on it
        state.SkipWithError((level + ", " + what + ": a quiet frame allocated (" + std::to_string(quietAllocs) +
                             " a quiet frame, " + std::to_string(allocs) + " a frame in all; logic mean " +
                             std::to_string(mean) + " ms)")
                                .c_str());
}

}  // namespace bench
