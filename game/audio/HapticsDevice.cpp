/*
 * Keeps the one shared haptics device and turns intensity and sharpness into strengths for a
 * controller's low and high rumble motors. The shape functions only compute; the two Play methods
 * hand their result to engine::Rumble. SetCurrent never leaves the shared slot empty, so Current
 * can dereference it unchecked.
 */
#include "game/audio/HapticsDevice.h"

#include "engine/platform/Rumble.h"

#include <algorithm>

namespace game {

namespace {
std::shared_ptr<HapticsDevice>& Slot() {
    // Built on the first call, so Current works even if SetCurrent was never called.
    static std::shared_ptr<HapticsDevice> device = std::make_shared<DesktopHapticsDevice>();
    return device;
}
float Unit(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

HapticsDevice& HapticsDevice::Current() {
    return *Slot();
}

void HapticsDevice::SetCurrent(std::shared_ptr<HapticsDevice> device) {
    // The slot gives up its share of the old device here, so don't keep a reference from Current
    // across this call.
    Slot() = device ? std::move(device) : std::make_shared<DesktopHapticsDevice>();
}

void DesktopHapticsDevice::CreateEngine(std::function<void()> onCreated,
                                        std::function<void(const std::string&)>) {
    // The rumble needs no set-up: controllers are opened when first used.
    if (onCreated) onCreated();
}

DesktopHapticsDevice::RumbleShape DesktopHapticsDevice::TransientShape(float intensity, float sharpness) {
    intensity = Unit(intensity);
    sharpness = Unit(sharpness);
    // Intensity 1 with sharpness 0.6 gives low 0.7, high 0.6 and 0.05 s.
    return {intensity * (1.0f - 0.5f * sharpness), intensity * sharpness, 0.020f + 0.030f * intensity};
}

DesktopHapticsDevice::RumbleShape DesktopHapticsDevice::ContinuousShape(float intensity, float sharpness,
                                                                        float seconds) {
    RumbleShape s = TransientShape(intensity, sharpness);
    // Replaces the tap's length; a negative duration becomes 0.
    s.seconds = std::max(seconds, 0.0f);
    return s;
}

void DesktopHapticsDevice::PlayTransient(float intensity, float sharpness) {
    const RumbleShape s = TransientShape(intensity, sharpness);
    engine::Rumble::Play(s.low, s.high, s.seconds);
}

void DesktopHapticsDevice::PlayContinuous(float intensity, float sharpness, float seconds) {
    const RumbleShape s = ContinuousShape(intensity, sharpness, seconds);
    engine::Rumble::Play(s.low, s.high, s.seconds);
}

}  // namespace game
