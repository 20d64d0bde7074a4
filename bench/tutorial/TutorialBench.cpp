// A tutorial's steps started and advanced one after another, and the pointing hand following a
// moving target. The binary counts heap allocations: the hand must make none per frame.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/meta/Reflect.h"
#include "engine/scene/RegisterTypes.h"
#include "game/level/LevelTypes.h"
#include "game/level/TutorialManager.h"
#include "game/tutorial/SimpleSteps.h"
#include "game/tutorial/TutorialTypes.h"
#include "game/tutorial/UITutorialFingers.h"

#include "bench/CountAllocations.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace engine;

void Setup() {
    static const bool done = [] {
        Log::SetEcho(false);
        scene::RegisterTypes();
        game::level::RegisterTypes();
        game::tutorial::RegisterTypes();
        return true;
    }();
    (void)done;
    Runtime::Get().Reset();
    Runtime::Get().SetActiveScene(Runtime::Get().CreateScene("Bench"));
}

// Each iteration starts a tutorial of 32 steps and completes every one: one start and 32
// advances, each showing the step's (empty) line, its objects and its start events.
void StartAndAdvanceSteps(benchmark::State& state) {
    Setup();
    constexpr int kSteps = 32;
    auto* root = GameObject::Create("Lesson");
    for (int i = 0; i < kSteps; ++i)
        GameObject::Create("Step", root->transform())->AddComponent<game::TutorialStepEmpty>();
    auto* tutorial = root->AddComponent<game::Tutorial>();
    auto* manager = game::TutorialManager::CreateInstance(false);
    std::vector<game::TutorialStep*> steps;
    for (auto& s : tutorial->Steps()) steps.push_back(s.Get());
    for (auto _ : state) {
        manager->StartTutorial(tutorial);
        for (auto* step : steps) step->CompleteStep();
    }
    state.SetItemsProcessed(state.iterations() * (kSteps + 1));
    state.counters["usPerStep"] = benchmark::Counter(double(state.iterations() * (kSteps + 1)),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Runtime::Get().Reset();
}
BENCHMARK(StartAndAdvanceSteps)->Unit(benchmark::kMicrosecond);

// The static hand's two ends follow a moving piece every frame while it loops its path.
void HandFollowsAMovingTarget(benchmark::State& state) {
    Setup();
    auto* root = GameObject::Create("Fingers");
    auto* fingers = root->AddComponent<game::UITutorialFingers>();
    auto* hand = GameObject::Create("ArrowStatic", root->transform());
    const auto* info = meta::Registry::Get().FindClass("UITutorialFingers");
    static_cast<Ref<GameObject>*>(info->FindField("_arrowStatic")->access(fingers))->Reset(hand);
    fingers->SetArrowStatic(true);
    fingers->SetArrowStaticAnimateFromTo({0, 0, 0}, {300, 0, 0}, 1.0f);
    float t = 0.0f;
    const uint64_t before = bench::Allocations();
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        const Vector3 target(300.0f + 40.0f * std::sin(t), 20.0f * std::cos(t), 0.0f);
        fingers->UpdateArrowStaticAnimateFromTo({0, 0, 0}, target);
        fingers->StepPath(1.0f / 60.0f);
        benchmark::DoNotOptimize(hand->transform()->Position());
    }
    const double perFrame = double(bench::Allocations() - before) / double(state.iterations());
    state.counters["allocsPerFrame"] = perFrame;
    if (perFrame > 0.0) state.SkipWithError("the hand allocates while it follows its target");
    Runtime::Get().Reset();
}
BENCHMARK(HandFollowsAMovingTarget)->Unit(benchmark::kNanosecond);

}  // namespace

