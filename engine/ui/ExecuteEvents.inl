#pragma once
// Template part of EventSystem.h: finding and calling handlers on an object and its parents.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine::ui {

namespace detail {
/// The object's active and enabled components that implement H, as refs (a handler may destroy
/// another one while it runs).
template <typename H>
bool CollectHandlers(GameObject* go, std::vector<Ref<Component>>* out) {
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
    std::vector<Ref<Component>> handlers;
    if (!detail::CollectHandlers<H>(go, &handlers)) return false;
    for (auto& ref : handlers) {
        Component* c = ref.Get();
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
