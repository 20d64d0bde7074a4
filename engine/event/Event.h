#pragma once
// Multicast events for code-side listeners.
//
//   engine::Event<int> BalanceChanged;
//   auto token = BalanceChanged.Add([](int gems) { ... });
//   BalanceChanged.Add(this, [this](int gems) { ... });   // dropped once `this` object dies
//   engine::Subscription sub = BalanceChanged.Subscribe(fn); // unsubscribes when `sub` dies
//   BalanceChanged.Invoke(12);
//
// Listeners run in registration order. Removing a listener while the event runs is safe and
// skips nobody else; a listener added while the event runs first fires on the next Invoke.
// Invoke never allocates: it walks the list by index and compacts removed entries once the
// outermost Invoke returns (nested Invokes are fine).
#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
/// The part of an event's state a Subscription needs, independent of the argument types.
class EventStateBase {
public:
    virtual ~EventStateBase() = default;
    virtual void Remove(uint64_t token) = 0;
};
}  // namespace detail

/// Removes one listener when destroyed; safe when the event died first. Move-only.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventStateBase> state, uint64_t token)
        : _state(std::move(state)), _token(token) {}
    Subscription(Subscription&& other) noexcept : _state(std::move(other._state)), _token(other._token) {
        other._token = 0;
    }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _state = std::move(other._state);
            _token = other._token;
            other._token = 0;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    /// Unsubscribes now (no-op when already done or the event is gone).
    void Reset() {
        if (_token != 0)
            if (auto s = _state.lock()) s->Remove(_token);
        _state.reset();
        _token = 0;
    }
    bool Active() const { return _token != 0 && !_state.expired(); }

private:
    std::weak_ptr<detail::EventStateBase> _state;
    uint64_t _token = 0;
};

template <typename... Args>
class Event {
public:
    using Token = uint64_t;  ///< 0 is never a valid token
    using Handler = std::function<void(Args...)>;

    Event() : _state(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    // A moved-from event is empty but usable.
    Event(Event&& other) noexcept : _state(std::exchange(other._state, std::make_shared<State>())) {}
    Event& operator=(Event&& other) noexcept {
        std::swap(_state, other._state);
        return *this;
    }

    Token Add(Handler fn) { return _state->Add(std::move(fn), ObjectId{}); }
    /// The listener is skipped and dropped once `owner` is destroyed.
    Token Add(const Object* owner, Handler fn) {
        return _state->Add(std::move(fn), owner ? owner->Id() : ObjectId{});
    }
    /// A handle that removes the listener when it goes out of scope.
    [[nodiscard]] Subscription Subscribe(Handler fn) {
        return Subscription(std::weak_ptr<detail::EventStateBase>(_state), Add(std::move(fn)));
    }
    [[nodiscard]] Subscription Subscribe(const Object* owner, Handler fn) {
        return Subscription(std::weak_ptr<detail::EventStateBase>(_state), Add(owner, std::move(fn)));
    }
    void Remove(Token token) { _state->Remove(token); }
    void Clear() { _state->Clear(); }

    /// Listeners not yet removed (owners are checked lazily, at the next Invoke).
    size_t ListenerCount() const { return _state->live; }
    bool HasListeners() const { return _state->live > 0; }

    void Invoke(Args... args) const {
        // A listener may destroy the object that owns this event: keep the state alive.
        std::shared_ptr<State> state = _state;
        ++state->depth;
        const size_t n = state->entries.size();  // later additions wait for the next call
        for (size_t i = 0; i < n; ++i) {
            Entry* e = state->entries[i].get();
            if (e->token == 0) continue;
            if (!e->owner.IsNone() && !Object::Find(e->owner)) {
                state->Drop(*e);
                continue;
            }
            e->fn(args...);
        }
        if (--state->depth == 0 && state->dead > 0) state->Compact();
    }
    void operator()(Args... args) const { Invoke(args...); }

    // Names the camera and UI code already use.
    Token AddListener(Handler fn) { return Add(std::move(fn)); }
    void RemoveListener(Token token) { Remove(token); }

private:
    struct Entry {
        Token token;
        ObjectId owner;
        Handler fn;
    };
    // Entries are boxed so a listener that adds another (growing the vector) keeps running
    // from a stable address.
    struct State final : detail::EventStateBase {
        std::vector<std::unique_ptr<Entry>> entries;
        Token next = 1;
        size_t live = 0;
        size_t dead = 0;
        int depth = 0;

        Token Add(Handler fn, ObjectId owner) {
            if (!fn) return 0;
            Token t = next++;
            entries.push_back(std::make_unique<Entry>(Entry{t, owner, std::move(fn)}));
            ++live;
            return t;
        }
        void Drop(Entry& e) {
            e.token = 0;  // the function itself may be running; it goes at compaction
            --live;
            ++dead;
        }
        void Remove(uint64_t token) override {
            if (token == 0) return;
            for (auto& e : entries)
                if (e->token == token) {
                    Drop(*e);
                    break;
                }
            if (depth == 0) Compact();
        }
        void Clear() {
            for (auto& e : entries)
                if (e->token != 0) Drop(*e);
            if (depth == 0) Compact();
        }
        void Compact() {
            std::erase_if(entries, [](const std::unique_ptr<Entry>& e) { return e->token == 0; });
            dead = 0;
        }
    };
    std::shared_ptr<State> _state;
};

}  // namespace engine
