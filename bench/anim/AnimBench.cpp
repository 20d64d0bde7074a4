// One frame of camera, animation and particle simulation in a busy level: a camera blend in
// progress, 100 clips playing, 20 emitters of 200 particles each. Drawing is left out (the
// billboards go to a no-op), so the figure is simulation only.
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// The first and last keys of each curve show the same pose, a turn of 360 degrees counting as 0,
// so the 2 s loop repeats without a jump. The event comes up once per loop, at the top of the bob.
const char* kClip = R"({ "name": "bob", "wrap": "Loop", "length": 2, "curves": [
    { "property": "localPosition", "interp": "Smooth", "keys": [[0, 0, 0, 0], [1, 0, 0.5, 0], [2, 0, 0, 0]] },
    { "property": "localEulerAngles", "keys": [[0, 0, 0, 0], [2, 0, 360, 0]] },
    { "property": "localScale", "interp": "Ease", "keys": [[0, 1, 1, 1], [1, 1.2, 1.2, 1.2], [2, 1, 1, 1]] } ],
  "events": [ { "time": 1, "name": "top" } ] })";

// Builds the benchmark world in its constructor and clears it in its destructor. The runtime is
// global, so only one Level may exist at a time, and the pointers held here are good only until
// the runtime is reset.
struct Level {
    CameraBrain* brain = nullptr;
    VirtualCamera* focus = nullptr;
    std::vector<ParticleSystem*> emitters;

    Level(bool withCamera = true, int clips = 100, int emitterCount = 20) {
        Log::SetEcho(false);
        Runtime::Get().Reset();
        // Takes the place of drawing. Using the count keeps the optimizer from treating the result
        // as unused.
        ParticleSystem::SetSubmitFunction([](const ParticleSystem&, const Billboard*, size_t n) {
            benchmark::DoNotOptimize(n);
        });
        if (withCamera) MakeCameras();
        MakeClips(clips);
        MakeEmitters(emitterCount);
        // One tick with Island on top (priority 10 against 1) gives the brain a camera to blend
        // away from when Focus is raised next.
        Runtime::Get().Tick(1.0f / 60.0f);
        if (focus) focus->SetPriority(100);  // the blend starts
        // 300 ticks are 5 s, longer than the longest particle life of 4 s, so births and deaths
        // have settled before the clock starts. The blend would need 60 million such ticks to end,
        // so it is still running afterwards.
        for (int i = 0; i < 300; ++i) Runtime::Get().Tick(1.0f / 60.0f);  // fill the emitters
    }

    void MakeCameras() {
        brain = GameObject::Create("Main Camera")->AddComponent<CameraBrain>();
        // A long blend, restarted whenever it ends, keeps the brain blending every frame.
        brain->SetDefaultBlend({CameraBlendStyle::EaseInOut, 1e6f});
        auto* island = GameObject::Create("Island")->AddComponent<VirtualCamera>();
        island->SetPriority(10);
        focus = GameObject::Create("Focus")->AddComponent<VirtualCamera>();
        focus->transform()->SetPosition({4, 2, 0});
        focus->SetPriority(1);
    }

    void MakeClips(int count) {
        // The clip is parsed once and handed to all the props, so the cost measured is playing,
        // not loading.
        auto clip = AnimationClip::FromJson(kClip);
        for (int i = 0; i < count; ++i) {
            auto* go = GameObject::Create("Prop" + std::to_string(i));
            auto* anim = go->AddComponent<Animation>();
            anim->AddClip(clip);
            anim->Play("bob");
            // Spreads the props over the 2 s loop, from 0 s for the first to 1.98 s for the
            // hundredth, so their events do not all fall in the same frame.
            anim->SetTime(float(i) * 0.02f);
        }
    }

