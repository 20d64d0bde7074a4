#pragma once
// The water rules, on plain numbers, for the game and for its layout check alike: how much a
// vessel takes and gives, what a tap does, the state a fill shows, and a breadth-first search
// over every pour and tap for the fewest moves to a pattern of states.
#include <cstdint>
#include <optional>
#include <vector>

namespace game::vessels {

/// The state a vessel shows: 1 holding its target amount (full or not), 2 full, 0 otherwise.
int32_t StateOf(int32_t filled, int32_t target, int32_t max);
/// Units a vessel holding `filled` of `max` accepts of `amount`: never past its brim.
int32_t Takes(int32_t filled, int32_t max, int32_t amount);
/// Units a vessel holding `filled` gives of `amount`: never below empty.
int32_t Gives(int32_t filled, int32_t amount);

enum class TapEffect { None, Fill, Empty };
/// A tap fills a source vessel to its brim (a full one ignores it) and empties any other.
TapEffect TapOf(bool source, int32_t filled, int32_t max);

struct VesselRule {
    int32_t max = 0;
    int32_t target = 0;
    bool source = false;  ///< a tap fills it (a tap or a well)
};

/// One move: a tap on `from` (`to` < 0), or `from` poured into `to`.
struct Move {
    int from = 0;
    int to = -1;
};

/// Applies a move to the fills; false when it moves no water (the game refuses it).
bool Apply(const std::vector<VesselRule>& vessels, const Move& move, std::vector<int32_t>& fills);
bool Matches(const std::vector<VesselRule>& vessels, const std::vector<int32_t>& fills, const std::vector<int32_t>& pattern);

/// The fewest moves from `fills` to the pattern; empty optional when it cannot be reached, and
/// `searched` false (and no answer) when the vessels have too many fill combinations to search.
struct SearchResult {
    bool searched = false;
    std::optional<std::vector<Move>> moves;
};
SearchResult Solve(const std::vector<VesselRule>& vessels, const std::vector<int32_t>& fills, const std::vector<int32_t>& pattern);

}  // namespace game::vessels
