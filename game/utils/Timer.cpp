/*
 * Lets scene data drive a delay: WaitForSeconds starts the Wait routine, which raises OnWaited
 * when the time is up.
 */
#include "game/utils/Timer.h"

#include "engine/meta/Reflect.h"

namespace game {

void Timer::RegisterType() {
    engine::meta::Class<Timer>("Timer")
        .Base<engine::Component>()
        .Field("seconds", &Timer::seconds)
        .Field("OnWaited", &Timer::OnWaited)
        .Method("WaitForSeconds", &Timer::WaitForSeconds);
}

// The delay is copied here, so changing seconds later affects only the next call.
void Timer::WaitForSeconds() { engine::StartRoutine(this, Wait(seconds)); }

engine::Routine Timer::Wait(float delay) {
    co_await engine::WaitForSeconds(delay);
    OnWaited.Invoke();
}

}  // namespace game
