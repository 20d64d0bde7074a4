#include "game/puzzles/common/PuzzleCountdown.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/puzzles/common/Puzzle.h"
#include "game/puzzles/common/PuzzlesController.h"

namespace Puzzles::Common {

void PuzzleCountdown::Start(float seconds, std::function<void()> onEnd) {
    Halt();
    _onEnd = std::move(onEnd);
    _duration = seconds > 0.0f ? seconds : 0.0f;
    _elapsed = 0.0f;
    Launch();
}

void PuzzleCountdown::Stop() { Halt(); }

void PuzzleCountdown::Resume() {
    if (_running || Remaining() <= 0.0f) return;
    Launch();
}

void PuzzleCountdown::Reset() {
    Halt();
    _onEnd = {};
    _duration = _elapsed = 0.0f;
    _paused = false;
}

bool PuzzleCountdown::Ticking() const {
    if (!_running || _paused || _owner.globalInputBlock || _owner.IsFinished()) return false;
    return _owner.gameObject() && _owner.gameObject()->ActiveInHierarchy();
}

void PuzzleCountdown::Launch() {
    _running = true;
    ++_run;
    // On the controller, which is never hidden: the puzzle's own object may be switched off.
    auto* owner = PuzzlesController::Instance();
    if (owner && owner->IsActiveAndEnabled())
        _routine = engine::StartRoutine(owner, Tick(this, _run));
    else
        _routine = engine::StartGlobalRoutine(Tick(this, _run));
}

void PuzzleCountdown::Halt() {
    _running = false;
    if (_routine.IsRunning()) engine::StopRoutine(_routine);
    _routine = {};
}

engine::Routine PuzzleCountdown::Tick(PuzzleCountdown* self, uint64_t run) {
    // The countdown lives in its puzzle, which halts it before going away.
    while (true) {
        co_await engine::NextFrame();
        if (!self->_running || self->_run != run) co_return;
        if (!self->Ticking()) continue;
        self->_elapsed += engine::Time::deltaTime();
        if (self->_elapsed < self->_duration) continue;
        self->_elapsed = self->_duration;
        self->_running = false;
        self->_routine = {};
        // Last: the action may restart the puzzle or start a new count.
        if (self->_onEnd) {
            auto onEnd = self->_onEnd;
            onEnd();
        }
        co_return;
    }
}

}  // namespace Puzzles::Common
