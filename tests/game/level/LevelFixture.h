/*
 * Starts each test from a reset engine and game, since the runtime, tweens, input and hooks are
 * process-wide and would otherwise carry over. SetUp clears them, opens an empty scene and binds
 * hooks that append short strings to one shared list. A test then builds objects with the Make
 * helpers, advances time through Frame, which the touch and time helpers also use, and compares
 * what Take returns with the calls it expects. SetUp has to run first, because the helpers need
 * the active scene and the registered types.
 */
#pragma once
// A headless level world: a screen, a level, a rendering camera with a brain and LevelCamera,
// and helpers to tap, drag and step frames. Hooks record what the level asked for.
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraInput.h"
#include "engine/camera/OrbitalCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/routine/Routine.h"
#include "engine/scene/RegisterTypes.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "game/level/CameraFocusTarget.h"
#include "game/level/Clickable.h"
#include "game/level/InputManager.h"
#include "game/level/Level.h"
#include "game/level/LevelCamera.h"
#include "game/level/LevelHooks.h"
#include "game/level/LevelTypes.h"
#include "game/level/TutorialManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class LevelFixture : public ::testing::Test {
protected:
    // Seconds multiplies by a literal 60, so the two must change together.
    static constexpr float kDt = 1.0f / 60.0f;
    // Half of the 1920 by 1080 screen that SetUp sets, and tied to it.
    const engine::Vector2 centre{960.0f, 540.0f};

    std::vector<std::string> calls;  ///< what the level asked of the hooks, in order

    void SetUp() override {
        using namespace engine;
        Runtime::Get().Reset();
        StopAllRoutines();
        Tweens::KillAll();
        Input::Reset();
        ui::EventSystem::Current().Reset();
        CameraInput::ResetAxisProvider();
        Log::SetEcho(false);
        Log::ClearHistory();
        Screen::Set(1920, 1080, 100.0f);
        PlayerPrefs::OpenInMemory();
        scene::RegisterTypes();
        physics::RegisterTypes();
        camera::RegisterTypes();
        game::level::RegisterTypes();
        Runtime::Get().SetActiveScene(Runtime::Get().CreateScene("LevelTest"));
        // Resetting first leaves every hook not assigned below, such as the advert service, at its
        // default.
        game::ResetHooks();
        game::InputManager::SetUIHovered(false);
        auto& h = game::Hooks();
        h.enableBackButton = [this](bool on) { calls.push_back(on ? "back:on" : "back:off"); };
        h.enableInventoryButton = [this] { calls.push_back("inventoryButton"); };
        h.openWindow = [this](const std::string& id) { calls.push_back("open:" + id); };
        // The delay is logged in whole tenths of a second: 3.0 gives "menu:30" and no delay gives
        // "menu:0".
        h.loadMenu = [this](float delay) {
            calls.push_back("menu:" + std::to_string(static_cast<int>(delay * 10)));
        };
        h.exitToMenu = [this] { calls.push_back("exit"); };
        h.unlockAchievement = [this](const std::string& id) { calls.push_back("achievement:" + id); };
        h.hudLevelCompleted = [this] { calls.push_back("hudCompleted"); };
    }
    // The hooks capture this fixture, so they must be dropped before it dies. The runtime is reset
    // before them, so anything an object reports while being destroyed still reaches a live list.
    void TearDown() override {
        using namespace engine;
        StopAllRoutines();
        Tweens::KillAll();
        Runtime::Get().Reset();
        Input::Reset();
        ui::EventSystem::Current().Reset();
        CameraInput::ResetAxisProvider();
        game::ResetHooks();
        Time::SetTimeScale(1.0f);
        Log::SetEcho(true);
    }

    static void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine::Runtime::Get().Tick(kDt);
    }
    // Rounds to the nearest frame: 7.3 s is 438 frames and 0.25 s is 15. Less than half a frame
    // runs none.
    static void Seconds(float s) { Frame(static_cast<int>(s * 60.0f + 0.5f)); }

    // The touch is injected before the tick, so the frame that follows sees it.
    static void Touch(engine::TouchPhase phase, engine::Vector2 p, int finger = 0) {
        engine::Input::InjectTouch(finger, phase, p);
        Frame();
    }
    // Press and release fall in separate frames at the same point, so there is no movement between
    // them.
    static void Tap(engine::Vector2 p) {
        Touch(engine::TouchPhase::Began, p);
        Touch(engine::TouchPhase::Ended, p);
    }

    /// Takes the recorded hook calls.
    std::vector<std::string> Take() {
        // Tests also call this to discard set-up calls before the step they check.
        auto out = calls;
        calls.clear();
        return out;
    }

    /// The level object with its Level (started unless asked).
    game::Level* MakeLevel(const std::string& id = "Level5", bool play = true) {
        auto* go = engine::GameObject::Create("Level");
        auto* level = go->AddComponent<game::Level>();
        // The id goes in before Play. Passing false for play lets a test add children first.
        SetLevelId(level, id);
        if (play) level->Play();
        return level;
    }
    static void SetLevelId(game::Level* level, const std::string& id);

    /// The rendering camera at z = -10 looking at the origin, with its brain and LevelCamera.
    game::LevelCamera* MakeCamera() {
        auto* go = engine::GameObject::Create("MainCamera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition({0, 0, -10});
        go->AddComponent<engine::Camera>();
        auto* brain = go->AddComponent<engine::CameraBrain>();
        brain->SetDefaultBlend({engine::CameraBlendStyle::Linear, 0.5f});
        return go->AddComponent<game::LevelCamera>();
    }

    /// A unit box at the position carrying a Clickable that counts its taps.
    game::Clickable* MakeClickable(const std::string& name, engine::Vector3 pos, int* taps) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(pos);
        go->AddComponent<engine::BoxCollider>();
        auto* c = go->AddComponent<game::Clickable>();
        // The listener keeps the raw pointer, so the counter must outlive the object. Null adds no
        // listener.
        if (taps) c->OnClick.AddListener([taps] { ++*taps; });
        return c;
    }

    /// A focus target with its own (switched off) virtual camera.
    game::CameraFocusTarget* MakeTarget(const std::string& name, bool multi, bool withClickable = false) {
        auto* go = engine::GameObject::Create(name);
        if (withClickable) {
            go->AddComponent<engine::BoxCollider>();
            go->AddComponent<game::Clickable>();
        }
        auto* camGo = engine::GameObject::Create(name + "Cam", go->transform());
        camGo->transform()->SetPosition({0, 0, -5});
        auto* vcam = camGo->AddComponent<engine::VirtualCamera>();
        auto* target = go->AddComponent<game::CameraFocusTarget>();
        target->Camera.Reset(vcam);
        target->supportMultiFocus = multi;
        // Runs last, once the camera and the nesting flag are in place.
        target->Initialize();
        return target;
    }
};

// Level's id is a designer field; tests set it the way a scene file does.
#include "engine/meta/Reflect.h"
// Needs the types registered by SetUp. The cast must match the field's declared type, as access
// gives an untyped address.
inline void LevelFixture::SetLevelId(game::Level* level, const std::string& id) {
    const auto* info = engine::meta::Registry::Get().FindClass("Level");
    const auto* field = info->FindField("_ID");
    *static_cast<std::string*>(field->access(level)) = id;
}
