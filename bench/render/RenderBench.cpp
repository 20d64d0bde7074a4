// Frame time of the renderer at 1280x720 through an offscreen GL window (Mesa llvmpipe here),
// per quality level: the game's kind of frame, 200 lit built-in meshes on a ground with a
// shadowing sun and two point lights, under a canvas of 150 elements (images, buttons) and 20
// labels drawn by the real user-interface components. Each frame ticks the runtime (the canvas
// lays out and fills the 2D list), draws, copies to the window and swaps, as the game does.
//
// BM_BareLoop draws 200 lit cubes and one text line through a minimal SDL2 + GL loop of its own in
// the same process, first; every frame benchmark after it reports its figures against that floor
// (vsBareMean, vsBareP95, vsBareCpu: ours / bare).
//
// BQ_BENCH_OBJECTS=n changes the number of meshes, BQ_BENCH_NO_GROUND=1 leaves out the ground
// (to see fixed costs), BQ_BENCH_SCREENSHOT=file saves the last frame (BQ_BENCH_BARE_SCREENSHOT=file.bmp
// the bare loop's).
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Gpu.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Quality.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include "BareLoop.h"
#include "FrameFigures.h"
#include "LevelFrames.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdlib>
#include <vector>

using namespace engine;
using bench::BareFigures;
using bench::FrameFigures;
using bench::TimeFrames;

