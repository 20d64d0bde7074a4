/*
 * Keeps flags, a state number and a counter, and raises a condition's event once its comparisons
 * all hold. Calls that set or remove a flag, set the state or count a trigger end in
 * CheckConditions, while ResetState and ResetAll change values without testing. Success events may
 * call back into the trigger, so a check can run inside another one.
 */
#include "game/level/ConditionalTrigger.h"

#include "engine/meta/Reflect.h"

namespace game {

uint32_t ConditionalTrigger::Bit(int index) {
    // Shift counts go modulo 32, so negative indices wrap too (-1 is bit 31).
    int r = index % 32;
    // The remainder keeps the sign of the index: -5 % 32 is -5, which becomes bit 27.
    if (r < 0) r += 32;
    return 1u << r;
}

void ConditionalTrigger::SetFlag(int index) {
    _flags |= Bit(index);
    CheckConditions();
}

void ConditionalTrigger::SetFlagAndResetState(int index) {
    // Written directly, not through SetState, so the conditions are tested once, with both changes
    // in place.
    _state = 0;
    SetFlag(index);
}

void ConditionalTrigger::RemoveFlag(int index) {
    _flags &= ~Bit(index);
    CheckConditions();
}

void ConditionalTrigger::RemoveFlagAndResetState(int index) {
    _state = 0;
    RemoveFlag(index);
}

void ConditionalTrigger::SetState(int state) {
    _state = state;
    CheckConditions();
}

void ConditionalTrigger::Trigger() {
    ++_counter;
    CheckConditions();
}

void ConditionalTrigger::ResetAll() {
    _flags = 0;
    _state = 0;
    _counter = 0;
    // Re-arms each condition but fires none; one that matches all zeros waits for the next check.
    for (auto& c : _conditions) c.Success = false;
}

void ConditionalTrigger::CheckConditions() {
    // By index: a success call may reset this trigger.
    for (size_t i = 0; i < _conditions.size(); ++i) {
        Condition& c = _conditions[i];
        if (c.Success) continue;
        // Flags must match exactly: a condition with Flags 3 is met by bits 0 and 1 alone, and not
        // once bit 2 makes the set 7.
        bool met = (c.DontCheckFlags || static_cast<uint32_t>(c.Flags) == _flags) &&
                   (c.DontCheckState || c.State == _state) && (c.DontCheckCounter || c.Counter == _counter);
        if (!met) continue;
        // Marked before the event, so a handler that changes the trigger and starts a nested check
        // cannot fire this condition again.
        c.Success = true;
        c.OnSuccess.Invoke();
    }
}

void ConditionalTrigger::RegisterType() {
    engine::meta::Struct<Condition>("ConditionalTrigger.Condition")
        .Field("Label", &Condition::Label)
        .Field("Flags", &Condition::Flags)
        .Field("State", &Condition::State)
        .Field("Counter", &Condition::Counter)
        .Field("DontCheckFlags", &Condition::DontCheckFlags)
        .Field("DontCheckState", &Condition::DontCheckState)
        .Field("DontCheckCounter", &Condition::DontCheckCounter)
        .Field("OnSuccess", &Condition::OnSuccess)
        .Field("Success", &Condition::Success);
    engine::meta::Class<ConditionalTrigger>("ConditionalTrigger")
        .Base<engine::Component>()
        .Field("_comments", &ConditionalTrigger::_comments)
        .Field("_conditions", &ConditionalTrigger::_conditions)
        .Method("SetFlag", &ConditionalTrigger::SetFlag)
        .Method("SetFlagAndResetState", &ConditionalTrigger::SetFlagAndResetState)
        .Method("RemoveFlag", &ConditionalTrigger::RemoveFlag)
        .Method("RemoveFlagAndResetState", &ConditionalTrigger::RemoveFlagAndResetState)
        .Method("ResetState", &ConditionalTrigger::ResetState)
        .Method("SetState", &ConditionalTrigger::SetState)
        .Method("Trigger", &ConditionalTrigger::Trigger)
        .Method("ResetAll", &ConditionalTrigger::ResetAll)
        .Method("CheckConditions", &ConditionalTrigger::CheckConditions);
}

}  // namespace game
