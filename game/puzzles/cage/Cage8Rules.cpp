/*
 * Implements the colour grid's rules on a 16-bit integer, without touching scene objects.
 * DirectionOf turns an authored vector into a direction, Shift applies one cyclic move, and
 * MovesToMatch repeats Shift in a breadth-first search to find the shortest way to a target. The
 * functions keep no state between calls.
 */
#include "game/puzzles/cage/Cage8Rules.h"

#include "engine/core/Math.h"

#include <cmath>
#include <vector>

namespace game::Cage8Rules {

namespace {
// Allows for rounding in authored vectors: 0.995 still counts as 1, while 0.98 does not.
constexpr float kTolerance = 0.01f;
bool Near(float a, float b) { return std::fabs(a - b) <= kTolerance; }
bool Bit(uint16_t grid, int r, int c) { return (grid >> (r * kSize + c)) & 1u; }
void Put(uint16_t& grid, int r, int c, bool on) {
    // Row 1, column 2 gives bit 6. The casts are needed because shifts and bit operations promote
    // to int.
    const auto mask = static_cast<uint16_t>(1u << (r * kSize + c));
    grid = static_cast<uint16_t>(on ? grid | mask : grid & ~mask);
}
}  // namespace

std::optional<Cage8Direction> DirectionOf(const engine::Vector2& v) {
    if (Near(v.x, 0.0f) && Near(v.y, 1.0f)) return Cage8Direction::Up;
    if (Near(v.x, 0.0f) && Near(v.y, -1.0f)) return Cage8Direction::Down;
    if (Near(v.x, 1.0f) && Near(v.y, 0.0f)) return Cage8Direction::Right;
    if (Near(v.x, -1.0f) && Near(v.y, 0.0f)) return Cage8Direction::Left;
    return std::nullopt;
}

uint16_t Shift(uint16_t grid, Cage8Move move) {
    const int i = move.index;
    if (i < 0 || i >= kSize) return grid;
    // Reads come from `grid` and writes go to `out`; shifting in place would overwrite the disc
    // that has to wrap round.
    uint16_t out = grid;
    for (int k = 0; k < kSize; ++k) {
        // `from` is where the disc arriving at k comes from. For right and down, k = 0 takes 3 and
        // k = 1 takes 0, so a lone green at bit 0 shifted right lands on bit 1. Adding kSize
        // before subtracting keeps the remainder from going negative.
        const int from = move.direction == Cage8Direction::Up || move.direction == Cage8Direction::Left ? (k + 1) % kSize
                                                                                                          : (k + kSize - 1) % kSize;
        if (move.direction == Cage8Direction::Up || move.direction == Cage8Direction::Down)
            Put(out, k, i, Bit(grid, from, i));  // column i: row k takes row `from`
        else
            Put(out, i, k, Bit(grid, i, from));  // row i: column k takes column `from`
    }
    return out;
}

int MovesToMatch(uint16_t start, uint16_t target, const Cage8Move* moves, int count) {
    // Breadth-first over the 2^16 grids; the start is not a goal by itself.
    std::vector<int32_t> depth(size_t{1} << kDiscs, -1);
    // Entries are read by index and not removed. Each grid enters at most once, so the queue stops
    // at 65536 entries and the search ends.
    std::vector<uint16_t> queue{start};
    depth[start] = 0;
    for (size_t k = 0; k < queue.size(); ++k)
        for (int m = 0; m < count; ++m) {
            const uint16_t next = Shift(queue[k], moves[m]);
            // Tested before the visited check, so a start equal to the target can still be reached
            // again: with only a right arrow on a row holding one green disc, the answer is 4.
            if (next == target) return depth[queue[k]] + 1;
            if (depth[next] < 0) {
                depth[next] = depth[queue[k]] + 1;
                queue.push_back(next);
            }
        }
    return -1;
}

}  // namespace game::Cage8Rules
