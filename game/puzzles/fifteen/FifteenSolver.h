#pragma once
// Proves a sliding-tiles start layout: breadth-first search over the game's own move rule for
// the shortest way to the solved layout, and a replay of the authored tap order.
#include <cstddef>
#include <string>
#include <vector>

namespace game {

struct FifteenCheck {
    bool solvable = false;        ///< the solved layout can be reached
    bool searchExhausted = false; ///< the search stopped at its state limit without an answer
    bool byStructure = false;     ///< solvable proven from the ring's shape, not by the search
    int shortest = -1;            ///< fewest taps, when the search found them
    bool solutionSolves = false;  ///< the authored taps, replayed, end solved
    std::string error;            ///< the first problem found, empty when none
};

class FifteenSolver {
public:
    /// layout: the tile Index held by each cell (-1 empty); solution: tile indices to tap.
    static FifteenCheck Check(const std::vector<int>& layout, const std::vector<int>& solution,
                              size_t stateLimit = 4'000'000);
    /// States the search visits at most when the ring's shape already settles solvability.
    static constexpr size_t kShortestSearchLimit = 40'000;
    static bool IsSolved(const std::vector<int>& layout);
    /// Taps the tile; false when it has no empty neighbour or is not on the field.
    static bool Tap(std::vector<int>& layout, int tile);
};

}  // namespace game
