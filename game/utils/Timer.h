#pragma once
#include "engine/core/Component.h"
#include "engine/event/SceneEvent.h"
#include "engine/routine/Routine.h"

namespace game {

/// A designer timer: WaitForSeconds() raises OnWaited `seconds` later (game time).
class Timer : public engine::Component {
public:
    static void RegisterType();
    const char* TypeName() const override { return "Timer"; }

    float seconds = 0.0f;
    engine::SceneEvent<> OnWaited;

    void WaitForSeconds();

private:
    engine::Routine Wait(float delay);
};

}  // namespace game
