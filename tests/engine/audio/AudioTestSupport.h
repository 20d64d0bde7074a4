#pragma once
// Shared set-up for the audio tests: a clean runtime on the silent driver, and made clips.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/detail/Mixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace audiotest {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRate = engine::audio::detail::kSampleRate;

inline std::shared_ptr<engine::AudioClip> Tone(float hz, float seconds, float amplitude = 0.5f,
                                               const char* name = "tone") {
    std::vector<float> s(size_t(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * std::sin(2.0f * 3.14159265f * hz * float(i) / kRate);
    return engine::AudioClip::Create(name, s);
}

/// A constant level: what comes out of the mixer is then exactly the product of the gains.
inline std::shared_ptr<engine::AudioClip> Level(float value, float seconds, const char* name = "level") {
    return engine::AudioClip::Create(name, std::vector<float>(size_t(seconds * kRate), value));
}

/// Renders `frames` stereo frames through the mixer and returns the left channel.
inline std::vector<float> RenderLeft(int frames) {
    std::vector<float> out(size_t(frames) * 2);
    engine::audio::detail::Mixer::Get().Render(out.data(), frames);
    std::vector<float> left(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) left[size_t(i)] = out[size_t(i) * 2];
    return left;
}

inline float Rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += double(v) * v;
    return s.empty() ? 0.0f : float(std::sqrt(sum / double(s.size())));
}

inline void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Runtime::Get().Tick(kFrame);
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Runtime::Get().Reset();
        engine::Time::SetTimeScale(1.0f);
        engine::AudioSystem::Init(engine::AudioDriver::Silent);
        engine::AudioSystem::ResetForTests();
    }
    void TearDown() override {
        engine::Runtime::Get().Reset();
        engine::AudioSystem::ResetForTests();
        engine::Time::SetTimeScale(1.0f);
    }
};

/// With one active source (not playing on awake) and a 1 s tone.
class SourceTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        go = engine::GameObject::Create("Speaker");
        src = go->AddComponent<engine::AudioSource>();
        src->SetPlayOnAwake(false);
        second = Tone(440.0f, 1.0f);
    }
    engine::GameObject* go = nullptr;
    engine::AudioSource* src = nullptr;
    std::shared_ptr<engine::AudioClip> second;
};

}  // namespace audiotest
