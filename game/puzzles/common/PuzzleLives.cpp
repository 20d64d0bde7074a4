/*
 * Counts lives down from a maximum that is never negative, announcing each change.
 */
#include "game/puzzles/common/PuzzleLives.h"

#include <algorithm>

namespace Puzzles::Common {

void PuzzleLives::Reset(int count) {
    _max = std::max(0, count);
    Refill();
}

void PuzzleLives::Refill() {
    _remaining = _max;
    OnChanged.Invoke(_remaining);
}

int PuzzleLives::Lose() {
    if (_remaining > 0) {
        --_remaining;
        OnChanged.Invoke(_remaining);
    }
    if (_remaining == 0) OnOutOfLives.Invoke();
    // Read after the handlers, so a refill made by one shows here.
    return _remaining;
}

}  // namespace Puzzles::Common
