#pragma once
// Routines: fire-and-forget coroutines owned by a component. A routine stops when its owner is
// disabled or destroyed and is never resumed after that. Write them as member functions that
// take their parameters by value (no capturing lambda coroutines), and re-check every Ref after
// each co_await:
//
//     engine::Routine Door::Swing(float seconds) {
//         co_await engine::WaitForSeconds(seconds);
//         if (auto* key = _key.Get()) key->Use();
//     }
//     engine::StartRoutine(this, Swing(0.5f));
//
// A routine runs at once up to its first wait; waits are checked in the routine phase of later
// frames. Stopping only marks a routine; its frame is destroyed once its current resume returns,
// so a routine may disable or destroy its own component. An exception escaping a routine is
// logged as an error and ends it.
#include "engine/routine/PromiseBase.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/routine/Task.h"
#include "engine/routine/WaitInstruction.h"

#include <coroutine>
#include <cstddef>
#include <utility>

namespace engine {

class Component;

class [[nodiscard]] Routine {
public:
    struct promise_type : detail::PromiseBase {
        Routine get_return_object() noexcept {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) noexcept : _h(h) {}
    Routine(Routine&& other) noexcept : _h(std::exchange(other._h, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (_h) _h.destroy();
            _h = std::exchange(other._h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (_h) _h.destroy();
    }

    bool IsValid() const { return static_cast<bool>(_h); }
    Handle Release() noexcept { return std::exchange(_h, {}); }

private:
    Handle _h;
};

/// Starts a routine owned by `owner`, which must be active and enabled (otherwise an error is
/// logged, nothing runs and the handle is empty).
RoutineHandle StartRoutine(Component* owner, Routine routine);
/// Starts a routine that no component owns; only StopRoutine or StopAllRoutines() end it early.
RoutineHandle StartGlobalRoutine(Routine routine);
/// Runs a task fire-and-forget, owned by `owner` like a routine.
RoutineHandle StartTask(Component* owner, Task<void> task);
/// Runs a task fire-and-forget with no owner.
RoutineHandle StartGlobalTask(Task<void> task);

void StopRoutine(RoutineHandle routine);
void StopAllRoutines(Component* owner);
/// Stops every routine, owned or global (tests and shutdown).
void StopAllRoutines();
/// Routines started and not yet ended.
size_t RunningRoutineCount();

}  // namespace engine
