#pragma once
// The foundry moulds' one move rule, on plain data so the game and its layout check share it:
// three moulds stacked on the casting table (2 on top, 3 in the middle, 4 below), each standing
// at a whole-degree turn about the table's up axis. A tap turns a mould, and the moulds it
// carries, by its step. The first pour needs mould 2 square with mould 3 (0 or 180 degrees
// between them); the casting needs mould 2 square with mould 4 and mould 3 across it (90 or 270).
#include <array>
#include <cstdint>
#include <vector>

namespace game {

namespace Foundry9Rules {
inline constexpr int kMolds = 3;  ///< index 0 is mould 2, 1 mould 3, 2 mould 4

/// Each mould's turn in whole degrees, 0..359.
using Turns = std::array<int32_t, kMolds>;

/// A tap: the moulds it turns (bit i for mould index i) and by how many degrees.
struct Tap {
    uint8_t molds = 0;
    int32_t degrees = 90;
};

/// A degree count brought into 0..359.
int32_t Wrap(int32_t degrees);
/// A float angle rounded to a whole degree (halves to even) and brought into 0..359, so a turn
/// that comes out as 359.9999 reads as 0.
int32_t WholeDegrees(float degrees);
/// The turn of mould `a` seen from mould `b`.
inline int32_t Relative(const Turns& t, int a, int b) { return Wrap(t[a] - t[b]); }

bool FirstPourReady(const Turns& t);  ///< mould 2 against mould 3 is 0 or 180
bool CastingReady(const Turns& t);    ///< mould 2 against 4 is 0 or 180, mould 3 against 4 is 90 or 270

Turns Apply(Turns t, const Tap& tap);

/// Fewest taps from `start` that make the first pour and then the casting, the first pour
/// heard after a tap (a start that already stands for it is counted after the first tap); -1
/// when no sequence of the taps gets there, 0 when there are too many turns to be sure.
int TapsToCast(const Turns& start, const std::vector<Tap>& taps);
}  // namespace Foundry9Rules

}  // namespace game
