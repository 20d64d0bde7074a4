#pragma once
// A clean run on the silent audio driver with an in-memory preference store, a settings
// manager, and a recording haptics device in place of the desktop one.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/detail/Mixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/routine/Routine.h"
#include "game/audio/HapticsDevice.h"
#include "game/audio/Vibration.h"
#include "game/persistence/PrefKeys.h"
#include "game/persistence/SettingsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace audiotest {

constexpr float kFrame = 1.0f / 60.0f;

/// What the game asked of the device, each call stamped with the game time.
class RecordingDevice final : public game::HapticsDevice {
public:
    struct Call {
        std::string what;  ///< "vibrate", "pattern", "cancel", "tap", "buzz"
        double at = 0;
        float a = 0, b = 0, c = 0;  ///< ms / intensity, sharpness, seconds
    };
    bool motor = false;
    bool haptics = false;
    bool engineFails = false;
    std::vector<Call> calls;

    bool HasVibrator() override { return motor; }
    void Vibrate(int64_t ms) override { Add("vibrate", float(ms)); }
    void Vibrate(const std::vector<int64_t>& pattern, int repeat) override {
        waveform = pattern;
        Add("pattern", float(repeat));
    }
    void CancelVibrate() override { Add("cancel"); }
    bool SupportsHaptics() override { return haptics; }
    void CreateEngine(std::function<void()> created, std::function<void(const std::string&)> error) override {
        if (engineFails)
            error("not supported");
        else
            created();
    }
    void PlayTransient(float i, float s) override { Add("tap", i, s); }
    void PlayContinuous(float i, float s, float seconds) override { Add("buzz", i, s, seconds); }

    std::vector<int64_t> waveform;
    size_t Count(std::string_view what) const {
        return size_t(
            std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.what == what; }));
    }

private:
    void Add(std::string what, float a = 0, float b = 0, float c = 0) {
        calls.push_back({std::move(what), engine::Time::time(), a, b, c});
    }
};

class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Runtime::Get().Reset();
        engine::StopAllRoutines();
        engine::Time::SetTimeScale(1.0f);
        engine::AudioSystem::Init(engine::AudioDriver::Silent);
        engine::AudioSystem::ResetForTests();
        engine::PlayerPrefs::OpenInMemory();
        engine::Log::ClearHistory();
        device = std::make_shared<RecordingDevice>();
        game::HapticsDevice::SetCurrent(device);
        game::Vibration::ResetForTests();
    }
    void TearDown() override {
        engine::StopAllRoutines();
        engine::Runtime::Get().Reset();
        engine::AudioSystem::ResetForTests();
        engine::PlayerPrefs::OpenInMemory();
        game::HapticsDevice::SetCurrent(nullptr);
        game::Vibration::ResetForTests();
        engine::Log::SetEcho(true);
    }

    /// Stores the player's settings and starts the settings manager on them.
    static game::SettingsManager* Settings(bool sound, bool music, bool tactile) {
        game::SettingsManager::SettingsData data;
        data.SoundOn = sound;
        data.MusicOn = music;
        data.TactileResponse = tactile;
        engine::PlayerPrefs::SetString(game::SettingsManager::SETTINGS_KEY, data.ToJson());
        engine::PlayerPrefs::SetInt(game::PrefKeys::FIRST_START, 1);
        return game::SettingsManager::CreateInstance(true);
    }

    static void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine::Runtime::Get().Tick(kFrame);
    }
    static void Seconds(float s) { Frames(int(std::lround(s / kFrame))); }

    /// A constant level, so what the mixer puts out is the product of the gains.
    static std::shared_ptr<engine::AudioClip> Level(const char* name, float seconds, float value = 0.5f) {
        return engine::AudioClip::Create(name, std::vector<float>(size_t(seconds * 44100), value));
    }
    /// The left channel of the next mixed frames (renders them; the silent clock is unaffected).
    static float MixedLevel(int frames = 64) {
        std::vector<float> out(size_t(frames) * 2);
        engine::audio::detail::Mixer::Get().Render(out.data(), frames);
        return out[size_t(frames - 1) * 2];
    }
    static int LogCount(std::string_view text) {
        int n = 0;
        for (const std::string& line : engine::Log::History())
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }

    std::shared_ptr<RecordingDevice> device;
};

}  // namespace audiotest
