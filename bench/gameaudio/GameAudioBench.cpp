// Main-thread cost of the sound manager's calls and of loading its sounds.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/routine/Routine.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/RegisterTypes.h"
#include "game/audio/AudioTypes.h"
#include "game/audio/SoundManager.h"
#include "game/audio/Vibration.h"
#include "game/persistence/SettingsManager.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using game::SoundManager;

SoundManager* Fresh() {
    engine::Log::SetEcho(false);
    engine::StopAllRoutines();
    engine::Runtime::Get().Reset();
    engine::AudioSystem::Init(engine::AudioDriver::Silent);
    engine::AudioSystem::ResetForTests();
    engine::PlayerPrefs::OpenInMemory();
    game::SettingsManager::CreateInstance(true);
    SoundManager* m = SoundManager::CreateInstance(true);
    m->_persistentSounds = {engine::AudioClip::Create("main", std::vector<float>(44100, 0.1f)),
                            engine::AudioClip::Create("tap", std::vector<float>(441, 0.1f))};
    engine::Runtime::Get().Tick(1.0f / 60.0f);
    return m;
}

// One-shots at once, by clip and by name; the effects source is cleared every 32 starts so the
// mixer's voice table stays at a realistic size.
void BM_PlaySound(benchmark::State& state) {
    SoundManager* m = Fresh();
    const auto clip = m->FindSound("tap");
    const bool byName = state.range(0) == 1;
    int n = 0;
    for (auto _ : state) {
        if (byName)
            m->PlaySound(std::string("tap"), 0.0f, 1.0f);
        else
            m->PlaySound(clip, 0.0f, 1.0f);
        if (++n % 32 == 0) {
            state.PauseTiming();
            m->SoundAudioSource()->Stop();
            state.ResumeTiming();
        }
    }
    state.SetLabel(byName ? "by name" : "by clip");
}
BENCHMARK(BM_PlaySound)->Arg(0)->Arg(1);

// A delayed one-shot: a routine waiting in the scheduler.
void BM_PlaySoundDelayed(benchmark::State& state) {
    SoundManager* m = Fresh();
    const auto clip = m->FindSound("tap");
    int n = 0;
    for (auto _ : state) {
        m->PlaySound(clip, 0.5f, 1.0f);
        if (++n % 256 == 0) {
            state.PauseTiming();
            engine::StopAllRoutines(m);
            engine::Runtime::Get().Tick(1.0f / 60.0f);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_PlaySoundDelayed);

// A touch: the throttle, the settings check and (once per window) the click line.
void BM_VibrationTrigger(benchmark::State& state) {
    Fresh();
    for (auto _ : state) game::Vibration::Trigger();
}
BENCHMARK(BM_VibrationTrigger);

// Loading the manager's whole sound list (every effect and music piece decoded) at start-up.
void BM_LoadManagerSounds(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::scene::RegisterTypes();
    engine::audio::RegisterTypes();
    game::audio::RegisterTypes();
    for (auto _ : state) {
        engine::AssetDatabase::Get().Clear();
        engine::AudioClip::ClearCache();
        auto prefab = engine::AssetDatabase::Get().Load<engine::Prefab>("audio/SoundManager");
        benchmark::DoNotOptimize(engine::Instantiate(*prefab));
        state.PauseTiming();
        engine::Runtime::Get().Reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadManagerSounds)->Unit(benchmark::kMillisecond);

}  // namespace
