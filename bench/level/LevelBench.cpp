// The level runtime's costs: one tap resolved through the camera ray to its object's designer
// event, and one headless frame of a level with 300 interactive objects while a finger orbits.
#include "engine/camera/CameraBrain.h"
#include "engine/camera/OrbitalCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/RegisterTypes.h"
#include "engine/ui/EventSystem.h"
#include "game/level/CameraFocusTarget.h"
#include "game/level/Clickable.h"
#include "game/level/InputManager.h"
#include "game/level/Level.h"
#include "game/level/LevelCamera.h"
#include "game/level/LevelTypes.h"
#include "game/level/Lever.h"
#include "game/level/Trigger.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace engine;
using namespace game;

namespace {

// Counts taps that reached a crate. It is global so that the listeners and the benchmark's check
// can share it.
int g_taps = 0;

// A level of 300 tappable crates in a 20 x 15 wall, 20 focus targets, 20 levers and 30
// counters, an orbit rig and the rendering camera.
struct BenchLevel {
    // Both pointers belong to objects in the runtime and are good until the destructor resets it.
    Level* level = nullptr;
    LevelCamera* cam = nullptr;

    // Clears the global state a previous benchmark may have left, then registers the types, makes
    // the active scene and fills it. The screen size is set here too, since the tap and the finger
    // positions are in its pixels.
    BenchLevel() {
        Runtime::Get().Reset();
        Input::Reset();
        ui::EventSystem::Current().Reset();
        Log::SetEcho(false);
        Screen::Set(1920, 1080, 100.0f);
        PlayerPrefs::OpenInMemory();
        scene::RegisterTypes();
        physics::RegisterTypes();
        camera::RegisterTypes();
        level::RegisterTypes();
        Runtime::Get().SetActiveScene(Runtime::Get().CreateScene("Bench"));

        auto* root = GameObject::Create("Level");
        level = root->AddComponent<Level>();
        auto* camGo = GameObject::Create("MainCamera", root->transform());
        camGo->SetTag("MainCamera");
        camGo->AddComponent<Camera>();
        camGo->AddComponent<CameraBrain>();
        cam = camGo->AddComponent<LevelCamera>();
        auto* centre = GameObject::Create("Centre", root->transform());
        auto* rig = GameObject::Create("Island", root->transform())->AddComponent<OrbitalCamera>();
        rig->SetTarget(centre->transform());
        rig->SetRadius(30.0f);
        rig->HorizontalAxis().Mode = CameraAxis::SpeedMode::InputValueGain;
        rig->HorizontalAxis().MinValue = -20.0f;
        rig->HorizontalAxis().MaxValue = 20.0f;

        Trigger* counters[30];
        for (int i = 0; i < 30; ++i) {
            counters[i] =
                GameObject::Create("Counter" + std::to_string(i), root->transform())->AddComponent<Trigger>();
            counters[i]->Count = 1000000;
        }
        for (int i = 0; i < 300; ++i) {
            auto* go = GameObject::Create("Crate" + std::to_string(i), root->transform());
            // i % 20 is the column and i / 20, a whole-number division, the row, both centred on
            // the origin. Crate 193 is in column 13 and row 9, so it stands at x 3.5 * 1.2 = 4.2
            // and y 2 * 1.2 = 2.4. The outermost centres are at x 11.4 and y 8.4 on either side.
            go->transform()->SetPosition({(i % 20 - 9.5f) * 1.2f, (i / 20 - 7.0f) * 1.2f, 0.0f});
            go->AddComponent<BoxCollider>();
            auto* c = go->AddComponent<Clickable>();
            // Ten crates share each counter. The listener copies this pointer, because the array
            // is gone once the constructor returns while the Trigger lives on in the scene.
            Trigger* counter = counters[i % 30];
            c->OnClick.AddListener([counter] {
                ++g_taps;
                counter->Change(1);
            });
        }
        for (int i = 0; i < 20; ++i) {
            auto* go = GameObject::Create("Spot" + std::to_string(i), root->transform());
            // The focus targets stand in a row above the wall and the levers in one below it, at y
            // 12 and -12, clear of the crates.
            go->transform()->SetPosition({(i - 10.0f) * 2.0f, 12.0f, 5.0f});
            go->AddComponent<BoxCollider>();
            go->AddComponent<Clickable>();
            // Each target gets a virtual camera of its own, as a child object.
            auto* vcam = GameObject::Create("SpotCam", go->transform())->AddComponent<VirtualCamera>();
            go->AddComponent<CameraFocusTarget>()->Camera.Reset(vcam);
        }
        for (int i = 0; i < 20; ++i) {
            auto* go = GameObject::Create("Lever" + std::to_string(i), root->transform());
            go->transform()->SetPosition({(i - 10.0f) * 2.0f, -12.0f, 5.0f});
            go->AddComponent<BoxCollider>();
            // The lever's own transform serves as its axis.
            go->AddComponent<Lever>()->LeverAxis.Reset(go->transform());
        }
        level->Play();
        // One frame before any measuring lets the rig place the camera, which the tap benchmark
        // then projects through.
        Runtime::Get().Tick(1.0f / 60.0f);
    }
    ~BenchLevel() {
        Runtime::Get().Reset();
        Input::Reset();
    }
};

// Raises the input manager's click directly with a screen point, so reading touches and ticking a
// frame are not part of the figure.
void BM_TapToDesignerEvent(benchmark::State& state) {
    BenchLevel world;
    Camera* camera = world.cam->GetCamera();
    // The centre of crate 193, projected once because the camera does not move: no frame is ticked
    // during the loop.
    Vector2 p = camera->WorldToScreenPoint({1.2f * 3.5f, 1.2f * 2.0f, 0.0f});
    InputManager* input = InputManager::Instance();
    g_taps = 0;
    for (auto _ : state) input->OnClick.Invoke(p);
    // Exactly one crate must answer each click, so a missed tap and a doubled one both fail the
    // run.
    if (g_taps != static_cast<int>(state.iterations()))
        state.SkipWithError("the tap did not reach its crate");
}
BENCHMARK(BM_TapToDesignerEvent);

// The finger goes down in a frame before the clock starts and stays down, so the timed frames
// contain only moves.
void BM_LevelFrameWhileOrbiting(benchmark::State& state) {
    BenchLevel world;
    Vector2 p{900.0f, 500.0f};
    Input::InjectTouch(0, TouchPhase::Began, p);
    Runtime::Get().Tick(1.0f / 60.0f);
    float dx = 3.0f;
    for (auto _ : state) {
        p.x += dx;
        // Turns the finger round at the edges of a 400 to 1500 pixel band. From 900 it reaches
        // 1500 after 200 frames, and the next step to 1503 flips the direction. The step after
        // that is back at 1500, inside the band, so it does not flip again at once.
        if (p.x > 1500.0f || p.x < 400.0f) dx = -dx;
        Input::InjectTouch(0, TouchPhase::Moved, p);
        Runtime::Get().Tick(1.0f / 60.0f);
    }
}
BENCHMARK(BM_LevelFrameWhileOrbiting)->Unit(benchmark::kMicrosecond);

}  // namespace
