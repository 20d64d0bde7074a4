/*
 * Builds the values that say what a routine waits for, and passes parked waits to the scheduler.
 * An awaited instruction first asks IsSatisfiedNow; only if that is false does SuspendOn hand it
 * to Suspend, after which the scheduler does the checking each frame.
 */
#include "engine/routine/WaitInstruction.h"

#include "engine/routine/RoutineScheduler.h"

namespace engine {

WaitInstruction WaitInstruction::Frames(int count) {
    WaitInstruction w;
    // _kind keeps its default, Frames.
    w._frames = count;
    return w;
}

WaitInstruction WaitInstruction::Seconds(float seconds) {
    WaitInstruction w;
    w._kind = Kind::Seconds;
    w._seconds = seconds;
    return w;
}

WaitInstruction WaitInstruction::SecondsRealtime(float seconds) {
    WaitInstruction w;
    w._kind = Kind::SecondsRealtime;
    w._seconds = seconds;
    return w;
}

WaitInstruction WaitInstruction::Until(std::function<bool()> condition) {
    WaitInstruction w;
    w._kind = Kind::Until;
    w._condition = std::move(condition);
    return w;
}

WaitInstruction WaitInstruction::While(std::function<bool()> condition) {
    WaitInstruction w;
    w._kind = Kind::While;
    w._condition = std::move(condition);
    return w;
}

WaitInstruction WaitInstruction::Routine(RoutineHandle routine) {
    WaitInstruction w;
    w._kind = Kind::Routine;
    w._routine = routine;
    return w;
}

bool WaitInstruction::IsSatisfiedNow() const {
    switch (_kind) {
        case Kind::Frames: return _frames <= 0;
        // Even 0 seconds parks the routine, so it goes on in a later frame at the earliest.
        case Kind::Seconds:
        case Kind::SecondsRealtime: return false;
        case Kind::Until: return !_condition || _condition();
        case Kind::While: return !_condition || !_condition();
        // A default handle, or one whose routine is over, is not running and ends the wait at
        // once.
        case Kind::Routine: return !_routine.IsRunning();
    }
    return true;
}

bool RoutineHandle::IsRunning() const { return RoutineScheduler::Get().IsRunning(*this); }

namespace detail {
void SuspendOn(RoutineHandle root, std::coroutine_handle<> leaf, WaitInstruction&& wait) {
    RoutineScheduler::Get().Suspend(root, leaf, std::move(wait));
}
}  // namespace detail

}  // namespace engine
