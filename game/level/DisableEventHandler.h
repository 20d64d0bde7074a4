#pragma once
// A designer call that turns its own object off.
#include "engine/core/Component.h"

namespace game {

class DisableEventHandler : public engine::Component {
public:
    const char* TypeName() const override { return "DisableEventHandler"; }
    static void RegisterType();

    void DisableEvent();
};

}  // namespace game
