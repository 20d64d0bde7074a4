/*
 * Runs delayed actions as routines on the singleton that CreateInstance(true) returns, not on the
 * caller. The Invoke forms differ in owner and kind of wait and end in Start, which hands
 * everything by value to Run. InvokeCoroutine bypasses that path, so its routines and tasks get no
 * owner check.
 */
#include "game/utils/InvokeHelper.h"

#include "game/core/SingletonType.h"

namespace game {

void InvokeHelper::RegisterType() { SingletonClass<InvokeHelper>("InvokeHelper"); }

engine::Routine InvokeHelper::Run(engine::Ref<engine::Object> owner, bool owned, std::function<void()> action,
                                  engine::WaitInstruction wait) {
    co_await wait;
    // The Ref is empty both when no owner was given and when the owner is gone; owned, fixed at
    // the start, tells the two apart. Without it, ownerless actions would be skipped as well.
    if (owned && !owner) co_return;
    if (action) action();
}

engine::RoutineHandle InvokeHelper::Start(engine::Object* owner, std::function<void()> action,
                                          engine::WaitInstruction wait) {
    InvokeHelper* helper = CreateInstance(true);
    return engine::StartRoutine(helper,
                                helper->Run(engine::Ref<engine::Object>(owner), owner != nullptr, std::move(action),
                                            std::move(wait)));
}

engine::RoutineHandle InvokeHelper::Invoke(engine::Object* owner, std::function<void()> action, float seconds) {
    return Start(owner, std::move(action), engine::WaitForSeconds(seconds));
}

engine::RoutineHandle InvokeHelper::Invoke(engine::Object* owner, std::function<void()> action,
                                           engine::WaitInstruction wait) {
    return Start(owner, std::move(action), std::move(wait));
}

engine::RoutineHandle InvokeHelper::Invoke(std::function<void()> action, float seconds) {
    // The null owner turns off the owner check in Run.
    return Start(nullptr, std::move(action), engine::WaitForSeconds(seconds));
}

engine::RoutineHandle InvokeHelper::Invoke(std::function<void()> action, engine::WaitInstruction wait) {
    return Start(nullptr, std::move(action), std::move(wait));
}

engine::RoutineHandle InvokeHelper::InvokeCoroutine(engine::Routine routine) {
    return engine::StartRoutine(CreateInstance(true), std::move(routine));
}

engine::RoutineHandle InvokeHelper::InvokeCoroutine(engine::Task<void> task) {
    return engine::StartTask(CreateInstance(true), std::move(task));
}

}  // namespace game
