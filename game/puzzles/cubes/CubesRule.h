#pragma once
// The cubes lift's move rule on plain data, shared by the game (what a released cube may do),
// the layout check and its search, and the lesson. Rows are numbered from the top; lift cell
// level l faces row lift + l. A cube slides along its row through empty cells only: in a field
// towards the other cell of that field and the lift cell facing the row, off the lift to the
// field cells of the row it faces. A cube dropped into a field slides on to the field's outer cell
// when that is free.
#include <cstdint>
#include <vector>

namespace game {

enum class CubesCellType { FieldLeftCell = 0, FieldRightCell = 1, SliderLeftCell = 2, SliderRightCell = 3 };

struct CubesCellInfo {
    CubesCellType type = CubesCellType::FieldLeftCell;
    int32_t level = 0;  ///< row for field cells, lift level for lift cells
    float x = 0.0f;     ///< across the board, left to right
};

struct CubesLayout {
    std::vector<CubesCellInfo> cells;
    int32_t liftStops = 1;  ///< how many levels the lift can stand at
};

/// Which cube stands in each cell (-1: empty) and where the lift stands.
struct CubesBoard {
    std::vector<int32_t> at;
    int32_t lift = 0;
    friend bool operator==(const CubesBoard&, const CubesBoard&) = default;
};

/// The cells a cube in `cell` can slide towards, with the lift at `lift`.
void SameLevelCells(const CubesLayout& layout, int32_t lift, int32_t cell, std::vector<int32_t>& out);
/// The empty cells the cube in `cell` can reach, nearest first on each side.
void ReachableCells(const CubesLayout& layout, const CubesBoard& board, int32_t cell, std::vector<int32_t>& out);
/// Where a cube from `from` released over `dropped` ends up, or -1 when it goes back: the cell
/// must be reachable (a cube pulled over an occupied cell returns), and a field's inner cell
/// passes the cube on to the free outer one.
int32_t DropCell(const CubesLayout& layout, const CubesBoard& board, int32_t from, int32_t dropped);

/// Whether every target cell holds its cube.
struct CubesTarget {
    int32_t cell = -1;
    int32_t cube = -1;
};
bool TargetsMet(const CubesBoard& board, const std::vector<CubesTarget>& targets);

/// The fewest moves (a cube moved, or the lift moved to another level) that meet the targets:
/// -1 when none do, -2 when the search gave up after `maxStates` boards.
int32_t FewestMoves(const CubesLayout& layout, const CubesBoard& start, const std::vector<CubesTarget>& targets,
                    int32_t maxStates = 200000);

}  // namespace game
