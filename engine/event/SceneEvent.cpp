/*
 * Stores an event's designer calls as a shared read-only list and runs them in order, replacing
 * the list rather than editing it.
 */
#include "engine/event/SceneEvent.h"

#include "engine/core/Log.h"

namespace engine {

const std::vector<SceneEventBinding>& SceneEventBase::Bindings() const {
    static const std::vector<SceneEventBinding> none;
    return _bindings ? *_bindings : none;
}

void SceneEventBase::SetBindings(std::vector<SceneEventBinding> bindings) {
    // An empty list is stored as null, so InvokeBindings can stop at one test.
    if (bindings.empty())
        _bindings.reset();
    else
        _bindings = std::make_shared<const std::vector<SceneEventBinding>>(std::move(bindings));
}

void SceneEventBase::AddBinding(SceneEventBinding binding) {
    // Copies first: the current list may be shared with copies of this event or be in the middle
    // of a run.
    std::vector<SceneEventBinding> next = Bindings();
    next.push_back(std::move(binding));
    SetBindings(std::move(next));
}

void SceneEventBase::InvokeBindings(const void* dynamicArg) const {
    if (!_bindings) return;
    std::shared_ptr<const std::vector<SceneEventBinding>> list = _bindings;
    for (const SceneEventBinding& b : *list) {
        Object* target = Object::Find(b.target);
        if (!target) {
            Log::Warning("Event call {} skipped: its target was destroyed", b.label);
            continue;
        }
        if (!b.call) continue;
        const void* arg = b.dynamicArg ? dynamicArg : b.fixedArg.get();
        b.call(target, arg);
    }
}

}  // namespace engine
