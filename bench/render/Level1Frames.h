#pragma once
// Level1 with the HUD, as a player sees it: the game started through its start scene and menu
// into the level, then timed frame by frame against the bare loop, per quality level.
// BQ_BENCH_LEVEL1_NO_UI=1 / BQ_BENCH_LEVEL1_NO_3D=1 switch off every canvas / every camera;
// BQ_BENCH_LEVEL1_SCREENSHOT=file.png saves the last frame.
#include <benchmark/benchmark.h>

namespace bench {

void BM_Level1Frame(benchmark::State& state);

}  // namespace bench
