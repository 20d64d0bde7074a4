#pragma once
// Relays an object's start and its turning on and off to designer events.
#include "engine/core/Component.h"
#include "engine/event/SceneEvent.h"

namespace game {

class EventGameObject : public engine::Component {
public:
    const char* TypeName() const override { return "EventGameObject"; }
    static void RegisterType();

    engine::SceneEvent<> OnStartEvent;
    engine::SceneEvent<> OnEnableEvent;
    engine::SceneEvent<> OnDisableEvent;

protected:
    void Start() override { OnStartEvent.Invoke(); }
    void OnEnable() override { OnEnableEvent.Invoke(); }
    void OnDisable() override { OnDisableEvent.Invoke(); }
};

}  // namespace game
