#pragma once
// Weak handle to an engine object: reads as empty once the target is destroyed.
#include "engine/core/Object.h"

#include <type_traits>

namespace engine {

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : _id(other.Id()) {}

    void Reset(T* target = nullptr) {
        if (!target) {
            _id = {};
            return;
        }
        _id = AsObject(target)->Id();
    }

    /// The live target, or nullptr when it is gone (or was never set).
    T* Get() const {
        Object* o = Object::Find(_id);
        if (!o) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T*>(o);
        } else {
            return dynamic_cast<T*>(o);  // interface refs
        }
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }

    ObjectId Id() const { return _id; }
    friend bool operator==(const Ref& a, const Ref& b) { return a._id == b._id; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    static Object* AsObject(T* target) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return target;
        } else {
            return dynamic_cast<Object*>(target);
        }
    }
    ObjectId _id;
};

/// Builds a Ref from an id (for the scene loader and the type registry).
template <typename T>
Ref<T> RefFromId(ObjectId id) {
    Object* o = Object::Find(id);
    if (!o) return {};
    if constexpr (std::is_base_of_v<Object, T>) {
        return Ref<T>(dynamic_cast<T*>(o));
    } else {
        return Ref<T>(dynamic_cast<T*>(o));
    }
}

}  // namespace engine
