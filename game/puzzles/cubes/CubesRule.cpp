/*
 * Answers what a sliding cube may do, on plain data, without scene objects or state kept between
 * calls. SameLevelCells lists the cells of a cube's row, ReachableCells cuts that list at the
 * first occupied cell on each side, and DropCell turns a release into a final cell. FewestMoves
 * plays those same drops and the lift's moves breadth first, so a change to the rule changes the
 * search with it.
 */
#include "game/puzzles/cubes/CubesRule.h"

#include <algorithm>
#include <deque>
#include <map>

namespace game {

namespace {

bool IsField(CubesCellType t) { return t == CubesCellType::FieldLeftCell || t == CubesCellType::FieldRightCell; }

int32_t FirstCell(const CubesLayout& layout, CubesCellType type, int32_t level, int32_t except = -1) {
    for (size_t i = 0; i < layout.cells.size(); ++i)
        if (static_cast<int32_t>(i) != except && layout.cells[i].type == type && layout.cells[i].level == level)
            return static_cast<int32_t>(i);
    return -1;
}

}  // namespace

void SameLevelCells(const CubesLayout& layout, int32_t lift, int32_t cell, std::vector<int32_t>& out) {
    out.clear();
    if (cell < 0 || cell >= static_cast<int32_t>(layout.cells.size())) return;
    const CubesCellInfo& c = layout.cells[static_cast<size_t>(cell)];
    const auto addAll = [&](CubesCellType type, int32_t level, int32_t except) {
        for (size_t i = 0; i < layout.cells.size(); ++i)
            if (static_cast<int32_t>(i) != except && layout.cells[i].type == type && layout.cells[i].level == level)
                out.push_back(static_cast<int32_t>(i));
    };
    switch (c.type) {
        case CubesCellType::FieldLeftCell:
        case CubesCellType::FieldRightCell: {
            addAll(c.type, c.level, cell);
            const auto liftType = c.type == CubesCellType::FieldLeftCell ? CubesCellType::SliderLeftCell
                                                                         : CubesCellType::SliderRightCell;
            // A row faces the lift cell whose level is the row minus the lift's level: with the
            // lift at 1, row 3 faces lift cell level 2. Without such a cell nothing is added.
            if (const int32_t facing = FirstCell(layout, liftType, c.level - lift); facing >= 0) out.push_back(facing);
            break;
        }
        case CubesCellType::SliderLeftCell: addAll(CubesCellType::FieldLeftCell, lift + c.level, cell); break;
        case CubesCellType::SliderRightCell: addAll(CubesCellType::FieldRightCell, lift + c.level, cell); break;
    }
}

void ReachableCells(const CubesLayout& layout, const CubesBoard& board, int32_t cell, std::vector<int32_t>& out) {
    std::vector<int32_t> row;
    SameLevelCells(layout, board.lift, cell, row);
    out.clear();
    // cell must be a valid index here. The row is split into sides by comparing each x with this
    // one.
    const float x = layout.cells[static_cast<size_t>(cell)].x;
    const auto byDistance = [&](int32_t a, int32_t b) {
        return std::abs(layout.cells[static_cast<size_t>(a)].x - x) < std::abs(layout.cells[static_cast<size_t>(b)].x - x);
    };
    for (const bool leftSide : {true, false}) {
        std::vector<int32_t> side;
        for (int32_t c : row)
            if ((layout.cells[static_cast<size_t>(c)].x < x) == leftSide && layout.cells[static_cast<size_t>(c)].x != x)
                side.push_back(c);
        // The row comes in list order, so it must be sorted before the loop may stop at the first
        // occupied cell. From x 0 with cells at 100, 200 and 300 and a cube at 200, only 100 is
        // reached.
        std::sort(side.begin(), side.end(), byDistance);
        for (int32_t c : side) {
            if (board.at[static_cast<size_t>(c)] >= 0) break;  // a cube cannot pass an occupied cell
            out.push_back(c);
        }
    }
}

int32_t DropCell(const CubesLayout& layout, const CubesBoard& board, int32_t from, int32_t dropped) {
    if (dropped < 0 || dropped == from) return -1;
    std::vector<int32_t> reach;
    ReachableCells(layout, board, from, reach);
    if (std::find(reach.begin(), reach.end(), dropped) == reach.end()) return -1;
    const CubesCellInfo& d = layout.cells[static_cast<size_t>(dropped)];
    if (IsField(d.type)) {
        // In a left field with cells at x 0 and 100, a cube dropped at 100 goes on to 0 if that is
        // empty. Pulled from 0 to 100 it stays at 100, since the board still shows it in its old
        // cell, which therefore counts as occupied.
        const int32_t other = FirstCell(layout, d.type, d.level, dropped);
        if (other >= 0 && board.at[static_cast<size_t>(other)] < 0) {
            const float ox = layout.cells[static_cast<size_t>(other)].x;
            const bool outer = d.type == CubesCellType::FieldRightCell ? ox > d.x : ox < d.x;
            if (outer) return other;
        }
    }
    return dropped;
}

bool TargetsMet(const CubesBoard& board, const std::vector<CubesTarget>& targets) {
    // With no targets the loop never runs and the result is true.
    for (const CubesTarget& t : targets)
        if (t.cell < 0 || t.cell >= static_cast<int32_t>(board.at.size()) || board.at[static_cast<size_t>(t.cell)] != t.cube)
            return false;
    return true;
}

int32_t FewestMoves(const CubesLayout& layout, const CubesBoard& start, const std::vector<CubesTarget>& targets,
                    int32_t maxStates) {
    const auto key = [](const CubesBoard& b) {
        std::vector<int32_t> k = b.at;
        k.push_back(b.lift);
        return k;
    };
    std::map<std::vector<int32_t>, int32_t> seen{{key(start), 0}};
    std::deque<CubesBoard> queue{start};
    std::vector<int32_t> reach;
    while (!queue.empty()) {
        // Copied, because pop_front destroys the queue's element.
        const CubesBoard board = queue.front();
        queue.pop_front();
        const int32_t depth = seen[key(board)];
        if (TargetsMet(board, targets)) return depth;
        // The count covers boards still waiting in the queue as well as those examined.
        if (static_cast<int32_t>(seen.size()) > maxStates) return -2;
        const auto visit = [&](const CubesBoard& next) {
            // A board is queued only the first time it is seen. As each move costs one and the
            // queue is first in, first out, that first depth is the smallest.
            if (seen.emplace(key(next), depth + 1).second) queue.push_back(next);
        };
        for (int32_t lift = 0; lift < layout.liftStops; ++lift)
            if (lift != board.lift) {
                CubesBoard next = board;
                next.lift = lift;
                visit(next);
            }
        for (size_t c = 0; c < board.at.size(); ++c) {
            if (board.at[c] < 0) continue;
            ReachableCells(layout, board, static_cast<int32_t>(c), reach);
            for (int32_t d : reach) {
                // Two reachable cells can lead to the same final cell; visit drops the repeat.
                const int32_t to = DropCell(layout, board, static_cast<int32_t>(c), d);
                if (to < 0) continue;
                CubesBoard next = board;
                next.at[static_cast<size_t>(to)] = board.at[c];
                next.at[c] = -1;
                visit(next);
            }
        }
    }
    return -1;
}

}  // namespace game
