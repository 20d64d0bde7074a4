/*
 * Checks what it is asked to start, then hands the bare coroutine frame to RoutineScheduler, which
 * also serves the stop and count calls. Tasks take the same path once wrapped in a routine. A
 * rejected start returns an empty handle.
 */
#include "engine/routine/Routine.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/routine/RoutineScheduler.h"

#include <exception>

namespace engine {

namespace {
// The task is a by-value parameter, so it lives in this coroutine's frame for as long as it is
// awaited.
Routine RunTask(Task<void> task) { co_await std::move(task); }

std::string Describe(const Component* c) {
    std::string name = c->gameObject() ? c->gameObject()->Name() : c->Name();
    return fmt::format("{} ({})", name, c->TypeName());
}
}  // namespace

// The bare throw raises the current exception again to sort it by type. Since it is caught here,
// it does not reach the code that resumed the routine.
void Routine::promise_type::unhandled_exception() noexcept {
    std::string who = RoutineScheduler::Get().OwnerName(root);
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Routine of {} failed: {}", who, e.what());
    } catch (...) {
        Log::Error("Routine of {} failed with an unknown exception", who);
    }
}

RoutineHandle StartRoutine(Component* owner, Routine routine) {
    if (!routine.IsValid()) return {};
    if (!owner) {
        Log::Error("A routine needs an owner component (StartGlobalRoutine runs one without)");
        return {};
    }
    // A refused routine is still held by the parameter, whose destructor destroys the frame before
    // any of its body has run.
    if (!owner->IsActiveAndEnabled()) {
        Log::Error("Routine couldn't be started because {} is not active and enabled", Describe(owner));
        return {};
    }
    // Release empties the parameter, so its destructor leaves the frame alone.
    Routine::Handle h = routine.Release();
    return RoutineScheduler::Get().Start(owner, true, h, &h.promise().root);
}

RoutineHandle StartGlobalRoutine(Routine routine) {
    if (!routine.IsValid()) return {};
    Routine::Handle h = routine.Release();
    return RoutineScheduler::Get().Start(nullptr, false, h, &h.promise().root);
}

RoutineHandle StartTask(Component* owner, Task<void> task) {
    if (!task.IsValid()) return {};
    return StartRoutine(owner, RunTask(std::move(task)));
}

RoutineHandle StartGlobalTask(Task<void> task) {
    if (!task.IsValid()) return {};
    return StartGlobalRoutine(RunTask(std::move(task)));
}

void StopRoutine(RoutineHandle routine) { RoutineScheduler::Get().Stop(routine); }
void StopAllRoutines(Component* owner) {
    if (owner) RoutineScheduler::Get().StopAllOf(owner);
}
void StopAllRoutines() { RoutineScheduler::Get().StopAll(); }
size_t RunningRoutineCount() { return RoutineScheduler::Get().RunningCount(); }

}  // namespace engine
