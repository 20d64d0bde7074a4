/*
 * Adds signed steps to a counter and raises an event when a step lands on Count or moves off it.
 */
#include "game/level/Trigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/meta/Reflect.h"

namespace game {

void Trigger::Change(int value) {
    if (!Enabled) return;
    int previous = _current;
    _current = previous + value;
    engine::Log::Info("{}={}", gameObject() ? gameObject()->Name() : std::string(), _current);
    // Compares before and after, so a step of 0 raises nothing. With Count 2, going 1 to 2 raises
    // OnTrigger and 2 to 3 raises OnEndTrigger.
    if (previous != Count && _current == Count)
        OnTrigger.Invoke();
    else if (previous == Count && _current != Count)
        OnEndTrigger.Invoke();
}

void Trigger::RegisterType() {
    engine::meta::Class<Trigger>("Trigger")
        .Base<engine::Component>()
        .Field("OnTrigger", &Trigger::OnTrigger)
        .Field("OnEndTrigger", &Trigger::OnEndTrigger)
        .Field("Enabled", &Trigger::Enabled)
        .Field("Count", &Trigger::Count)
        .Field("_startValue", &Trigger::_startValue)
        .Method("Change", &Trigger::Change)
        .Method("SetEnabled", &Trigger::SetEnabled);
}

}  // namespace game
