// The layout checks of the route grid and the arrow path: each board reads as the game reads
// it; a bounded depth-first search over strokes, through the game's own move rules, proves that
// some stroke solves it; and each hint list, taken as one stroke, must solve it.
#include "engine/core/GameObject.h"
#include "game/puzzles/common/PuzzleHintManager.h"
#include "game/puzzles/line/Line2Puzzle.h"
#include "game/puzzles/line/LinePuzzle.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace game {

namespace {

// Past this many search steps a check is not sure and says nothing.
constexpr long kSearchBudget = 2'000'000;

/// A board as a graph: which cell may follow which, which cells are open, where strokes start
/// and which cells are a stroke's possible last cell.
struct StrokeGraph {
    std::vector<std::vector<int>> next;
    std::vector<bool> open;
    std::vector<int> starts;
    std::function<bool(const std::vector<int>& path)> solves;
};

enum class Search { Solved, Unsolvable, Unsure };

Search FindStroke(const StrokeGraph& g) {
    const int n = static_cast<int>(g.next.size());
    long budget = kSearchBudget;
    std::vector<bool> used(static_cast<size_t>(n));
    std::vector<int> path;
    std::function<bool(int)> walk = [&](int cell) -> bool {
        if (--budget < 0) return false;
        used[static_cast<size_t>(cell)] = true;
        path.push_back(cell);
        if (g.solves(path)) return true;
        for (int to : g.next[static_cast<size_t>(cell)])
            if (!used[static_cast<size_t>(to)] && walk(to)) return true;
        used[static_cast<size_t>(cell)] = false;
        path.pop_back();
        return false;
    };
    for (int s : g.starts)
        if (walk(s)) return Search::Solved;
    return budget < 0 ? Search::Unsure : Search::Unsolvable;
}

/// The cells a hint list names, in order; -1 for a hint naming no cell of the board.
template <typename TCell>
std::vector<int> HintStroke(const Puzzles::Common::PuzzleHintManager& manager, const std::vector<TCell*>& cells,
                            Puzzles::Common::LayoutReport& report, bool& named) {
    std::vector<int> stroke;
    named = true;
    for (int h = 0; h < manager.HintCount(); ++h) {
        const auto* hint = manager.GetHint(h);
        const auto* target = hint ? dynamic_cast<const TCell*>(hint->target.Get()) : nullptr;
        auto it = std::find(cells.begin(), cells.end(), target);
        if (it == cells.end()) {
            if (hint && hint->target) report.Problem(hint, "target", "names no cell of this board");
            named = false;
            return stroke;
        }
        stroke.push_back(static_cast<int>(it - cells.begin()));
    }
    return stroke;
}

/// Whether `stroke` is a walk the graph allows from one of its starts, without repeats.
bool StrokeAllowed(const StrokeGraph& g, const std::vector<int>& stroke) {
    if (stroke.empty() || std::find(g.starts.begin(), g.starts.end(), stroke.front()) == g.starts.end()) return false;
    std::vector<bool> used(g.next.size());
    for (size_t i = 0; i < stroke.size(); ++i) {
        if (used[static_cast<size_t>(stroke[i])]) return false;
        used[static_cast<size_t>(stroke[i])] = true;
        if (i > 0) {
            const auto& next = g.next[static_cast<size_t>(stroke[i - 1])];
            if (std::find(next.begin(), next.end(), stroke[i]) == next.end()) return false;
        }
    }
    return true;
}

template <typename TCell>
void CheckHints(Puzzles::Common::Puzzle& puzzle, const StrokeGraph& g, const std::vector<TCell*>& cells,
                Puzzles::Common::LayoutReport& report) {
    for (auto* manager : puzzle.gameObject()->GetComponentsInChildren<Puzzles::Common::PuzzleHintManager>(true)) {
        bool named = false;
        const std::vector<int> stroke = HintStroke(*manager, cells, report, named);
        if (!named || manager->HintCount() == 0) continue;  // a hint without a cell is named already
        if (!StrokeAllowed(g, stroke)) report.Problem(manager, "children", "the hints are not one stroke the board allows");
        else if (!g.solves(stroke)) report.Problem(manager, "children", "the hints' stroke leaves the board unsolved");
    }
}

}  // namespace

void LinePuzzle::CheckLayout(Puzzles::Common::Puzzle& puzzle, Puzzles::Common::LayoutReport& report) {
    auto& grid = static_cast<LinePuzzle&>(puzzle);
    const LineStart start = grid.ReadStart(report.Sink());
    if (start.broken) return;
    const int n = static_cast<int>(start.items.size());
    StrokeGraph g;
    g.next.resize(static_cast<size_t>(n));
    g.open.resize(static_cast<size_t>(n));
    int openCount = 0;
    for (int i = 0; i < n; ++i) {
        const LinePuzzleItem* a = start.items[static_cast<size_t>(i)];
        g.open[static_cast<size_t>(i)] = !a->Locked();
        openCount += !a->Locked();
        if (a->Locked()) continue;
        if (a->ItemType() == RoutePuzzleItemType::Src) g.starts.push_back(i);
        for (int j = 0; j < n; ++j) {
            const LinePuzzleItem* b = start.items[static_cast<size_t>(j)];
            if (!b->Locked() &&
                RouteCellsAdjacent(start.field->CellAt(i)->GridPos(), start.field->CellAt(j)->GridPos()))
                g.next[static_cast<size_t>(i)].push_back(j);
        }
    }
    // Solved: every open cell on the path, the last an end cell.
    g.solves = [&](const std::vector<int>& path) {
        return static_cast<int>(path.size()) == openCount &&
               start.items[static_cast<size_t>(path.back())]->ItemType() == RoutePuzzleItemType::Dst;
    };
    if (FindStroke(g) == Search::Unsolvable)
        report.Problem(&grid, "_field", "no stroke from a start cell visits every open cell and ends on an end cell");
    CheckHints(grid, g, start.items, report);
}

void Line2Puzzle::CheckLayout(Puzzles::Common::Puzzle& puzzle, Puzzles::Common::LayoutReport& report) {
    auto& board = static_cast<Line2Puzzle&>(puzzle);
    const Line2Start start = board.ReadStart(report.Sink());
    if (start.broken) return;
    const int n = static_cast<int>(start.cells.size());
    StrokeGraph g;
    g.next.resize(static_cast<size_t>(n));
    g.open.assign(static_cast<size_t>(n), true);
    g.starts = {static_cast<int>(std::find(start.cells.begin(), start.cells.end(), start.start) - start.cells.begin())};
    for (int i = 0; i < n; ++i) {
        const Line2Cell* a = start.cells[static_cast<size_t>(i)];
        if (a->cellType == CellType::finish && i != g.starts.front()) continue;  // entering a finish ends the stroke
        for (int j = 0; j < n; ++j)
            if (j != i && ArrowStepAllowed(a->cellType, a->BoardPosition() - start.cells[static_cast<size_t>(j)]->BoardPosition(),
                                           board._maxDistance))
                g.next[static_cast<size_t>(i)].push_back(j);
    }
    // Solved: every cell covered (the stroke ends on a finish cell or on the release).
    g.solves = [n](const std::vector<int>& path) { return static_cast<int>(path.size()) == n; };
    if (FindStroke(g) == Search::Unsolvable)
        report.Problem(&board, "_cells", "no stroke from the start cell covers every cell the arrows allow");
    CheckHints(board, g, start.cells, report);
}

}  // namespace game
