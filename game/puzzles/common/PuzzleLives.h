#pragma once
// A puzzle's lives (hearts): lost one at a time, refilled by Restart. Out of lives is announced
// on every loss that leaves none, also when none were left, so a game can always reset.
#include "engine/event/Event.h"

namespace Puzzles::Common {

class PuzzleLives {
public:
    /// `count` lives, all of them left; Refill comes back to this count.
    void Reset(int count);
    /// All lives back.
    void Refill();
    /// One life less; returns how many are left.
    int Lose();

    int Remaining() const { return _remaining; }
    int Max() const { return _max; }
    bool Empty() const { return _remaining == 0; }

    /// Lives left, after every loss, Reset and Refill.
    engine::Event<int> OnChanged;
    /// A loss left no lives.
    engine::Event<> OnOutOfLives;

private:
    int _max = 0, _remaining = 0;
};

}  // namespace Puzzles::Common
