/*
 * Does the arithmetic of angles and dependencies on plain numbers. A state of the puzzle is one
 * mask with a bit for each plate on its goal; DependenciesHold and CanGrab judge a single move on
 * it, and AllCanSnap tries such moves from state to state.
 */
#include "game/puzzles/plates/Plates9Rules.h"

#include <cmath>

namespace game::Plates9Rules {

float WrapAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    // fmod keeps the sign, so 270 becomes -90, -190 becomes 170 and -180 becomes 180.
    if (a <= -180.0f) a += 360.0f;
    if (a > 180.0f) a -= 360.0f;
    return a;
}

bool PastTarget(float currentY, float targetY, bool rightDir, float offset) {
    return rightDir ? currentY >= targetY + offset : currentY <= targetY - offset;
}

bool DependenciesHold(const Needs& needs, uint32_t onMask) {
    return (onMask & needs.onTarget) == needs.onTarget && (onMask & needs.offTarget) == 0;
}

bool CanGrab(const Needs& needs, uint32_t onMask, uint32_t bit) { return !(onMask & bit) || (onMask & needs.blockers) == 0; }

bool AllCanSnap(const std::vector<Needs>& plates, uint32_t start, uint32_t fixed) {
    const size_t n = plates.size();
    if (n == 0) return true;
    if (n > 16) return true;
    const uint32_t all = (1u << n) - 1;
    std::vector<bool> seen(size_t{1} << n);
    std::vector<uint32_t> queue{start & all};
    seen[start & all] = true;
    // The queue grows while it is read, and seen admits each mask once, so the search ends after
    // at most 2^n states.
    for (size_t k = 0; k < queue.size(); ++k) {
        const uint32_t s = queue[k];
        if (s == all) return true;
        for (size_t i = 0; i < n; ++i) {
            const uint32_t bit = 1u << i;
            if ((fixed & bit) || !CanGrab(plates[i], s, bit)) continue;
            // A grabbed plate leaves its goal; it snaps again when it may.
            const uint32_t off = s & ~bit;
            for (const uint32_t next : {off, DependenciesHold(plates[i], off) ? off | bit : off})
                if (next != s && !seen[next]) {
                    seen[next] = true;
                    queue.push_back(next);
                }
        }
    }
    return false;
}

}  // namespace game::Plates9Rules
