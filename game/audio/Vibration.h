#pragma once
// Ordinary touch feedback. Each call drives both halves of the device's hardware: the motor
// buzzes on every call, while the haptics engine's click plays at most once per short window
// (until more than 5 frames have passed since the window began), so a burst of touches in one
// frame is felt as one tap. The player's tactile response setting switches both off.
//
//   Vibration::Trigger();      // a touch: 30 ms on the motor, a click on the haptics engine
//   Vibration::TriggerSoft();  // dragging and snapping: 10 ms, a soft click
#include "engine/core/Ref.h"
#include "engine/event/Event.h"

#include <cstdint>
#include <vector>

namespace game {

class SettingsManager;

class Vibration {
public:
    Vibration() = delete;

    static constexpr int kTriggerDuration = 30;
    static constexpr int kSoftTrigerDuration = 10;
    /// Wait, on, off, on, off, on, off (milliseconds).
    static const std::vector<int64_t>& Pattern();

    static void Trigger();
    static void TriggerSoft();
    static void CancelVibrate();
    static void VibratePattern();
    /// The set-up on first use and the click throttle; every other call runs it first.
    static void Check();

    /// The tactile response setting as last seen.
    static bool Enabled() { return _enabled; }

    /// Forgets the set-up and the throttle (tests, and a port swapping the device).
    static void ResetForTests();

private:
    static void Click(int milliseconds, bool soft);
    static void FollowSettings();

    static inline bool _enabled = true;
    static inline bool _canVibrate = false;
    static inline bool _checked = false;
    static inline bool _isVibrate = false;
    static inline int32_t _frame = 0;
    // The settings manager whose changes we follow; a new one (after a reset) is picked up.
    static inline engine::Ref<SettingsManager> _settings;
    static inline engine::Subscription _settingsChange;
};

}  // namespace game
