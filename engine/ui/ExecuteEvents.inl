#pragma once
// Template part of EventSystem.h: finding and calling handlers on an object and its parents.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <vector>

namespace engine::ui {

namespace detail {
/// The handlers an event goes to, as refs (a handler may destroy another one while it runs).
/// An object has a handful of handlers of a kind: the first eight are held in place, so sending
/// an event does not touch the heap.
class HandlerList {
public:
    void push_back(Ref<Component> ref) {
        if (_count < kInPlace) _inPlace[_count] = ref;
        else _more.push_back(ref);
        ++_count;
    }
    size_t size() const { return _count; }
    const Ref<Component>& operator[](size_t i) const { return i < kInPlace ? _inPlace[i] : _more[i - kInPlace]; }

private:
    static constexpr size_t kInPlace = 8;
    Ref<Component> _inPlace[kInPlace];
    size_t _count = 0;
    std::vector<Ref<Component>> _more;
};

/// The object's active and enabled components that implement H.
template <typename H>
bool CollectHandlers(GameObject* go, HandlerList* out) {
    if (!go || !go->ActiveInHierarchy()) return false;
    bool any = false;
    for (auto& c : go->Components()) {
        if (c->IsDestroyPending() || !c->IsActiveAndEnabled()) continue;
        if (dynamic_cast<H*>(c.get())) {
            any = true;
            if (!out) return true;
            out->push_back(Ref<Component>(c.get()));
        }
    }
    return any;
}
}  // namespace detail

template <typename H>
GameObject* GetEventHandler(GameObject* target) {
    for (GameObject* go = target; go;) {
        if (detail::CollectHandlers<H>(go, nullptr)) return go;
        Transform* parent = go->transform() ? go->transform()->Parent() : nullptr;
        go = parent ? parent->gameObject() : nullptr;
    }
    return nullptr;
}

/// Calls fn(H&) on each enabled handler of type H on `go` itself; returns whether any ran.
template <typename H, typename Fn>
bool Execute(GameObject* go, Fn&& fn) {
    detail::HandlerList handlers;
    if (!detail::CollectHandlers<H>(go, &handlers)) return false;
    for (size_t i = 0; i < handlers.size(); ++i) {
        Component* c = handlers[i].Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<H*>(c)) fn(*h);
    }
    return true;
}

template <typename H, typename Fn>
GameObject* ExecuteHierarchy(GameObject* target, Fn&& fn) {
    GameObject* handler = GetEventHandler<H>(target);
    if (handler) Execute<H>(handler, fn);
    return handler;
}

}  // namespace engine::ui