    void MakeEmitters(int count) {
        for (int i = 0; i < count; ++i) {
            auto* go = GameObject::Create("Emitter" + std::to_string(i));
            // The object stays inactive while its description is filled in, so the system first
            // becomes active with its final settings.
            go->SetActive(false);
            auto* ps = go->AddComponent<ParticleSystem>();
            ParticleSystemDesc& d = ps->Desc();
            // The cap is what limits the count: 100 a second living 3 to 4 s would otherwise give
            // 300 to 400 particles.
            d.maxParticles = 200;
            d.startLifetime = MinMax(3.0f, 4.0f);
            d.rateOverTime = 100.0f;  // with 3-4 s lives the pool stays full
            d.gravityModifier = 0.2f;
            d.sizeOverLifetime = {{0, 1}, {1, 0}};
            d.colorOverLifetime.AddAlphaKey(0, 1);
            d.colorOverLifetime.AddAlphaKey(1, 0);
            // Odd emitters simulate in world space and even ones in local space, so both paths are
            // part of the figure.
            d.simulationSpace = i % 2 ? ParticleSimulationSpace::World : ParticleSimulationSpace::Local;
            go->SetActive(true);
            emitters.push_back(ps);
        }
    }

    // With the default 20 emitters, full pools add up to 4000.
    int LiveParticles() const {
        int n = 0;
        for (auto* ps : emitters) n += ps->ParticleCount();
        return n;
    }
    // The submit function is static and would outlive this object, so it is cleared along with the
    // runtime before the next benchmark builds its world.
    ~Level() {
        ParticleSystem::SetSubmitFunction(nullptr);
        Runtime::Get().Reset();
    }
};

// The world is built before the loop, so only the ticks are timed. The counters show that the load
// was really there: blending should read 1 and particles about 4000.
void BM_AnimCameraParticlesFrame(benchmark::State& state) {
    Level level;
    for (auto _ : state) Runtime::Get().Tick(1.0f / 60.0f);
    state.counters["blending"] = level.brain->IsBlending() ? 1 : 0;
    state.counters["particles"] = level.LiveParticles();
}
BENCHMARK(BM_AnimCameraParticlesFrame)->Unit(benchmark::kMicrosecond);

// The same frame split into its parts.
void BM_CameraBlendOnly(benchmark::State& state) {
    // Without clips or emitters, what remains is the brain, its two virtual cameras and the bare
    // tick.
    Level level(true, 0, 0);
    for (auto _ : state) Runtime::Get().Tick(1.0f / 60.0f);
    state.counters["blending"] = level.brain->IsBlending() ? 1 : 0;
}
BENCHMARK(BM_CameraBlendOnly)->Unit(benchmark::kMicrosecond);

void BM_HundredClipsOnly(benchmark::State& state) {
    // Without cameras the brain pointer stays null, so no blending counter is read here.
    Level level(false, 100, 0);
    for (auto _ : state) Runtime::Get().Tick(1.0f / 60.0f);
}
BENCHMARK(BM_HundredClipsOnly)->Unit(benchmark::kMicrosecond);

void BM_TwentyEmittersOnly(benchmark::State& state) {
    // The particle counter should come out near that of the full frame, which makes the two
    // figures comparable.
    Level level(false, 0, 20);
    for (auto _ : state) Runtime::Get().Tick(1.0f / 60.0f);
    state.counters["particles"] = level.LiveParticles();
}
BENCHMARK(BM_TwentyEmittersOnly)->Unit(benchmark::kMicrosecond);

// The cost of 1000 systems that have nothing to play. It does not use Level, so it resets the
// runtime itself before and after.
void BM_IdleEmitters(benchmark::State& state) {
    Log::SetEcho(false);
    Runtime::Get().Reset();
    for (int i = 0; i < 1000; ++i) {
        auto* go = GameObject::Create("Idle");
        go->SetActive(false);
        // Must be set while the object is still inactive, because activating it is what would
        // start the system.
        go->AddComponent<ParticleSystem>()->Desc().playOnAwake = false;
        go->SetActive(true);
    }
    for (auto _ : state) Runtime::Get().Tick(1.0f / 60.0f);
    Runtime::Get().Reset();
}
BENCHMARK(BM_IdleEmitters)->Unit(benchmark::kMicrosecond);

}  // namespace
