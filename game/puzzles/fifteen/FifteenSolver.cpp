#include "game/puzzles/fifteen/FifteenSolver.h"

#include "game/puzzles/fifteen/FifteenPuzzle.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <unordered_set>

namespace game {

namespace {
// Four bits per cell: tile index + 1 (0 for empty); fields of up to 16 cells.
uint64_t Pack(const std::vector<int>& layout) {
    uint64_t key = 0;
    for (size_t i = 0; i < layout.size(); ++i) key |= static_cast<uint64_t>(layout[i] + 1) << (4 * i);
    return key;
}
}  // namespace

bool FifteenSolver::IsSolved(const std::vector<int>& layout) {
    for (size_t i = 0; i < layout.size(); ++i)
        if (layout[i] >= 0 && layout[i] != static_cast<int>(i)) return false;
    return true;
}

bool FifteenSolver::Tap(std::vector<int>& layout, int tile) {
    auto it = std::find(layout.begin(), layout.end(), tile);
    if (tile < 0 || it == layout.end()) return false;
    const int from = static_cast<int>(it - layout.begin());
    const int to = FifteenPuzzleField::NearEmptyCell(layout, from);
    if (to < 0) return false;
    layout[static_cast<size_t>(to)] = tile;
    layout[static_cast<size_t>(from)] = -1;
    return true;
}

FifteenCheck FifteenSolver::Check(const std::vector<int>& layout, const std::vector<int>& solution, size_t stateLimit) {
    FifteenCheck out;
    const int n = static_cast<int>(layout.size());
    if (n == 0) {
        out.error = "the field has no cells";
        return out;
    }
    if (n > 16) {
        out.error = fmt::format("{} cells; the check handles at most 16", n);
        return out;
    }
    std::vector<bool> seen(static_cast<size_t>(n), false);
    for (int t : layout) {
        if (t < -1 || t >= n) {
            out.error = fmt::format("tile Index {} is outside 0..{}", t, n - 1);
            return out;
        }
        if (t >= 0) {
            if (seen[static_cast<size_t>(t)]) {
                out.error = fmt::format("two tiles share Index {}", t);
                return out;
            }
            seen[static_cast<size_t>(t)] = true;
        }
    }

    // The authored taps.
    std::vector<int> replay = layout;
    bool replayOk = true;
    for (size_t k = 0; k < solution.size() && replayOk; ++k) {
        if (!Tap(replay, solution[k])) {
            replayOk = false;
            if (out.error.empty())
                out.error = fmt::format("solution step {} taps tile {}, which cannot move", k, solution[k]);
        }
    }
    out.solutionSolves = replayOk && IsSolved(replay);

    // With one empty cell the tiles slide along the edges of a wheel (the hub touches every
    // ring cell, each ring cell its two neighbours): the move rule leaves a tile only one empty
    // neighbour to go to. For a wheel with at least three ring cells (2-connected, not a cycle,
    // with triangles, so not bipartite) every arrangement can be reached (Wilson, 1974), so the
    // search below only looks for the shortest way, within a small budget. Three cells form a
    // bare cycle, where only rotations are reachable: those are searched in full.
    const int empties = static_cast<int>(std::count(layout.begin(), layout.end(), -1));
    if (empties == 1 && n >= 4) {
        out.solvable = true;
        out.byStructure = true;
        stateLimit = std::min(stateLimit, kShortestSearchLimit);
    }

    // Breadth-first search, level by level.
    std::unordered_set<uint64_t> visited;
    std::vector<std::vector<int>> frontier{layout}, next;
    visited.insert(Pack(layout));
    bool found = false;
    for (int depth = 0; !frontier.empty(); ++depth) {
        for (auto& state : frontier)
            if (IsSolved(state)) {
                out.solvable = found = true;
                out.shortest = depth;
                break;
            }
        if (found) break;
        next.clear();
        for (auto& state : frontier) {
            for (int cell = 0; cell < n; ++cell) {
                if (state[static_cast<size_t>(cell)] < 0) continue;
                const int to = FifteenPuzzleField::NearEmptyCell(state, cell);
                if (to < 0) continue;
                std::vector<int> moved = state;
                moved[static_cast<size_t>(to)] = moved[static_cast<size_t>(cell)];
                moved[static_cast<size_t>(cell)] = -1;
                if (visited.insert(Pack(moved)).second) next.push_back(std::move(moved));
            }
            if (visited.size() > stateLimit) {
                out.searchExhausted = true;
                break;
            }
        }
        if (out.searchExhausted) break;
        frontier.swap(next);
    }
    if (found || out.byStructure) out.searchExhausted = false;
    if (out.error.empty()) {
        if (!out.solvable)
            out.error = out.searchExhausted ? "the search hit its state limit without reaching the solved layout"
                                            : "the start layout cannot be solved";
        else if (!out.solutionSolves)
            out.error = "the authored solution does not end solved";
    }
    return out;
}

}  // namespace game
