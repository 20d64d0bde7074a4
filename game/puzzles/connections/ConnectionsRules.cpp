/*
 * Reduces angles to whole-degree readings and counts taps by replaying the turn rule over one
 * cycle.
 */
#include "game/puzzles/connections/ConnectionsRules.h"

#include <cmath>

namespace game::ConnectionsRules {

int RoundDegrees(float degrees) {
    // nearbyint follows the current rounding mode, round-to-nearest-even unless someone changed it.
    return static_cast<int>(std::nearbyint(degrees));
}

int Reading(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    // fmod keeps the sign, so -60 becomes 300 here.
    if (wrapped < 0.0f) wrapped += 360.0f;
    const int r = RoundDegrees(wrapped);
    return r >= 360 ? r - 360 : r;
}

int TapsToTarget(float degrees, float target) {
    int reading = Reading(degrees);
    // From 0 to a target of 180: -60, then 240, then 180, so 3.
    for (int taps = 1; taps <= kTurnsPerCycle; ++taps) {
        const int turned = TurnedFrom(reading);
        if (Shows(turned, target)) return taps;
        reading = Reading(static_cast<float>(turned));
    }
    return -1;
}

}  // namespace game::ConnectionsRules
