#pragma once
// A level with the HUD, as a player sees it: the game started through its start scene and menu
// into the level, then timed frame by frame against the bare loop, per quality level, and against
// Level1's frames of the same run at the same quality (vsLevel1Mean, vsLevel1Cpu).
// BQ_BENCH_LEVEL_NO_UI=1 / BQ_BENCH_LEVEL_NO_3D=1 switch off every canvas / every camera;
// BQ_BENCH_LEVEL_SCREENSHOT=prefix saves each case's last frame as prefix<Level>.png;
// BQ_BENCH_LOG=1 writes the game's log to stderr.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// The levels the level cases take by number (range 0): 1 is "Level1".
inline std::string LevelName(int64_t number) { return "Level" + std::to_string(number); }

// Opens the hidden 1280x720 window once and starts the real game from its start scene into the
// level, at the game's own pace. False (the state skipped with the reason) if it never gets there.
bool StartGameInto(benchmark::State& state, const std::string& level);
// Frames until the level's opening cut-scene is over and its HUD has settled.
void SettleIntoPlay();
// One frame of the game: the runtime's tick, then the draw, the copy to the window and the swap.
void GameFrame();

// range(0): the level's number, range(1): the quality level.
void BM_LevelFrame(benchmark::State& state);
// range(0): the level's number (its scene loaded from within the game, started into Level1).
void BM_LevelLoad(benchmark::State& state);
// range(0): the index of a line of the table in LevelGames.cpp: a level with no mini-game open,
// or one of its mini-games open.
void BM_MiniGameLogic(benchmark::State& state);

// The levels of that table, in its order (Level1 first), and the number of its lines.
std::vector<int64_t> LevelNumbers();
int64_t MiniGameCaseCount();

}  // namespace bench
