/*
 * Exposes the hint types to reflection, so that their fields can be filled from data and their
 * completion methods called by name, and reports a hint target left without an item. The condition
 * and variant structs are registered under names prefixed with their enclosing class.
 */
#include "game/inventory/Hint.h"

#include "engine/core/GameObject.h"
#include "engine/meta/Reflect.h"
#include "game/level/Trigger.h"
#include "game/level/Tutorial.h"

namespace game {

void Hint::RegisterType() {
    engine::meta::Struct<TriggerCondition>("Hint.TriggerCondition")
        .Field("Trigger", &TriggerCondition::Trigger)
        .Field("Value", &TriggerCondition::Value);
    engine::meta::Struct<HintVariant>("Hint.HintVariant")
        .Field("HintObject", &HintVariant::HintObject)
        .Field("TriggerConditions", &HintVariant::TriggerConditions);
    engine::meta::Class<Hint>("Hint")
        .Base<engine::Component>()
        .Field("HintVariants", &Hint::HintVariants)
        .Field("IsCompleted", &Hint::IsCompleted)
        .Method("CompleteHint", &Hint::CompleteHint)
        .Method("SetCompleted", &Hint::SetCompleted);
}

void HintTargetItem::RegisterType() {
    engine::meta::Class<HintTargetItem>("HintTargetItem")
        .Base<engine::Component>()
        .Field("targetItem", &HintTargetItem::targetItem);
}

void HintTargetItem::CheckFields(std::vector<engine::FieldProblem>& out) const {
    // The problem is appended to the caller's list with its object, so one pass can gather
    // problems from several components.
    if (!targetItem)
        out.push_back({gameObject(), "HintTargetItem.targetItem", "names no item: no folded figure could ever complete this hint"});
}

}  // namespace game
