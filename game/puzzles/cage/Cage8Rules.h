#pragma once
// The colour grid's one move rule, on plain data so the game and its layout check share it:
// a 4 x 4 grid of two colours is one bit per disc (row-major, bit r * 4 + c set for green), and
// a move shifts one row or one column by one step, cyclically.
#include "engine/core/Math.h"

#include <cstdint>
#include <optional>

namespace game {

enum class Cage8Color : int32_t { red = 0, green = 1 };

enum class Cage8Direction : int32_t { Up, Down, Right, Left };

struct Cage8Move {
    Cage8Direction direction = Cage8Direction::Up;
    int32_t index = 0;  ///< the column for up and down, the row for right and left
};

namespace Cage8Rules {
inline constexpr int kSize = 4;
inline constexpr int kDiscs = kSize * kSize;

/// The direction an arrow's unit vector names (up is +y), or none for any other vector.
std::optional<Cage8Direction> DirectionOf(const engine::Vector2& v);
/// The grid after the move; row 0 is the first row, so up moves every disc to the row before.
uint16_t Shift(uint16_t grid, Cage8Move move);
/// Fewest moves (at least one: a matching grid is only noticed after a move) from `start` to
/// `target` with the given moves, or -1 when no sequence gets there.
int MovesToMatch(uint16_t start, uint16_t target, const Cage8Move* moves, int count);
}  // namespace Cage8Rules

}  // namespace game
