// Sliding tiles: one tap resolved to its move with the tween started, and the layout search
// over 16-cell rings (15 tiles) scrambled by a number of taps.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/meta/Reflect.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/routine/Routine.h"
#include "engine/scene/RegisterTypes.h"
#include "engine/tween/Tweens.h"
#include "game/puzzles/common/PuzzlesTypes.h"
#include "game/puzzles/fifteen/FifteenPuzzle.h"
#include "game/puzzles/fifteen/FifteenSolver.h"
#include "game/puzzles/fifteen/FifteenTypes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

using namespace engine;
using namespace game;

namespace {
// Times a tap on a live puzzle built from scene objects, and a layout search that works on plain
// integers with no scene at all. For the tap, Setup registers the types and makes a scene, then
// BuildRing assembles the puzzle and uses FieldOf to reach fields by their registered names.
// FieldOf checks neither the names nor the type, so both must match the registration exactly.
template <typename T>
T& FieldOf(Object* o, const char* cls, const char* name) {
    return *static_cast<T*>(meta::Registry::Get().FindClass(cls)->FindField(name)->access(o));
}

// Cell 0 is the hub and the others lie on a circle around it. Each tile starts in the cell of its
// own number, except tile 1 in the hub, which leaves cell 1 empty. The tiles vector is indexed by
// tile number, so entry 0 stays null.
FifteenPuzzle* BuildRing(int cells, std::vector<FifteenPuzzleItem*>& tiles) {
    auto* root = GameObject::Create("Ring");
    // The root stays inactive until the cells and the field reference are in place, so activation
    // does not meet a half-built puzzle.
    root->SetActive(false);
    auto* field = GameObject::Create("Field", root->transform())->AddComponent<FifteenPuzzleField>();
    auto& list = FieldOf<std::vector<Ref<FifteenPuzzleFieldCell>>>(field, "FifteenPuzzleField", "_cells");
    tiles.assign(static_cast<size_t>(cells), nullptr);
    for (int i = 0; i < cells; ++i) {
        auto* cgo = GameObject::Create("Cell", field->transform());
        // With 16 cells the ring has 15 places 24 degrees apart, cell 1 at angle 0 and cell 2 at
        // 24.
        const float a = static_cast<float>(i - 1) * 6.2831853f / static_cast<float>(cells - 1);
        cgo->transform()->SetPosition(i == 0 ? Vector3(0) : Vector3(3 * std::cos(a), 3 * std::sin(a), 0));
        auto* cell = cgo->AddComponent<FifteenPuzzleFieldCell>();
        cell->SetIndexForAuthoring(i);
        list.emplace_back(cell);
        const int holds = i == 0 ? 1 : (i == 1 ? -1 : i);  // tile 1 waits in the hub
        if (holds < 0) continue;
        auto* tile = GameObject::Create("Tile", cgo->transform())->AddComponent<FifteenPuzzleItem>();
        tile->SetIndex(holds);
        tiles[static_cast<size_t>(holds)] = tile;
    }
    auto* puzzle = root->AddComponent<FifteenPuzzle>();
    FieldOf<Ref<FifteenPuzzleField>>(puzzle, "FifteenPuzzle", "_field").Reset(field);
    root->SetActive(true);
    return puzzle;
}

void Setup() {
    Log::SetEcho(false);
    Runtime::Get().Reset();
    scene::RegisterTypes();
    physics::RegisterTypes();
    Puzzles::Common::RegisterTypes();
    fifteen::RegisterTypes();
    Runtime::Get().SetActiveScene(Runtime::Get().CreateScene("Bench"));
}
}  // namespace

static void BM_TapResolvedAndTweenStarted(benchmark::State& state) {
    Setup();
    std::vector<FifteenPuzzleItem*> tiles;
    auto* puzzle = BuildRing(16, tiles);
    for (auto _ : state) {
        puzzle->HandlePuzzleItemClick(tiles[1]);  // hub to the empty cell, tween started
        state.PauseTiming();
        // Every pass taps tile 1 from the hub, so the start position has to be restored first, off
        // the clock.
        puzzle->Restart();
        state.ResumeTiming();
    }
    // The last pass may leave tweens or routines behind, so they are stopped before the reset
    // removes the objects they work on.
    Tweens::KillAll();
    StopAllRoutines();
    Runtime::Get().Reset();
}
BENCHMARK(BM_TapResolvedAndTweenStarted);

static void BM_LayoutSearch15Tiles(benchmark::State& state) {
    const int taps = static_cast<int>(state.range(0));
    std::vector<int> layout(16);
    // -1 marks the empty hub. With tile i in cell i, the scramble starts from the ordered layout.
    layout[0] = -1;
    for (int i = 1; i < 16; ++i) layout[static_cast<size_t>(i)] = i;
    std::mt19937 rng(7);
    // Only taps that Tap accepts are counted, and a refused one just draws another tile from 1 to
    // 15. The seed is the same for every argument, so the 16-tap scramble begins with the same
    // moves as the 8-tap one.
    for (int k = 0; k < taps;) {
        const int tile = 1 + static_cast<int>(rng() % 15);
        if (FifteenSolver::Tap(layout, tile)) ++k;
    }
    int shortest = 0;
    for (auto _ : state) {
        const FifteenCheck check = FifteenSolver::Check(layout, {});
        shortest = check.shortest;
        benchmark::DoNotOptimize(check.solvable);
    }
    // Shown beside the time because the number of scrambling taps need not be the length of the
    // shortest answer.
    state.counters["shortest"] = shortest;
}
BENCHMARK(BM_LayoutSearch15Tiles)->Arg(8)->Arg(16)->Arg(40)->Arg(200)->Unit(benchmark::kMillisecond);
