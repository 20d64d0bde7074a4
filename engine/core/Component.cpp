/*
 * Ties a component's destruction and its enabled flag to the Runtime, which is told of both.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

Component::Component() = default;

Component::~Component() { Runtime::Get().UnregisterComponent(this); }

Transform* Component::transform() const { return _gameObject ? _gameObject->transform() : nullptr; }

void Component::SetEnabled(bool enabled) {
    // Setting the value it already has sends no notification.
    if (_enabled == enabled) return;
    _enabled = enabled;
    Runtime::Get().NotifyEnabledChanged(this);
}

}  // namespace engine
