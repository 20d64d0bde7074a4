// The layout check of every authored puzzle in the project: every scene and prefab that names
// a checked family built by the scene loader and handed to its family's check (target: 2 s in
// all).
#include "app/RegisterTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/AssetDatabase.h"
#include "game/puzzles/common/SolutionCheck.h"

#include <benchmark/benchmark.h>

static void BM_CheckEveryAuthoredLayout(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Runtime::Get().Reset();
    app::RegisterAllTypes();
    engine::AssetDatabase::Get().AddRoot(BQ_TEST_CONTENT_DIR);
    int puzzles = 0;
    size_t problems = 0;
    for (auto _ : state) {
        const auto result = Puzzles::Common::SolutionChecks::CheckAll();
        puzzles = result.puzzlesChecked;
        problems = result.problems.size();
    }
    state.counters["puzzles"] = puzzles;
    state.counters["problems"] = static_cast<double>(problems);
    engine::AssetDatabase::Get().RemoveRoot(BQ_TEST_CONTENT_DIR);
}
BENCHMARK(BM_CheckEveryAuthoredLayout)->Unit(benchmark::kMillisecond);
