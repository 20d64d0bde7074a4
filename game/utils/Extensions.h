#pragma once
// Delayed calls bound to one component: they run on it and end with it (disabled or destroyed
// means the call never happens).
#include "engine/routine/Routine.h"

#include <functional>

namespace engine {
class Component;
}

namespace game::Extensions {

/// Calls `action` after `delay` seconds of game time. Returns an empty handle (and never
/// calls) when the component is absent or not active and enabled.
engine::RoutineHandle After(engine::Component* component, float delay, std::function<void()> action);
/// The same, one frame later.
engine::RoutineHandle NextUpdateAction(engine::Component* component, std::function<void()> action);

}  // namespace game::Extensions
