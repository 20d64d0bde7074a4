#pragma once
// What a routine waits for: frames, scaled or real seconds, a condition, another routine.
// A value type, so game code can hand one to a delayed call:
//     co_await engine::WaitForSeconds(2.0f);
//     co_await engine::WaitUntil([door = engine::Ref<Door>(door)] { return !door || door->IsOpen(); });
#include "engine/routine/PromiseBase.h"
#include "engine/routine/RoutineHandle.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <type_traits>

namespace engine {

class WaitInstruction;

namespace detail {
/// Parks the running chain of `root` on `wait`, to be resumed at `leaf`.
void SuspendOn(RoutineHandle root, std::coroutine_handle<> leaf, WaitInstruction&& wait);
}  // namespace detail

class WaitInstruction {
public:
    enum class Kind : uint8_t { Frames, Seconds, SecondsRealtime, Until, While, Routine };

    /// The next frame.
    WaitInstruction() = default;
    static WaitInstruction Frames(int count);
    static WaitInstruction Seconds(float seconds);
    static WaitInstruction SecondsRealtime(float seconds);
    static WaitInstruction Until(std::function<bool()> condition);
    static WaitInstruction While(std::function<bool()> condition);
    static WaitInstruction Routine(RoutineHandle routine);

    Kind kind() const { return _kind; }
    float seconds() const { return _seconds; }
    int frames() const { return _frames; }

    /// True when there is nothing to wait for (a condition already met, a routine already over).
    /// Frame and time waits always take at least one frame.
    bool IsSatisfiedNow() const;

    struct Awaiter;
    Awaiter operator co_await() const&;
    Awaiter operator co_await() &&;

private:
    friend class RoutineScheduler;
    Kind _kind = Kind::Frames;
    int _frames = 1;
    float _seconds = 0.0f;
    std::function<bool()> _condition;
    RoutineHandle _routine;
};

struct WaitInstruction::Awaiter {
    WaitInstruction wait;
    bool await_ready() const { return wait.IsSatisfiedNow(); }
    template <typename P>
        requires std::is_base_of_v<detail::PromiseBase, P>
    void await_suspend(std::coroutine_handle<P> h) {
        detail::SuspendOn(h.promise().root, h, std::move(wait));
    }
    void await_resume() const noexcept {}
};
inline WaitInstruction::Awaiter WaitInstruction::operator co_await() const& { return Awaiter{*this}; }
inline WaitInstruction::Awaiter WaitInstruction::operator co_await() && { return Awaiter{std::move(*this)}; }

inline WaitInstruction NextFrame() { return {}; }
inline WaitInstruction WaitForFrames(int count) { return WaitInstruction::Frames(count); }
/// Scaled game seconds (stands still while the time scale is 0).
inline WaitInstruction WaitForSeconds(float seconds) { return WaitInstruction::Seconds(seconds); }
/// Real seconds, whatever the time scale.
inline WaitInstruction WaitForSecondsRealtime(float seconds) { return WaitInstruction::SecondsRealtime(seconds); }
/// Until the condition holds; checked once per frame in the routine phase.
inline WaitInstruction WaitUntil(std::function<bool()> condition) {
    return WaitInstruction::Until(std::move(condition));
}
/// While the condition holds; checked once per frame in the routine phase.
inline WaitInstruction WaitWhile(std::function<bool()> condition) {
    return WaitInstruction::While(std::move(condition));
}
/// Until another routine finishes or is stopped.
inline WaitInstruction WaitForRoutine(RoutineHandle routine) { return WaitInstruction::Routine(routine); }

/// `co_await handle;` waits for that routine to end.
inline WaitInstruction::Awaiter operator co_await(RoutineHandle routine) {
    return WaitInstruction::Awaiter{WaitInstruction::Routine(routine)};
}

}  // namespace engine
