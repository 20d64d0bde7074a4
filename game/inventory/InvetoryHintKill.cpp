/*
 * Exposes a toggle whose calls alternate between a start and an end event, with a separate pair
 * for combining.
 */
#include "game/inventory/InvetoryHintKill.h"

#include "engine/meta/Reflect.h"

namespace game {

void InvetoryHintKill::RegisterType() {
    engine::meta::Class<InvetoryHintKill>("InvetoryHintKill")
        .Base<engine::Component>()
        .Field("OnTrigger", &InvetoryHintKill::OnTrigger)
        .Field("EndTrigger", &InvetoryHintKill::EndTrigger)
        .Field("OnTriggerCombine", &InvetoryHintKill::OnTriggerCombine)
        .Field("EndTriggerCombine", &InvetoryHintKill::EndTriggerCombine)
        .Field("Activate", &InvetoryHintKill::Activate)
        .Field("let", &InvetoryHintKill::let)
        .Field("isCombine", &InvetoryHintKill::isCombine)
        .Method("SetValue", &InvetoryHintKill::SetValue);
}

void InvetoryHintKill::SetValue() {
    if (!let) return;
    // Flipped before the choice, so from false the first call raises a start event and the second
    // an end event. isCombine is read on each call; changing it between the two ends the other
    // pair.
    Activate = !Activate;
    if (Activate)
        (isCombine ? OnTriggerCombine : OnTrigger).Invoke();
    else
        (isCombine ? EndTriggerCombine : EndTrigger).Invoke();
}

}  // namespace game
