// One frame of an open mini-game, counting heap allocations with the binary's own operator new:
// the labyrinth with its ball rolling while the maze turns (the 2D physics step included), the
// symbol series with its dial counting a timed target, and the lock with a piece turned and the
// pattern tested. The games' frames must make none (the labyrinth's 2D physics step is counted
// apart: it is the engine's).
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/meta/Reflect.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/routine/Routine.h"
#include "engine/scene/RegisterTypes.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/level/LevelTypes.h"
#include "game/persistence/SettingsManager.h"
#include "game/puzzles/common/PuzzleActivator.h"
#include "game/puzzles/common/PuzzlesController.h"
#include "game/puzzles/common/PuzzlesTypes.h"
#include "game/puzzles/controls/ControlsTypes.h"
#include "game/puzzles/labyrinth/LabyrinthPuzzle.h"
#include "game/puzzles/locks/LockPuzzle.h"
#include "game/puzzles/symbols/SymbolsPuzzle.h"
#include "game/puzzles/symbols/SymbolsPuzzleTimer.h"

#include "bench/CountAllocations.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

using namespace engine;
using namespace Puzzles::Common;

namespace {

template <typename T>
T& FieldOf(Object* o, const char* cls, const char* name) {
    return *static_cast<T*>(meta::Registry::Get().FindClass(cls)->FindField(name)->access(o));
}

/// Allocations made inside the 2D physics step (between the systems just before and after it).
uint64_t g_physicsAllocs = 0, g_physicsFrom = 0;

enum Game { kLabyrinth = 0, kSymbols = 1, kLock = 2 };

struct World {
    Puzzle* puzzle = nullptr;
    std::function<void(int)> move;  ///< what the player does in frame n

    explicit World(int game) {
        Runtime::Get().Reset();
        Input::Reset();
        ui::EventSystem::Current().Reset();
        Log::SetEcho(false);
        Screen::Set(1920, 1080, 100.0f);
        PlayerPrefs::OpenInMemory();
        scene::RegisterTypes();
        physics::RegisterTypes();
        game::level::RegisterTypes();
        Puzzles::Common::RegisterTypes();
        Puzzles::Controls::RegisterTypes();
        game::RegisterLockTypes();
        game::RegisterSymbolsTypes();
        game::RegisterLabyrinthTypes();
        Runtime::Get().SetActiveScene(Runtime::Get().CreateScene("Bench"));
        game::SettingsManager::CreateInstance(true)->SetTactileResponse(false);
        GameObject::CreateUI("PuzzlesController")->AddComponent<PuzzlesController>();
        if (game == kLabyrinth) BuildLabyrinth();
        if (game == kSymbols) BuildSymbols();
        if (game == kLock) BuildLock();
        auto* activator = GameObject::Create("Activator")->AddComponent<PuzzleActivator>();
        activator->SetTemplate(puzzle);
        PuzzlesController::Instance()->ShowPuzzle(activator);
        Runtime::Get().Tick(1.0f / 60.0f);
    }
    ~World() {
        StopAllRoutines();
        Tweens::KillAll();
        Runtime::Get().Reset();
    }

    void BuildLabyrinth() {
        static bool counting = false;  // the runtime keeps its systems from run to run
        if (!counting) {
            counting = true;
            Runtime::Get().AddSystem(FramePhase::FixedStep, 9, "before physics2d", [] { g_physicsFrom = bench::Allocations(); });
            Runtime::Get().AddSystem(FramePhase::FixedStep, 11, "after physics2d", [] { g_physicsAllocs += bench::Allocations() - g_physicsFrom; });
        }
        auto* root = GameObject::Create("Labyrinth");
        root->SetActive(false);
        root->transform()->SetLocalScale(Vector3(0.01f));
        auto* maze = GameObject::Create("Maze", root->transform());
        maze->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        const float walls[4][4] = {{0, 700, 1440, 40}, {0, -700, 1440, 40}, {-700, 0, 40, 1440}, {700, 0, 40, 1440}};
        for (const auto& w : walls) {
            auto* wall = GameObject::Create("Wall", maze->transform());
            wall->transform()->SetLocalPosition({w[0], w[1], 0});
            wall->transform()->SetLocalScale({w[2], w[3], 1});
            wall->AddComponent<BoxCollider2D>();
        }
        auto* goal = GameObject::Create("Finish", maze->transform());
        goal->transform()->SetLocalPosition({5000, 5000, 0});  // out of reach: the ball rolls for ever
        auto* trigger = goal->AddComponent<CircleCollider2D>();
        trigger->SetIsTrigger(true);
        auto* finish = goal->AddComponent<game::LabyrinthFinish>();
        auto* ballObject = GameObject::Create(game::LabyrinthBall::kColliderName, root->transform());
        ballObject->transform()->SetLocalPosition({0, 610, 0});
        ballObject->transform()->SetLocalScale(Vector3(70.0f));
        ballObject->AddComponent<CircleCollider2D>();
        ballObject->AddComponent<Rigidbody2D>();
        auto* ball = ballObject->AddComponent<game::LabyrinthBall>();
        auto* labyrinth = root->AddComponent<game::LabyrinthPuzzle>();
        FieldOf<Ref<game::LabyrinthBall>>(labyrinth, "LabyrinthPuzzle", "_ball").Reset(ball);
        FieldOf<Ref<game::LabyrinthFinish>>(labyrinth, "LabyrinthPuzzle", "_finish").Reset(finish);
        FieldOf<Ref<Transform>>(labyrinth, "LabyrinthPuzzle", "_maze").Reset(maze->transform());
        puzzle = labyrinth;
        move = [maze](int frame) {  // rocked to and fro, so the ball keeps rolling
            maze->transform()->SetLocalEulerAngles({0, 0, 30.0f * std::sin(0.02f * static_cast<float>(frame))});
        };
    }

