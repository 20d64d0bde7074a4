/*
 * Registers the three events by name as fields; the overrides in the header raise them directly,
 * without any condition.
 */
#include "game/level/EventGameObject.h"

#include "engine/meta/Reflect.h"

namespace game {

void EventGameObject::RegisterType() {
    engine::meta::Class<EventGameObject>("EventGameObject")
        .Base<engine::Component>()
        .Field("OnStartEvent", &EventGameObject::OnStartEvent)
        .Field("OnEnableEvent", &EventGameObject::OnEnableEvent)
        .Field("OnDisableEvent", &EventGameObject::OnDisableEvent);
}

}  // namespace game
