// One headless frame of a busy level: 5,000 components with Update, 1,000 routines resumed
// every frame, 1,000 tweens running and 1,000 event invocations. Nothing is drawn.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/event/Event.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

class Spinner : public Component {
public:
    float angle = 0;

protected:
    void Update() override { angle += 0.5f; }
};

class Pulse : public Component {
public:
    int beats = 0;
    engine::Routine Beat() {
        for (;;) {
            co_await NextFrame();
            ++beats;
        }
    }
};

// Raises every event once per frame from its Update.
class Broadcaster : public Component {
public:
    std::vector<std::unique_ptr<Event<int>>>* events = nullptr;

protected:
    void Update() override {
        for (auto& e : *events) e->Invoke(1);
    }
};

struct Level {
    std::vector<std::unique_ptr<Event<int>>> events;
    int received = 0;

    Level(int updates, int routines, int tweens, int invocations) {
        Log::SetEcho(false);
        Runtime::Get().Reset();
        // The broadcaster is one of the components with Update.
        for (int i = 0; i < updates - 1; ++i) GameObject::Create("Spinner" + std::to_string(i))->AddComponent<Spinner>();
        for (int i = 0; i < routines; ++i) {
            auto* p = GameObject::Create("Pulse" + std::to_string(i))->AddComponent<Pulse>();
            StartRoutine(p, p->Beat());
        }
        for (int i = 0; i < tweens; ++i) {
            Transform* t = GameObject::Create("Mover" + std::to_string(i))->transform();
            Tweens::LocalMove(t, {1, 2, 3}, 0.5f + i * 0.001f).SetLoops(-1, LoopType::Yoyo);
        }
        for (int i = 0; i < invocations; ++i) {
            events.push_back(std::make_unique<Event<int>>());
            events.back()->Add([this](int v) { received += v; });
        }
        GameObject::Create("Broadcaster")->AddComponent<Broadcaster>()->events = &events;
        for (int i = 0; i < 10; ++i) Runtime::Get().Tick(1.0f / 60.0f);  // warm up
    }
    ~Level() {
        Tweens::KillAll();
        StopAllRoutines();
        Runtime::Get().Reset();
    }
};

// Arguments: components with Update, routines, tweens, event invocations.
void BM_BusyFrame(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)),
                static_cast<int>(state.range(3)));
    for (auto _ : state) Runtime::Get().Tick(1.0f / 60.0f);
    state.counters["components"] = static_cast<double>(Runtime::Get().LiveComponentCount());
    state.counters["routines"] = static_cast<double>(RunningRoutineCount());
    state.counters["tweens"] = static_cast<double>(Tweens::ActiveCount());
    benchmark::DoNotOptimize(level.received);
}
BENCHMARK(BM_BusyFrame)
    ->ArgNames({"updates", "routines", "tweens", "events"})
    ->Args({5000, 1000, 1000, 1000})  // the busy level
    ->Args({5000, 0, 0, 0})           // and its parts, one at a time
    ->Args({1, 1000, 0, 0})
    ->Args({1, 0, 1000, 0})
    ->Args({1, 0, 0, 1000})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
