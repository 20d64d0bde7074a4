// Launch to first frame, as whole processes: the game (windowed, offscreen GL, its normal start
// scene) and the bare SDL2 + GL loop (bare_first_frame) are started in turn, A B A B, and
// each is timed from the spawn until it reports its first frame shown. The ratio is taken pair
// by pair, so a machine that speeds up or slows down between pairs does not skew it.
//
// The game runs with silent audio, no remote host and a data folder of its own that the first
// (untimed) launch fills, as a player's second start would find it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds from spawning `argv` until a line containing `marker` appears on its stderr or
// stdout; negative when it exits without one.
double LaunchToMarker(const std::vector<std::string>& argv, const char* marker) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    double ms = -1;
    if (spawned == 0) {
        std::string seen;
        char buf[4096];
        ssize_t n;
        while ((n = read(fds[0], buf, sizeof buf)) > 0) {
            seen.append(buf, size_t(n));
            if (ms < 0 && seen.find(marker) != std::string::npos)
                ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
        int status = 0;
        waitpid(pid, &status, 0);
    }
    close(fds[0]);
    return ms;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_LaunchToFirstFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("BQ_AUDIO", "silent", 1);
    const std::string data = (std::filesystem::temp_directory_path() / "bq_launch_bench").string();
    const std::vector<std::string> game = {BQ_GAME_BINARY, "--frames", "1", "--size", "1280x720", "--data-dir",
                                           data, "--remote-base", "http://127.0.0.1:9"};
    const std::vector<std::string> bare = {BQ_BARE_BINARY};
    const char* gameMarker = "timing: first frame shown";
    const char* bareMarker = "bare loop: first frame shown";
    // Untimed: fills the data folder and the page cache for both.
    if (LaunchToMarker(game, gameMarker) < 0 || LaunchToMarker(bare, bareMarker) < 0) {
        state.SkipWithError("a program did not report its first frame");
        return;
    }
    std::vector<double> gameMs, bareMs, ratios;
    for (auto _ : state) {
        const double g = LaunchToMarker(game, gameMarker);
        const double b = LaunchToMarker(bare, bareMarker);
        if (g < 0 || b < 0) {
            state.SkipWithError("a program did not report its first frame");
            return;
        }
        gameMs.push_back(g), bareMs.push_back(b), ratios.push_back(g / b);
        state.SetIterationTime(g / 1000.0);
    }
    state.counters["gameMs"] = Median(gameMs);
    state.counters["bareMs"] = Median(bareMs);
    state.counters["vsBare"] = Median(ratios);  // the median of the pairs' ratios
    state.SetLabel("game / bare loop, pairs");
}

}  // namespace

BENCHMARK(BM_LaunchToFirstFrame)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(3);