namespace {

const char* const kBareText = "Line 0 of what the well keeper says about the rope and the bucket";


void BM_BareLoop(benchmark::State& state) {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    bench::BareLoop loop;
    if (!loop.Open(1280, 720, 200, kBareText)) {
        state.SkipWithError("no GL window for the bare loop");
        return;
    }
    for (int i = 0; i < 3; ++i) loop.Frame();
    loop.Finish();
    FrameFigures figures = TimeFrames(
        state,
        [&] {
            loop.Frame();
            loop.Finish();
        },
        false);
    if (const char* shot = std::getenv("BQ_BENCH_BARE_SCREENSHOT")) loop.SaveScreenshot(shot);
    FrameFigures& pooled = BareFigures();
    pooled.frameMs.insert(pooled.frameMs.end(), figures.frameMs.begin(), figures.frameMs.end());
    pooled.cpuMs += figures.cpuMs;
    pooled.frames += figures.frames;
    state.SetLabel("bare SDL2 + GL");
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

// The game's kind of scene, or (cubesOnly) the bare loop's job: 200 cubes under an unshadowed sun.
void BuildScene(bool cubesOnly = false) {
    Random::Seed(7);
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition(Vector3(0, 9, -16));
    camGo->transform()->LookAt(Vector3(0, 0, 0));
    camGo->AddComponent<Camera>();
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles(Vector3(50, -30, 0));
    auto* light = sun->AddComponent<Light>();
    light->SetShadows(cubesOnly ? LightShadows::None : LightShadows::Soft);
    for (int i = 0; i < (cubesOnly ? 0 : 2); ++i) {
        GameObject* p = GameObject::Create("Lamp");
        p->transform()->SetPosition(Vector3(i ? 4.0f : -4.0f, 1.5f, 0));
        auto* l = p->AddComponent<Light>();
        l->SetType(LightType::Point);
        l->SetRange(6);
        l->SetColor(i ? Color(0.3f, 0.5f, 1, 1) : Color(1, 0.6f, 0.2f, 1));
    }
    if (!cubesOnly && !std::getenv("BQ_BENCH_NO_GROUND")) CreatePrimitive(PrimitiveType::Plane)->transform()->SetLocalScale(Vector3(3));
    // A few shared materials; per-object colours through property blocks, as the puzzles do.
    std::shared_ptr<Material> mats[4];
    for (auto& m : mats) m = std::make_shared<Material>("Shared");
    const PrimitiveType types[] = {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Cylinder,
                                   PrimitiveType::Capsule, PrimitiveType::Torus, PrimitiveType::Cone};
    static const int count = std::getenv("BQ_BENCH_OBJECTS") ? std::atoi(std::getenv("BQ_BENCH_OBJECTS")) : 200;
    for (int i = 0; i < count; ++i) {
        GameObject* go = CreatePrimitive(cubesOnly ? PrimitiveType::Cube : types[i % 6], {}, nullptr, mats[i % 4]);
        go->transform()->SetPosition(Vector3(Random::Range(-12.0f, 12.0f), Random::Range(0.3f, 3.0f),
                                             Random::Range(-6.0f, 12.0f)));
        go->transform()->SetEulerAngles(Vector3(Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f), 0));
        go->transform()->SetLocalScale(Vector3(Random::Range(0.4f, 0.9f)));
        MaterialPropertyBlock block;
        block.SetColor("_BaseColor", Color(Random::Value(), Random::Value(), Random::Value(), 1));
        go->GetComponent<MeshRenderer>()->SetPropertyBlock(block);
    }
}

RectTransform* MakeRect(const std::string& name, Transform* parent, Vector2 pos, Vector2 size) {
    auto* rt = static_cast<RectTransform*>(GameObject::CreateUI(name, parent)->transform());
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

std::shared_ptr<Sprite> BenchSprite(uint8_t r, uint8_t g, uint8_t b) {
    const int size = 64;
    std::vector<uint8_t> px(size_t(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t* p = &px[(size_t(y) * size + size_t(x)) * 4];
            int dx = x - size / 2, dy = y - size / 2;
            bool inside = dx * dx + dy * dy < (size / 2 - 2) * (size / 2 - 2);  // a round badge
            p[0] = r, p[1] = g, p[2] = b, p[3] = inside ? 255 : 0;
        }
    return Sprite::Create(Texture::Create(size, size, px.data()));
}

// A game screen's worth of interface: a top bar and side buttons with labels, an inventory
// panel of item icons, a dialogue box. 150 elements, 20 of them labels; two sprite textures
// plus the glyph atlas, so draws switch textures as real screens do.
int BuildCanvas() {
    GameObject* go = GameObject::CreateUI("Canvas");
    go->AddComponent<ui::Canvas>();
    Transform* root = go->transform();
    auto badge = BenchSprite(240, 170, 60), gem = BenchSprite(200, 40, 60);
    int elements = 0, labels = 0;
    auto label = [&](Transform* parent, Vector2 size, const std::string& text, int fontSize, Color color) {
        auto* t = MakeRect("Label", parent, {0, 0}, size)->gameObject()->AddComponent<ui::Text>();
        t->SetText(text);
        t->SetFontSize(fontSize);
        t->SetColor(color);
        t->SetAlignment(ui::TextAnchor::MiddleCenter);
        ++elements, ++labels;
    };
    for (int i = 0; i < 10; ++i) {  // buttons along the top and bottom edges, each with a label
        Vector2 pos(-560.0f + 124.0f * float(i % 5) + (i >= 5 ? 620.0f : 0.0f), i % 2 ? 320.0f : -320.0f);
        auto* img = MakeRect(fmt::format("Button{}", i), root, pos, {110, 56})->gameObject()->AddComponent<ui::Image>();
        img->SetSprite(badge);
        img->gameObject()->AddComponent<ui::Button>();
        ++elements;
        label(img->transform(), {110, 56}, fmt::format("Button {}", i), 22, Color(1));
    }
    auto* panel = MakeRect("Inventory", root, {430, 0}, {380, 520})->gameObject()->AddComponent<ui::Image>();
    panel->SetColor(Color(0.1f, 0.1f, 0.15f, 0.6f));
    ++elements;
    for (int i = 0; elements < 150 - 11; ++i) {  // a grid of slots, each a frame and an icon
        Vector2 pos(-150.0f + 60.0f * float(i % 6), 225.0f - 50.0f * float(i / 6));
        auto* slot = MakeRect("Slot", panel->transform(), pos, {52, 44})->gameObject()->AddComponent<ui::Image>();
        slot->SetColor(Color(1, 1, 1, 0.25f));
        auto* icon = MakeRect("Icon", slot->transform(), {0, 0}, {36, 36})->gameObject()->AddComponent<ui::Image>();
        icon->SetSprite(i % 3 ? gem : badge);
        elements += 2;
    }
    auto* dialogue = MakeRect("Dialogue", root, {-180, -150}, {760, 230})->gameObject()->AddComponent<ui::Image>();
    dialogue->SetColor(Color(1, 0.97f, 0.9f, 0.85f));
    ++elements;
    for (int i = 0; labels < 20; ++i)
        label(MakeRect("Line", dialogue->transform(), {0, 99.0f - 22.0f * float(i)}, {740, 22}), {740, 22},
              fmt::format("Line {} of what the well keeper says about the rope and the bucket", i), 16,
              Color(0.25f, 0.2f, 0.15f, 1));
    // Elements are counted as created, labels included; pad up to the round figure.
    while (elements < 150) {
        auto* dot = MakeRect("Dot", root, {-600.0f + 20.0f * float(elements % 10), 250}, {14, 14})->gameObject();
        dot->AddComponent<ui::Image>()->SetSprite(gem);
        ++elements;
    }
    return elements;
}

// The bare loop's single line of text, at its place near the top left.
int BuildTextLine() {
    GameObject* go = GameObject::CreateUI("Canvas");
    go->AddComponent<ui::Canvas>();
    auto* t = MakeRect("Line", go->transform(), {-140, 318}, {960, 40})->gameObject()->AddComponent<ui::Text>();
    t->SetText(kBareText);
    t->SetFontSize(28);
    t->SetColor(Color(1));
    t->SetAlignment(ui::TextAnchor::MiddleLeft);
    return 1;
}

// Every mesh turns a little each frame, so nothing can be reused from the last frame (the
// shadow map is drawn again).
void Turn(std::vector<Transform*>& movers) {
    for (Transform* t : movers) t->Rotate(Vector3(0, 1.5f, 0), true);
}

enum class Content { Game, GameWithoutUi, BareJob };

void RenderFrames(benchmark::State& state, Content content, bool moving) {
    Log::SetEcho(false);
    if (!EnsureWindow()) {
        state.SkipWithError("no GL window");
        return;
    }
    Quality::Set(int(state.range(0)));
    Runtime::Get().Reset();
    Runtime::Get().SetActiveScene(Runtime::Get().CreateScene("Bench"));
    BuildScene(content == Content::BareJob);
    std::vector<Transform*> movers;
    for (Renderer* r : Renderer::All()) movers.push_back(r->transform());
    int elements = content == Content::Game ? BuildCanvas() : content == Content::BareJob ? BuildTextLine() : 0;
    Time::SetTargetFrameRate(0);
    for (int i = 0; i < 3; ++i) {  // uploads meshes, glyphs and textures, makes targets and shaders
        Runtime::Get().Tick(1.0f / 60.0f);
        Window::Present();
    }
    render::GpuFinish();
    FrameFigures figures = TimeFrames(state, [&] {
        if (moving) Turn(movers);
        Runtime::Get().Tick(1.0f / 60.0f);
        Window::Present();  // draw, copy to the window, swap (no vsync, no frame cap)
        render::GpuFinish();
    });
    if (const char* shot = std::getenv("BQ_BENCH_SCREENSHOT")) Window::SaveScreenshot(shot);
    const auto& stats = render::GpuLastFrameStats();
    state.counters["draws"] = stats.drawCalls;
    state.counters["shadowDraws"] = stats.shadowDrawCalls;
    state.counters["uiDraws"] = stats.uiDrawCalls;
    state.counters["instances"] = stats.instances;
    state.counters["triangles"] = stats.triangles;
    state.counters["uiElements"] = elements;
    state.SetLabel(Quality::Current().name);
    Runtime::Get().Reset();
    DrawList2D::Get().Clear();
}

// The target frame: meshes and interface.
void BM_Frame(benchmark::State& state) { RenderFrames(state, Content::Game, false); }
// The same while every mesh moves (no reuse of the shadow map).
void BM_FrameMoving(benchmark::State& state) { RenderFrames(state, Content::Game, true); }
// Meshes only, to tell the interface's share.
void BM_Frame3DOnly(benchmark::State& state) { RenderFrames(state, Content::GameWithoutUi, false); }
// The bare loop's job through the renderer: 200 cubes under an unshadowed sun and one label.
void BM_FrameBareJob(benchmark::State& state) { RenderFrames(state, Content::BareJob, false); }

}  // namespace

#define BQ_FRAME_BENCH(fn)                                                                            \
    BENCHMARK(fn)->ArgName("quality")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Repetitions(5) \
        ->ReportAggregatesOnly(true)->UseRealTime()
// First, so every frame benchmark after it has the floor to compare with.
BENCHMARK(BM_BareLoop)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
BQ_FRAME_BENCH(BM_Frame);
BQ_FRAME_BENCH(BM_FrameMoving);
BQ_FRAME_BENCH(BM_Frame3DOnly);
BQ_FRAME_BENCH(BM_FrameBareJob);
// Last: they start the whole game, whose managers outlive the case. Level1 first, so the other
// levels' frames have it to compare with.
BENCHMARK(bench::BM_LevelFrame)->ArgNames({"level", "quality"})->ArgsProduct({bench::LevelNumbers(), {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(bench::BM_LevelLoad)->ArgName("level")->ArgsProduct({bench::LevelNumbers()})->Iterations(5)->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(bench::BM_MiniGameLogic)->ArgName("game")->DenseRange(0, bench::MiniGameCaseCount() - 1)
    ->Iterations(750)->Unit(benchmark::kMicrosecond);
