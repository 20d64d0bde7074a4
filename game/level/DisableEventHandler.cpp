/*
 * Switches off the game object it sits on; the method is registered by name so that scene data can
 * call it.
 */
#include "game/level/DisableEventHandler.h"

#include "engine/core/GameObject.h"
#include "engine/meta/Reflect.h"

namespace game {

void DisableEventHandler::DisableEvent() {
    gameObject()->SetActive(false);
}

void DisableEventHandler::RegisterType() {
    engine::meta::Class<DisableEventHandler>("DisableEventHandler")
        .Base<engine::Component>()
        .Method("DisableEvent", &DisableEventHandler::DisableEvent);
}

}  // namespace game
