#pragma once
// Designer event lists: the calls a scene file wires to an event (target object, component,
// method, optional fixed argument), resolved once when the scene loads and run in order, plus
// code-side listeners like Event's.
//
//   engine::SceneEvent<> OnClick;          // no argument
//   engine::SceneEvent<int> OnValueChanged; // calls without a fixed "arg" receive the value
//
// The scene loader (through the type registry) fills the bindings; code only invokes and
// listens. A binding whose target was destroyed is skipped with one log line per call.
#include "engine/core/Object.h"
#include "engine/event/Event.h"

#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace engine {

/// One resolved designer call.
struct SceneEventBinding {
    ObjectId target;    ///< game object or component the method runs on
    std::string label;  ///< "Crate/Clickable.SetActive", for log lines
    /// The method, looked up once at load: (target, argument or nullptr).
    std::function<void(Object*, const void*)> call;
    std::shared_ptr<const void> fixedArg;  ///< the file's "arg", if any
    const void* argType = nullptr;         ///< the type registry's description of fixedArg
    bool dynamicArg = false;               ///< pass the event's own argument
};

class SceneEventBase {
public:
    SceneEventBase() = default;
    SceneEventBase(const SceneEventBase&) = default;
    SceneEventBase& operator=(const SceneEventBase&) = default;

    size_t BindingCount() const { return _bindings ? _bindings->size() : 0; }
    const std::vector<SceneEventBinding>& Bindings() const;
    void SetBindings(std::vector<SceneEventBinding> bindings);
    void AddBinding(SceneEventBinding binding);
    void ClearBindings() { _bindings.reset(); }

protected:
    void InvokeBindings(const void* dynamicArg) const;

private:
    // Shared and immutable: copies made by Instantiate share it until retargeted, and a call
    // that destroys this event's owner cannot pull the list from under the loop.
    std::shared_ptr<const std::vector<SceneEventBinding>> _bindings;
};

template <typename T = void>
class SceneEvent : public SceneEventBase {
public:
    using Token = typename Event<const T&>::Token;
    using ArgType = T;

    SceneEvent() : _listeners(std::make_shared<Event<const T&>>()) {}
    /// Copies the designer bindings; code-side listeners stay with the original.
    SceneEvent(const SceneEvent& other)
        : SceneEventBase(other), _listeners(std::make_shared<Event<const T&>>()) {}
    SceneEvent& operator=(const SceneEvent& other) {
        SceneEventBase::operator=(other);
        return *this;
    }
    /// Moving keeps the listeners (a growing vector of holders must not drop them).
    SceneEvent(SceneEvent&& other) noexcept
        : SceneEventBase(std::move(other)), _listeners(std::exchange(other._listeners, std::make_shared<Event<const T&>>())) {}
    SceneEvent& operator=(SceneEvent&& other) noexcept {
        SceneEventBase::operator=(std::move(other));
        _listeners = std::exchange(other._listeners, std::make_shared<Event<const T&>>());
        return *this;
    }

    Token AddListener(std::function<void(const T&)> fn) { return _listeners->Add(std::move(fn)); }
    Token AddListener(const Object* owner, std::function<void(const T&)> fn) {
        return _listeners->Add(owner, std::move(fn));
    }
    void RemoveListener(Token token) { _listeners->Remove(token); }
    void RemoveAllListeners() { _listeners->Clear(); }
    size_t ListenerCount() const { return _listeners->ListenerCount(); }

    /// Runs the designer calls in order, then the code-side listeners. A call may destroy the
    /// object this event belongs to; the listeners still run.
    void Invoke(const T& arg) const {
        std::shared_ptr<Event<const T&>> listeners = _listeners;
        InvokeBindings(&arg);
        listeners->Invoke(arg);
    }

private:
    std::shared_ptr<Event<const T&>> _listeners;
};

template <>
class SceneEvent<void> : public SceneEventBase {
public:
    using Token = Event<>::Token;
    using ArgType = void;

    SceneEvent() : _listeners(std::make_shared<Event<>>()) {}
    SceneEvent(const SceneEvent& other) : SceneEventBase(other), _listeners(std::make_shared<Event<>>()) {}
    SceneEvent& operator=(const SceneEvent& other) {
        SceneEventBase::operator=(other);
        return *this;
    }
    /// Moving keeps the listeners (a growing vector of holders must not drop them).
    SceneEvent(SceneEvent&& other) noexcept
        : SceneEventBase(std::move(other)), _listeners(std::exchange(other._listeners, std::make_shared<Event<>>())) {}
    SceneEvent& operator=(SceneEvent&& other) noexcept {
        SceneEventBase::operator=(std::move(other));
        _listeners = std::exchange(other._listeners, std::make_shared<Event<>>());
        return *this;
    }

    Token AddListener(std::function<void()> fn) { return _listeners->Add(std::move(fn)); }
    Token AddListener(const Object* owner, std::function<void()> fn) {
        return _listeners->Add(owner, std::move(fn));
    }
    void RemoveListener(Token token) { _listeners->Remove(token); }
    void RemoveAllListeners() { _listeners->Clear(); }
    size_t ListenerCount() const { return _listeners->ListenerCount(); }

    void Invoke() const {
        std::shared_ptr<Event<>> listeners = _listeners;
        InvokeBindings(nullptr);
        listeners->Invoke();
    }

private:
    std::shared_ptr<Event<>> _listeners;
};

}  // namespace engine
