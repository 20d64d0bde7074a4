#pragma once
// Counts the designer's level tasks and fires once when all are done.
#include "engine/core/Component.h"
#include "engine/event/SceneEvent.h"

namespace game {

class LevelCheck : public engine::Component {
public:
    const char* TypeName() const override { return "LevelCheck"; }
    static void RegisterType();

    /// One task done; the call that reaches TasksCount fires OnTrigger (never again after).
    void SendValue();

    engine::SceneEvent<> OnTrigger;
    int TasksCount = 1;
    int current = 0;
};

}  // namespace game
