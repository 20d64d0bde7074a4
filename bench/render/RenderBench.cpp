// Frame time of the renderer at 1280x720 through an offscreen GL window (Mesa llvmpipe here):
// 200 lit meshes with a shadowing sun and two point lights, per quality level, plus a frame
// with a 2D overlay of 300 quads on top. BQ_BENCH_OBJECTS=n changes the number of meshes and
// BQ_BENCH_NO_GROUND=1 leaves out the ground plane (to see fixed costs); BQ_BENCH_SCREENSHOT=file
// saves the last frame.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Gpu.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Quality.h"
#include "engine/render/Window.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

using namespace engine;

namespace {

double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

bool EnsureWindow() {
    if (Window::IsOpen()) return true;
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowConfig config;
    config.vsync = false;
    config.hidden = true;
    config.resizable = false;
    return Window::Open(config);
}

void BuildScene() {
    Runtime::Get().Reset();
    Random::Seed(7);
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition(Vector3(0, 9, -16));
    camGo->transform()->LookAt(Vector3(0, 0, 0));
    camGo->AddComponent<Camera>();
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles(Vector3(50, -30, 0));
    auto* light = sun->AddComponent<Light>();
    light->SetShadows(LightShadows::Soft);
    for (int i = 0; i < 2; ++i) {
        GameObject* p = GameObject::Create("Lamp");
        p->transform()->SetPosition(Vector3(i ? 4.0f : -4.0f, 1.5f, 0));
        auto* l = p->AddComponent<Light>();
        l->SetType(LightType::Point);
        l->SetRange(6);
        l->SetColor(i ? Color(0.3f, 0.5f, 1, 1) : Color(1, 0.6f, 0.2f, 1));
    }
    if (!std::getenv("BQ_BENCH_NO_GROUND")) CreatePrimitive(PrimitiveType::Plane)->transform()->SetLocalScale(Vector3(3));
    // A few shared materials; per-object colours through property blocks, as the puzzles do.
    std::shared_ptr<Material> mats[4];
    for (auto& m : mats) m = std::make_shared<Material>("Shared");
    const PrimitiveType types[] = {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Cylinder,
                                   PrimitiveType::Capsule, PrimitiveType::Torus, PrimitiveType::Cone};
    static const int count = std::getenv("BQ_BENCH_OBJECTS") ? std::atoi(std::getenv("BQ_BENCH_OBJECTS")) : 200;
    for (int i = 0; i < count; ++i) {
        GameObject* go = CreatePrimitive(types[i % 6], {}, nullptr, mats[i % 4]);
        go->transform()->SetPosition(Vector3(Random::Range(-12.0f, 12.0f), Random::Range(0.3f, 3.0f),
                                             Random::Range(-6.0f, 12.0f)));
        go->transform()->SetEulerAngles(Vector3(Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f), 0));
        go->transform()->SetLocalScale(Vector3(Random::Range(0.4f, 0.9f)));
        MaterialPropertyBlock block;
        block.SetColor("_BaseColor", Color(Random::Value(), Random::Value(), Random::Value(), 1));
        go->GetComponent<MeshRenderer>()->SetPropertyBlock(block);
    }
}

void Overlay() {
    auto& list = DrawList2D::Get();
    list.Clear();
    for (int i = 0; i < 300; ++i)
        list.AddRect(nullptr, Rect{float(i % 30) * 42.0f, float(i / 30) * 20.0f, 40, 18}, Color(0, 0, 0, 0.4f), i);
}

// Every mesh turns a little each frame, so nothing can be reused from the last frame (the
// shadow map is drawn again).
void Turn(std::vector<Transform*>& movers) {
    for (Transform* t : movers) t->Rotate(Vector3(0, 1.5f, 0), true);
}

void RenderFrames(benchmark::State& state, bool overlay, bool moving) {
    Log::SetEcho(false);
    if (!EnsureWindow()) {
        state.SkipWithError("no GL window");
        return;
    }
    Quality::Set(int(state.range(0)));
    BuildScene();
    Runtime::Get().Tick(1.0f / 60.0f);
    if (overlay) Overlay();
    std::vector<Transform*> movers;
    for (Renderer* r : Renderer::All()) movers.push_back(r->transform());
    Time::SetTargetFrameRate(0);
    Window::Present();  // first frame uploads meshes and makes targets
    render::GpuFinish();
    double cpu0 = ProcessCpuSeconds();
    for (auto _ : state) {
        if (moving) Turn(movers);
        Window::Present();  // draw, copy to the window, swap (no vsync, no frame cap)
        render::GpuFinish();
    }
    // Work summed over every rasteriser thread: steadier than wall time on a busy machine.
    state.counters["cpuMsPerFrame"] = (ProcessCpuSeconds() - cpu0) * 1000.0 / double(state.iterations());
    if (const char* shot = std::getenv("BQ_BENCH_SCREENSHOT")) Window::SaveScreenshot(shot);
    const auto& stats = render::GpuLastFrameStats();
    state.counters["draws"] = stats.drawCalls;
    state.counters["shadowDraws"] = stats.shadowDrawCalls;
    state.counters["uiDraws"] = stats.uiDrawCalls;
    state.counters["instances"] = stats.instances;
    state.SetLabel(Quality::Current().name);
    DrawList2D::Get().Clear();
    Runtime::Get().Reset();
}

void BM_Frame200LitMeshes(benchmark::State& state) { RenderFrames(state, false, false); }
void BM_Frame200LitMeshesMoving(benchmark::State& state) { RenderFrames(state, false, true); }
void BM_Frame200LitMeshesWithOverlay(benchmark::State& state) { RenderFrames(state, true, false); }

}  // namespace

BENCHMARK(BM_Frame200LitMeshes)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_Frame200LitMeshesMoving)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_Frame200LitMeshesWithOverlay)->Arg(2)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
