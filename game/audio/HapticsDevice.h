#pragma once
// The device's touch-feedback hardware as the game drives it: a vibration motor run by duration
// (one-shots and on/off waveforms) and a haptics engine that plays short transient taps and
// longer continuous buzzes. A device may lack either half; callers ask first.
//
// This is the one place where the platform is chosen: the desktop implementation (a game
// controller's rumble) is used unless a port or a test installs another with SetCurrent.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

class HapticsDevice {
public:
    virtual ~HapticsDevice() = default;

    // The vibration motor.
    virtual bool HasVibrator() = 0;
    virtual void Vibrate(int64_t milliseconds) = 0;
    /// Alternating wait/on/off durations in milliseconds; `repeat` is the index to loop from, -1 plays once.
    virtual void Vibrate(const std::vector<int64_t>& pattern, int repeat) = 0;
    virtual void CancelVibrate() = 0;

    // The haptics engine.
    virtual bool SupportsHaptics() = 0;
    /// Creates the engine; exactly one of the callbacks runs (now or later, on the main thread).
    virtual void CreateEngine(std::function<void()> onCreated,
                              std::function<void(const std::string&)> onError) = 0;
    /// One tap; intensity and sharpness in 0..1.
    virtual void PlayTransient(float intensity, float sharpness) = 0;
    /// One buzz lasting `seconds`.
    virtual void PlayContinuous(float intensity, float sharpness, float seconds) = 0;

    /// The device in use.
    static HapticsDevice& Current();
    /// Installs a device (a port at start-up, tests); null restores the desktop one.
    static void SetCurrent(std::shared_ptr<HapticsDevice> device);
};

/// Desktop: no motor; the haptics engine is a connected game controller's rumble (silently
/// nothing when none is connected). Sharpness leans the tap towards the high-frequency motor.
class DesktopHapticsDevice final : public HapticsDevice {
public:
    bool HasVibrator() override { return false; }
    void Vibrate(int64_t) override {}
    void Vibrate(const std::vector<int64_t>&, int) override {}
    void CancelVibrate() override {}

    bool SupportsHaptics() override { return true; }
    void CreateEngine(std::function<void()> onCreated,
                      std::function<void(const std::string&)> onError) override;
    void PlayTransient(float intensity, float sharpness) override;
    void PlayContinuous(float intensity, float sharpness, float seconds) override;

    /// Motor strengths and length of a tap: heavy = intensity x (1 - sharpness / 2),
    /// sharp = intensity x sharpness, lasting 20 ms plus up to 30 ms with the intensity.
    struct RumbleShape {
        float low = 0, high = 0, seconds = 0;
    };
    static RumbleShape TransientShape(float intensity, float sharpness);
    static RumbleShape ContinuousShape(float intensity, float sharpness, float seconds);
};

}  // namespace game
