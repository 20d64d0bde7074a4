/*
 * Runs a coroutine as a child of the one awaiting it. co_await makes an Awaiter that stores the
 * awaiting coroutine in the child's promise, hands down the routine's root handle and switches to
 * the child. When the child ends, FinalAwaiter switches back, and await_resume takes the value or
 * rethrows the stored exception. The Task owns the frame throughout, so it must outlive the await;
 * Release passes that duty to the caller.
 */
#pragma once
// Task<T>: an awaitable result. Lazy (runs when awaited), move-only, owns its coroutine frame;
// destroying a Task destroys its frame and whatever it was awaiting.
//     engine::Task<int> CountItems(std::string path);
//     int n = co_await CountItems("items/rope");
// Exceptions travel to the awaiter. To run one without awaiting it, see StartTask (Routine.h).
#include "engine/routine/PromiseBase.h"

#include <coroutine>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace engine {

template <typename T = void>
class Task;

namespace detail {

struct TaskPromiseBase : PromiseBase {
    std::coroutine_handle<> continuation;
    std::exception_ptr exception;

    std::suspend_always initial_suspend() noexcept { return {}; }
    // The frame stays suspended at its end instead of freeing itself, so the awaiter can still
    // read value or exception. Returning the continuation switches to it directly, without
    // deepening the stack; a task with no awaiter returns to whoever resumed it.
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            std::coroutine_handle<> next = h.promise().continuation;
            return next ? next : std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { exception = std::current_exception(); }
};

template <typename T>
struct TaskPromise : TaskPromiseBase {
    std::optional<T> value;
    Task<T> get_return_object() noexcept;
    template <typename U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
    // Moves the value out, so it can be taken once.
    T TakeResult() {
        if (exception) std::rethrow_exception(exception);
        return std::move(*value);
    }
};

template <>
struct TaskPromise<void> : TaskPromiseBase {
    Task<void> get_return_object() noexcept;
    void return_void() noexcept {}
    void TakeResult() {
        if (exception) std::rethrow_exception(exception);
    }
};

}  // namespace detail

template <typename T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) noexcept : _h(h) {}
    Task(Task&& other) noexcept : _h(std::exchange(other._h, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            // A frame this Task already owns goes first, or it would leak.
            if (_h) _h.destroy();
            _h = std::exchange(other._h, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (_h) _h.destroy();
    }

    bool IsValid() const { return static_cast<bool>(_h); }
    /// Finished (or empty).
    bool IsReady() const { return !_h || _h.done(); }

    struct Awaiter {
        Handle h;
        // An empty task counts as ready so that the await goes straight to await_resume, which
        // throws.
        bool await_ready() const noexcept { return !h || h.done(); }
        template <typename P>
            requires std::is_base_of_v<detail::PromiseBase, P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> awaiting) noexcept {
            h.promise().continuation = awaiting;
            // If a routine awaits B and B awaits C, C gets the routine's root from B, so a wait
            // inside C parks the routine's slot with C as the leaf.
            h.promise().root = awaiting.promise().root;
            return h;
        }
        T await_resume() {
            if (!h) throw std::logic_error("awaiting an empty task");
            return h.promise().TakeResult();
        }
    };
    Awaiter operator co_await() & noexcept { return Awaiter{_h}; }
    Awaiter operator co_await() && noexcept { return Awaiter{_h}; }

    /// Gives up ownership of the frame (the routine runner takes it).
    Handle Release() noexcept { return std::exchange(_h, {}); }

private:
    Handle _h;
};

namespace detail {
template <typename T>
Task<T> TaskPromise<T>::get_return_object() noexcept {
    return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}
inline Task<void> TaskPromise<void>::get_return_object() noexcept {
    return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}
}  // namespace detail

}  // namespace engine
