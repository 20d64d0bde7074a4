// Audio costs on the main thread (starting sounds) and on the audio thread (mixing a block).
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/detail/Mixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace engine;

namespace {

std::shared_ptr<AudioClip> Tone(float seconds) {
    std::vector<float> s(size_t(seconds * 44100));
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.3f * std::sin(float(i) * 0.05f);
    return AudioClip::Create("tone", s);
}

AudioSource* MakeSource() {
    Log::SetEcho(false);
    AudioSystem::Init(AudioDriver::Silent);
    auto* go = GameObject::Create("Speaker");
    auto* src = go->AddComponent<AudioSource>();
    src->SetPlayOnAwake(false);
    return src;
}

// A button press: one one-shot started on the main thread, with up to 32 already sounding.
void BM_PlayOneShot(benchmark::State& state) {
    AudioSource* src = MakeSource();
    auto clip = Tone(0.3f);
    int live = 0;
    for (auto _ : state) {
        src->PlayOneShot(clip.get(), 0.8f);
        if (++live == 32) {
            if (AudioSystem::ActiveVoiceCount() != 32) state.SkipWithError("one-shots did not start");
            state.PauseTiming();
            src->Stop();
            live = 0;
            state.ResumeTiming();
        }
    }
    Runtime::Get().Reset();
}
BENCHMARK(BM_PlayOneShot);

// Restarting the main clip (a looping swipe noise, a latch's sound).
void BM_PlayMainClip(benchmark::State& state) {
    AudioSource* src = MakeSource();
    src->SetClip(Tone(0.5f));
    for (auto _ : state) src->Play();
    state.counters["playing"] = src->IsPlaying();
    Runtime::Get().Reset();
}
BENCHMARK(BM_PlayMainClip);

// One 1024-frame block (23 ms of sound) with `range(0)` voices and the master group muffled.
void BM_MixBlock(benchmark::State& state) {
    AudioSource* src = MakeSource();
    auto clip = Tone(30.0f);
    for (int i = 0; i < state.range(0); ++i) src->PlayOneShot(clip.get(), 0.1f);
    AudioMixerGroup::Master()->SetMuffle(800.0f);
    state.counters["voices"] = double(AudioSystem::ActiveVoiceCount());
    std::vector<float> out(2048);
    for (auto _ : state) {
        audio::detail::Mixer::Get().Render(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    AudioMixerGroup::Master()->ClearMuffle();
    Runtime::Get().Reset();
}
BENCHMARK(BM_MixBlock)->Arg(0)->Arg(1)->Arg(4)->Arg(16)->Arg(32);

}  // namespace
