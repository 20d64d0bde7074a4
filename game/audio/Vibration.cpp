/*
 * Gives touch feedback from one set of static state. Check() runs ahead of every motor or haptics
 * call and refreshes three things: the click window, the one-time vibrator probe and the link to
 * the settings. Trigger and TriggerSoft then meet in Click, which differs only in pulse length and
 * kind of click.
 */
#include "game/audio/Vibration.h"

#include "engine/core/Time.h"
#include "game/audio/HapticsDevice.h"
#include "game/audio/HapticsManager.h"
#include "game/persistence/SettingsManager.h"

namespace game {

const std::vector<int64_t>& Vibration::Pattern() {
    static const std::vector<int64_t> pattern{100, 300, 200, 100, 50, 50, 50};
    return pattern;
}

void Vibration::Check() {
    // With _frame at 100, frames 101 to 105 stay in the window and 106 opens the next. Clicks do
    // not move the start, so steady tapping cannot hold a window open.
    const int64_t frame = engine::Time::frameCount();
    // A frame counter that went back (the runtime was reset) also opens a new window.
    if (frame - _frame > 5 || frame < _frame) {
        _frame = int32_t(frame);
        _isVibrate = false;
    }
    if (!_checked) {
        _canVibrate = HapticsDevice::Current().HasVibrator();
        _checked = true;
    }
    FollowSettings();
}

void Vibration::FollowSettings() {
    if (_settings) return;
    SettingsManager* settings = SettingsManager::Instance();
    if (!settings) return;  // no settings yet: keep the last value seen (on at first)
    _settings.Reset(settings);
    _enabled = settings->TactileResponse();
    _settingsChange = settings->OnTactileResponseChange.Subscribe([](bool on) { _enabled = on; });
}

void Vibration::Click(int milliseconds, bool soft) {
    Check();
    if (!_enabled) return;
    if (_canVibrate) HapticsDevice::Current().Vibrate(milliseconds);
    if (!_isVibrate) {
        if (soft)
            HapticsManager::PlaySoftClick();
        else
            HapticsManager::PlayClick();
        // Either kind of click uses up the window, so a soft one also silences a full one that
        // follows within it.
        _isVibrate = true;
    }
}

void Vibration::Trigger() {
    Click(kTriggerDuration, false);
}

void Vibration::TriggerSoft() {
    Click(kSoftTrigerDuration, true);
}

void Vibration::CancelVibrate() {
    Check();
    // The setting is not asked here, so a buzz begun before the player switched it off can still
    // be stopped.
    if (_canVibrate) HapticsDevice::Current().CancelVibrate();
}

void Vibration::VibratePattern() {
    Check();
    if (_canVibrate && _enabled) HapticsDevice::Current().Vibrate(Pattern(), -1);
}

void Vibration::ResetForTests() {
    _enabled = true;
    _canVibrate = false;
    _checked = false;
    _isVibrate = false;
    _frame = 0;
    _settings.Reset(nullptr);
    _settingsChange.Reset();
}

}  // namespace game