    void BuildSymbols() {
        auto* root = GameObject::CreateUI("Symbols");
        root->SetActive(false);
        std::vector<game::SymbolsPuzzleKnob*> knobs;
        for (int i = 0; i < 2; ++i) knobs.push_back(GameObject::CreateUI("Knob", root->transform())->AddComponent<game::SymbolsPuzzleKnob>());
        for (const auto& want : std::vector<std::vector<int32_t>>{{1, 0}, {0, 0}, {1, 1}}) {
            auto* go = GameObject::CreateUI("Target", root->transform());
            go->AddComponent<ui::Image>();
            go->AddComponent<game::SymbolsPuzzleTarget>()->ItemsState = want;
        }
        auto* dial = GameObject::CreateUI("Dial", root->transform());
        dial->AddComponent<ui::Image>();
        auto* hand = GameObject::CreateUI("Hand", dial->transform());
        auto* timer = dial->AddComponent<game::SymbolsPuzzleTimer>();
        FieldOf<Ref<Transform>>(timer, "SymbolsPuzzleTimer", "_arrow").Reset(hand->transform());
        auto* series = root->AddComponent<game::SymbolsPuzzle>();
        FieldOf<Ref<game::SymbolsPuzzleTimer>>(series, "SymbolsPuzzle", "_timer").Reset(timer);
        FieldOf<float>(series, "SymbolsPuzzle", "_timerTime") = 1.0e6f;
        puzzle = series;
        move = [knobs, series](int frame) {
            if (frame == 0) {  // the first target matched: the second is timed from here on
                knobs[0]->SetState(1);
                return;
            }
            // Knob 1 turned to and fro: never the second target's pattern, so the dial runs.
            if (series->Current() == 1 && frame % 2 == 0 && !knobs[0]->Locked()) knobs[0]->SetState(frame % 4 == 0 ? 1 : 0);
        };
    }

    void BuildLock() {
        auto* root = GameObject::Create("Lock");
        root->SetActive(false);
        auto* lock = root->AddComponent<game::LockPuzzle>();
        auto& items = FieldOf<std::vector<Ref<PuzzleItem>>>(lock, "LockPuzzle", "_puzzleItems");
        std::vector<PuzzleItem*> pieces;
        for (int i = 0; i < 8; ++i) {
            auto* piece = GameObject::Create("Piece", root->transform())->AddComponent<game::LockPuzzleItem>();
            FieldOf<int32_t>(piece, "PuzzleItem", "_statesLimit") = 4;
            items.emplace_back(piece);
            pieces.push_back(piece);
        }
        FieldOf<std::vector<int32_t>>(lock, "LockPuzzle", "_validItemStates") = {3, 3, 3, 3, 3, 3, 3, 2};
        puzzle = lock;
        move = [pieces](int frame) {  // never all right: the last piece skips its valid state
            PuzzleItem* p = pieces[static_cast<size_t>(frame % 7)];
            p->SetState((p->State() + 1) % 4);
        };
    }
};

void BM_MiniGameFrame(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)));
    int frame = 0;
    auto step = [&] {
        world.move(frame);
        Runtime::Get().Tick(1.0f / 60.0f);
        ++frame;
    };
    for (int i = 0; i < 600; ++i) step();  // warm: every pool and buffer has its size
    // BQ_BENCH_TRACE_ALLOCS=n: n frames' allocations, each with its call stack, on stderr.
    if (const char* trace = std::getenv("BQ_BENCH_TRACE_ALLOCS")) {
        bench::TraceAllocations(true);
        for (int n = std::max(1, std::atoi(trace)); n > 0; --n) step();
        bench::TraceAllocations(false);
    }
    const uint64_t before = bench::Allocations();
    const uint64_t physicsBefore = g_physicsAllocs;
    for (auto _ : state) step();
    const double perFrame = static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = perFrame;
    if (world.puzzle->State() == PuzzleState::Completed) state.SkipWithError("the game was won: its frame is no longer play");
    // The 2D physics step allocates on its own (its touch and query lists): counted apart, it is
    // the engine's share, not the game's.
    const double engineShare = static_cast<double>(g_physicsAllocs - physicsBefore) / static_cast<double>(state.iterations());
    if (state.range(0) == kLabyrinth) state.counters["physics_allocs_per_frame"] = engineShare;
    state.counters["game_allocs_per_frame"] = perFrame - engineShare;
    if (perFrame - engineShare > 0.0) state.SkipWithError("a frame of the mini-game allocated");
}
BENCHMARK(BM_MiniGameFrame)->ArgName("game")->Arg(kLabyrinth)->Arg(kSymbols)->Arg(kLock)->Unit(benchmark::kMicrosecond);

}  // namespace
