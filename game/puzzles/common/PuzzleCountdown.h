#pragma once
// A puzzle's clock for games against time. It runs on the puzzle controller (like the waits
// after an outcome), counts scaled game time only while its puzzle is in play (shown, not
// finished, input not blocked, not paused by the game), stops when the puzzle is hidden and is
// cleared by Restart. The end action runs once, when the count reaches zero.
#include "engine/routine/Routine.h"

#include <functional>

namespace Puzzles::Common {

class Puzzle;

class PuzzleCountdown {
public:
    explicit PuzzleCountdown(Puzzle& owner) : _owner(owner) {}
    ~PuzzleCountdown() { Halt(); }
    PuzzleCountdown(const PuzzleCountdown&) = delete;
    PuzzleCountdown& operator=(const PuzzleCountdown&) = delete;

    /// Counts `seconds` from the start (a running count starts over); `onEnd` runs at zero.
    void Start(float seconds, std::function<void()> onEnd = {});
    /// Halts the count where it stands; the end action does not run.
    void Stop();
    /// Goes on with a stopped count from where it stopped (nothing when none is left).
    void Resume();
    /// No count at all: stopped, nothing elapsed, nothing remaining.
    void Reset();
    /// Holds the count for the game's own reasons (a card turning, a scene playing).
    void SetPaused(bool paused) { _paused = paused; }
    bool Paused() const { return _paused; }

    /// Started and neither stopped nor ended.
    bool Running() const { return _running; }
    /// Counting this frame: running and its puzzle in play.
    bool Ticking() const;
    float Duration() const { return _duration; }
    float Elapsed() const { return _elapsed; }
    float Remaining() const { return _duration > _elapsed ? _duration - _elapsed : 0.0f; }

private:
    static engine::Routine Tick(PuzzleCountdown* self, uint64_t run);
    void Launch();
    void Halt();

    Puzzle& _owner;
    std::function<void()> _onEnd;
    engine::RoutineHandle _routine;
    float _duration = 0.0f, _elapsed = 0.0f;
    bool _running = false, _paused = false;
    uint64_t _run = 0;  ///< which Start the running routine belongs to
};

}  // namespace Puzzles::Common
