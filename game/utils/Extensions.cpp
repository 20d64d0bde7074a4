/*
 * Both public calls build a wait instruction and pass it to Start, which runs CallAfter as a
 * routine on the given component; the action fires after the wait if the component still exists.
 */
#include "game/utils/Extensions.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game::Extensions {

namespace {
// The parameters are taken by value because they must live in the coroutine frame across the wait.
engine::Routine CallAfter(engine::Ref<engine::Component> component, engine::WaitInstruction wait,
                          std::function<void()> action) {
    co_await wait;
    if (action && component) action();
}

engine::RoutineHandle Start(engine::Component* component, engine::WaitInstruction wait,
                            std::function<void()> action) {
    // An inactive component gets no routine, so the action is dropped rather than postponed.
    if (!component || !component->IsActiveAndEnabled()) return {};
    return engine::StartRoutine(component,
                                CallAfter(engine::Ref<engine::Component>(component), std::move(wait), std::move(action)));
}
}  // namespace

engine::RoutineHandle After(engine::Component* component, float delay, std::function<void()> action) {
    return Start(component, engine::WaitForSeconds(delay), std::move(action));
}

engine::RoutineHandle NextUpdateAction(engine::Component* component, std::function<void()> action) {
    return Start(component, engine::NextFrame(), std::move(action));
}

}  // namespace game::Extensions
