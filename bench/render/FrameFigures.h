#pragma once
// Frame timing shared by the render benchmark's cases: wall time of each frame, CPU over all
// threads, and the ratios against the bare loop measured first in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace bench {

inline double CpuSeconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Wall time of each frame and the process's CPU over all of them.
struct FrameFigures {
    std::vector<double> frameMs;
    double cpuMs = 0;
    int frames = 0;

    double Mean() const {
        double sum = 0;
        for (double ms : frameMs) sum += ms;
        return frameMs.empty() ? 0 : sum / double(frameMs.size());
    }
    double P95() const {
        if (frameMs.empty()) return 0;
        std::vector<double> sorted = frameMs;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::min(sorted.size() - 1, size_t(double(sorted.size()) * 0.95))];
    }
    double CpuPerFrame() const { return frames ? cpuMs / double(frames) : 0; }
};

// Every repetition of the bare loop pooled: the floor the renderer's figures are divided by.
inline FrameFigures& BareFigures() {
    static FrameFigures figures;
    return figures;
}

// Times the state's loop, one frame per iteration, and sets the frame counters (and the ratios
// against the bare loop once it has run).
template <class DrawFrame>
FrameFigures TimeFrames(benchmark::State& state, DrawFrame&& draw, bool againstBare = true) {
    FrameFigures figures;
    figures.frameMs.reserve(1024);
    double cpu0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        draw();
        figures.frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    // Work summed over every thread (the rasteriser's too): steadier than wall time on a busy
    // machine. The "CPU" column is the submitting thread alone.
    figures.cpuMs = (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0) * 1000.0;
    figures.frames = int(state.iterations());
    state.counters["frameMeanMs"] = figures.Mean();
    state.counters["frameP95Ms"] = figures.P95();
    state.counters["cpuMsPerFrame"] = figures.CpuPerFrame();
    if (const FrameFigures& bare = BareFigures(); againstBare && bare.frames > 0) {
        state.counters["vsBareMean"] = figures.Mean() / bare.Mean();
        state.counters["vsBareP95"] = figures.P95() / bare.P95();
        state.counters["vsBareCpu"] = figures.CpuPerFrame() / bare.CpuPerFrame();
    }
    return figures;
}

}  // namespace bench
