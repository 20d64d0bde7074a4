#pragma once
// The game-wide delayed-call service. It lives on an object kept across scene loads, so a call
// asked for just before a level change still happens.
//
// Give the object the call belongs to as `owner`: when that object is gone by the time the
// call is due (its level was unloaded, say), the call is skipped instead of reaching freed
// memory. Owners kept across loads keep their calls. The ownerless forms are for actions that
// touch nothing a scene owns.
//
//     InvokeHelper::Invoke(this, [this] { ShowHint(); }, 2.0f);
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/core/MonoSingleton.h"

#include <functional>
#include <utility>

namespace game {

class InvokeHelper : public MonoSingleton<InvokeHelper> {
public:
    static void RegisterType();
    const char* TypeName() const override { return "InvokeHelper"; }

    /// Calls `action` after `seconds` of game time, unless `owner` has been destroyed by then.
    static engine::RoutineHandle Invoke(engine::Object* owner, std::function<void()> action, float seconds);
    /// Calls `action` once the wait instruction is over, unless `owner` has been destroyed.
    static engine::RoutineHandle Invoke(engine::Object* owner, std::function<void()> action,
                                        engine::WaitInstruction wait);
    /// Calls `action(arg)` with the value given now.
    template <typename T, typename F>
    static engine::RoutineHandle Invoke(engine::Object* owner, F action, T arg, float seconds) {
        return Invoke(owner, Bind(std::move(action), std::move(arg)), seconds);
    }
    template <typename T, typename F>
    static engine::RoutineHandle Invoke(engine::Object* owner, F action, T arg, engine::WaitInstruction wait) {
        return Invoke(owner, Bind(std::move(action), std::move(arg)), std::move(wait));
    }

    // Ownerless calls.
    static engine::RoutineHandle Invoke(std::function<void()> action, float seconds);
    static engine::RoutineHandle Invoke(std::function<void()> action, engine::WaitInstruction wait);

    /// Runs a routine or task on the service (it survives scene loads).
    static engine::RoutineHandle InvokeCoroutine(engine::Routine routine);
    static engine::RoutineHandle InvokeCoroutine(engine::Task<void> task);

private:
    template <typename T, typename F>
    static std::function<void()> Bind(F action, T arg) {
        return [action = std::move(action), arg = std::move(arg)]() mutable { action(arg); };
    }
    static engine::RoutineHandle Start(engine::Object* owner, std::function<void()> action,
                                       engine::WaitInstruction wait);
    engine::Routine Run(engine::Ref<engine::Object> owner, bool owned, std::function<void()> action,
                        engine::WaitInstruction wait);
};

}  // namespace game
