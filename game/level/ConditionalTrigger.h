#pragma once
// A small state machine for level logic: 32 flags, a state number and a counter, tested against
// designer conditions that each fire once (until ResetAll).
#include "engine/core/Component.h"
#include "engine/event/SceneEvent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class ConditionalTrigger : public engine::Component {
public:
    enum class ConditionFlag : int32_t {
        CF0 = 1,
        CF1 = 2,
        CF2 = 4,
        CF3 = 8,
        CF4 = 16,
        CF5 = 32,
        CF6 = 64,
        CF7 = 128
    };

    struct Condition {
        std::string Label;
        /// Required value of the whole flag set.
        int32_t Flags = 0;
        int32_t State = 0;
        int32_t Counter = 0;
        bool DontCheckFlags = false;
        bool DontCheckState = false;
        bool DontCheckCounter = false;
        engine::SceneEvent<> OnSuccess;
        bool Success = false;
    };

    const char* TypeName() const override { return "ConditionalTrigger"; }
    static void RegisterType();

    void SetFlag(int index);
    void SetFlagAndResetState(int index);
    void RemoveFlag(int index);
    void RemoveFlagAndResetState(int index);
    void ResetState() { _state = 0; }
    void SetState(int state);
    void Trigger();
    void ResetAll();
    void CheckConditions();

    uint32_t Flags() const { return _flags; }
    int State() const { return _state; }
    int Counter() const { return _counter; }
    std::vector<Condition>& Conditions() { return _conditions; }

private:
    static uint32_t Bit(int index);

    uint32_t _flags = 0;
    int _state = 0;
    int _counter = 0;
    std::string _comments;
    std::vector<Condition> _conditions;
};

}  // namespace game
