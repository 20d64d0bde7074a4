#pragma once
// The connection tiles' one turn rule, on plain numbers so the game and its layout check share
// it. A tap reads the picture's angle as the transform reports it (0 up to 360), rounds it to a
// whole degree and turns the picture to that reading minus 60. The turned angle is compared with
// the target as it stands, signed: a turn from 0 is -60, so a target of -60 is met by that turn
// and a target of 300 by none.
namespace game::ConnectionsRules {

inline constexpr int kTurn = 60;
/// Turns of one tile before its readings repeat.
inline constexpr int kTurnsPerCycle = 360 / kTurn;

/// A whole degree, halves to the even neighbour.
int RoundDegrees(float degrees);
/// What a tap reads off the picture: its angle brought into 0 up to 360 and rounded; a reading
/// that rounds up to 360 (the angle a hair below a full turn) is 0.
int Reading(float degrees);
/// The angle a tap turns the picture to, from its reading.
inline int TurnedFrom(int reading) { return reading - kTurn; }
/// Whether a tile at `angle` (rounded) shows `target` (rounded the same way), signed.
inline bool Shows(int angle, float target) { return angle == RoundDegrees(target); }
/// Taps that bring a tile standing at `degrees` onto `target`, counting the tap that matches
/// (a match is only judged as a turn starts), or -1 when no turn ever matches.
int TapsToTarget(float degrees, float target);

}  // namespace game::ConnectionsRules
