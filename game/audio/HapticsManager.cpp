/*
 * Turns named feedback requests into taps and buzzes on the current HapticsDevice. Single clicks
 * go straight to PlayHaptics, while success and failure are coroutines that call it several times
 * with waits between. The two PlayHaptics overloads look the device up on each call, so a device
 * installed midway through a pattern receives the rest of it.
 */
#include "game/audio/HapticsManager.h"

#include "engine/core/Log.h"
#include "game/audio/HapticsDevice.h"
#include "game/core/SingletonType.h"

namespace game {

void HapticsManager::RegisterType() {
    SingletonClass<HapticsManager>("HapticsManager");
}

void HapticsManager::InitEngine() {
    // Both callbacks only log; the play methods don't wait for them or remember the outcome.
    HapticsDevice::Current().CreateEngine([] { engine::Log::Info("{}", HAPTICS_ENGINE_CREATED); },
                                          [](const std::string& why) {
                                              if (why.empty())
                                                  engine::Log::Error("{}", HAPTICS_ENGINE_ERROR);
                                              else
                                                  engine::Log::Error("{}: {}", HAPTICS_ENGINE_ERROR, why);
                                          });
}

void HapticsManager::PlaySoftClick() {
    engine::Log::Info("<color=blue>Haptics: Soft Click</color>");
    PlayHaptics(0.7f, 0.7f);
}

void HapticsManager::PlayClick() {
    engine::Log::Info("<color=magenta>Haptics: Click</color>");
    PlayHaptics(1.0f, 0.6f);
}

void HapticsManager::PlayHaptics(float intensity, float sharpness) {
    HapticsDevice& device = HapticsDevice::Current();
    if (device.SupportsHaptics()) device.PlayTransient(intensity, sharpness);
}

void HapticsManager::PlayHaptics(float intensity, float sharpness, float duration) {
    HapticsDevice& device = HapticsDevice::Current();
    if (device.SupportsHaptics()) device.PlayContinuous(intensity, sharpness, duration);
}

void HapticsManager::PlaySuccess() {
    engine::Log::Info("<color=magenta>Haptics: Success</color>");
    // The static handle is the only record of a running pattern. Success and failure have separate
    // handles, so one can start while the other plays.
    if (!HapticsDevice::Current().SupportsHaptics() || _successRoutine.IsRunning()) return;
    _successRoutine = Run(SuccessPattern());
}

void HapticsManager::PlayFailure() {
    engine::Log::Info("<color=magenta>Haptics: Failure</color>");
    if (!HapticsDevice::Current().SupportsHaptics() || _failureRoutine.IsRunning()) return;
    _failureRoutine = Run(FailurePattern());
}

engine::RoutineHandle HapticsManager::Run(engine::Routine routine) {
    HapticsManager* self = Instance();
    // A missing or inactive instance can't host the routine, so it runs globally and the pattern
    // is still felt.
    if (self && self->IsActiveAndEnabled()) return engine::StartRoutine(self, std::move(routine));
    return engine::StartGlobalRoutine(std::move(routine));
}

engine::Routine HapticsManager::SuccessPattern() {
    PlayHaptics(0.8f, 0.6f);
    co_await engine::WaitForSeconds(0.3f);
    PlayHaptics(1.0f, 0.6f);
}

engine::Routine HapticsManager::FailurePattern() {
    // Taps start at about 0, 0.2 and 0.4 s, the last one stronger; the wait after it puts the
    // closing half-second buzz at about 0.6 s.
    for (float intensity : {0.8f, 0.8f, 1.0f}) {
        PlayHaptics(intensity, 0.6f);
        co_await engine::WaitForSeconds(0.2f);
    }
    PlayHaptics(0.6f, 0.4f, 0.5f);
}

}  // namespace game
