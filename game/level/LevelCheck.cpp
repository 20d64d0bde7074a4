/*
 * Compares a running count of SendValue calls with TasksCount.
 */
#include "game/level/LevelCheck.h"

#include "engine/meta/Reflect.h"

namespace game {

void LevelCheck::SendValue() {
    ++current;
    // Tested after the increment, so a TasksCount of 0 is already passed on the first call.
    if (current == TasksCount) OnTrigger.Invoke();
}

void LevelCheck::RegisterType() {
    engine::meta::Class<LevelCheck>("LevelCheck")
        .Base<engine::Component>()
        .Field("OnTrigger", &LevelCheck::OnTrigger)
        .Field("TasksCount", &LevelCheck::TasksCount)
        .Method("SendValue", &LevelCheck::SendValue);
}

}  // namespace game
