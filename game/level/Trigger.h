#pragma once
// A counter with a goal: reaching Count raises OnTrigger, leaving it raises OnEndTrigger.
#include "engine/core/Component.h"
#include "engine/event/SceneEvent.h"

namespace game {

class Trigger : public engine::Component {
public:
    const char* TypeName() const override { return "Trigger"; }
    static void RegisterType();

    void Change(int value);
    /// Switches counting on or off (not the component itself).
    void SetEnabled(bool value) { Enabled = value; }
    int Current() const { return _current; }

    engine::SceneEvent<> OnTrigger;
    engine::SceneEvent<> OnEndTrigger;
    bool Enabled = true;
    int Count = 1;

protected:
    void Awake() override { _current = _startValue; }

private:
    int _current = 0;
    int _startValue = 0;
};

}  // namespace game
