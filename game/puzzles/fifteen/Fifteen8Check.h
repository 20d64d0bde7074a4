#pragma once
// The sliding blocks' layout check. The board is read from the same colliders the physics
// uses: one local unit of the blocks' parent is one cell, walls are the solid boxes on it, the
// exit is the target's trigger. A push slides a block cell by cell until the next cell is taken
// (the block stops without moving when that is the first one), and the win block wins by
// passing over the exit. The check proves the exit reachable by a breadth-first search over the
// blocks' positions and replays the drag hints, if any, through the same slide.
#include "game/puzzles/common/SolutionCheck.h"

#include <cstdint>
#include <vector>

namespace game {

struct Fifteen8Board {
    struct Box {
        int x0, y0, x1, y1;  ///< cells covered, inclusive
        bool Covers(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
    };
    std::vector<Box> walls;
    std::vector<Box> blocks;  ///< at their start cells
    Box exit{0, 0, -1, -1};
    int winBlock = -1;
    Box bounds{0, 0, -1, -1};  ///< everything on the board; a slide leaving it falls off

    /// Block positions as offsets from their start cells, two per block.
    using State = std::vector<int16_t>;
    struct Slide {
        bool moved = false;
        bool offBoard = false;    ///< nothing stops the block
        bool passesExit = false;  ///< the win block went over the exit
        int cells = 0;
    };
    Slide Push(const State& state, int block, int dx, int dy) const;
    /// A push that nothing stops: the block slides off the board.
    struct Escape {
        int block = -1;
        const char* direction = "";
    };
    /// Fewest pushes to win (-1: none within `stateLimit` states, see `exhausted`); the first
    /// push found that slides a block off the board goes to `escape`.
    int Solve(size_t stateLimit, bool* exhausted, Escape* escape) const;

private:
    bool Taken(const State& state, int self, int x, int y) const;
};

class Fifteen8Check {
public:
    /// The family's layout check, search included.
    static void CheckLayout(Puzzles::Common::Puzzle& puzzle, Puzzles::Common::LayoutReport& report) {
        Inspect(puzzle, report, true);
    }
    /// Without `search`, only what can be seen at once (the puzzle's own start-up uses that).
    static void Inspect(Puzzles::Common::Puzzle& puzzle, Puzzles::Common::LayoutReport& report, bool search);
    static constexpr size_t kStateLimit = 200'000;
};

}  // namespace game
