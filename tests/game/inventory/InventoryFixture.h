/*
 * Two fixtures build on each other: the base one puts the engine's global state into a known
 * condition before and after each test, and the other loads the test scene on top and starts its
 * level. Time moves only when a test asks for it, in fixed ticks, so results don't depend on the
 * machine's speed. Pointer helpers inject a touch and then tick once, so input takes the same
 * route through the runtime as everything else in a frame. A derived fixture must call its base
 * SetUp() first, because that call resets the runtime and creates the scene new objects go into.
 */
#pragma once
// A headless level with the inventory bar: the test scene's level, camera, pickups and shed door,
// the bar prefab on an overlay canvas, and helpers to step frames and drag with the pointer.
#include "engine/audio/AudioSystem.h"
#include "game/audio/AudioTypes.h"
#include "engine/camera/CameraInput.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/routine/Routine.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/RegisterTypes.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenTypes.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIPaths.h"
#include "engine/ui/UITypes.h"
#include "game/inventory/InventoryGates.h"
#include "game/inventory/InventoryTypes.h"
#include "game/inventory/UIInventory.h"
#include "game/inventory/UIItem.h"
#include "game/level/Level.h"
#include "game/level/LevelHooks.h"
#include "game/level/LevelTypes.h"
#include "game/level/TutorialManager.h"

#include <gtest/gtest.h>

#include <string>

namespace inventory_test {

// The static's initialiser runs once per process, however many tests call this, so no type is
// registered twice. The cast to void only quiets the unused-variable warning.
inline void RegisterEverything() {
    static const bool done = [] {
        engine::scene::RegisterTypes();
        engine::render::RegisterTypes();
        engine::audio::RegisterTypes();
        engine::physics::RegisterTypes();
        engine::camera::RegisterTypes();
        engine::particles::RegisterTypes();
        engine::tween::RegisterTypes();
        engine::ui::RegisterTypes();
        game::level::RegisterTypes();
        game::audio::RegisterTypes();
        game::inventory::RegisterTypes();
        return true;
    }();
    (void)done;
}

// Works only between SetUp() and TearDown(), while the test content root is registered. "shed_key"
// becomes the asset path "items/shed_key".
inline game::ItemPtr LoadItem(const std::string& name) {
    return engine::AssetDatabase::Get().Load<game::ItemScriptableObject>("items/" + name);
}

/// The world without any scene: registrations, content roots, a clean runtime.
class WorldFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        using namespace engine;
        // Types have to be known before a scene or asset that names them is loaded.
        RegisterEverything();
        Runtime::Get().Reset();
        StopAllRoutines();
        Tweens::KillAll();
        Input::Reset();
        ui::EventSystem::Current().Reset();
        CameraInput::ResetAxisProvider();
        Log::SetEcho(false);
        Log::ClearHistory();
        // Read during SetUp(), so a fixture that wants to keep its window's size must clear the
        // flag earlier, in its constructor or before calling this.
        if (headlessScreen) Screen::Set(1920, 1080, 100.0f);
        // Preferences live in memory, so tests neither depend on nor change those stored on the
        // machine.
        PlayerPrefs::OpenInMemory();
        AssetDatabase::Get().AddRoot(BQ_TEST_CONTENT_DIR);
        Runtime::Get().SetActiveScene(Runtime::Get().CreateScene("InventoryWorld"));
        game::ResetHooks();
    }
    void TearDown() override {
        using namespace engine;
        // Routines and tweens end before the runtime is reset, so none is left to act on objects
        // that the reset removes.
        StopAllRoutines();
        Tweens::KillAll();
        Runtime::Get().Reset();
        Input::Reset();
        ui::EventSystem::Current().Reset();
        CameraInput::ResetAxisProvider();
        game::ResetHooks();
        // Pairs with AddRoot() in SetUp(), so roots don't pile up from test to test.
        AssetDatabase::Get().RemoveRoot(BQ_TEST_CONTENT_DIR);
        AssetDatabase::Get().Clear();
        // SetUp() doesn't touch the time scale, so a test that slows or pauses time relies on this
        // line to keep the next one unaffected.
        Time::SetTimeScale(1.0f);
        Log::SetEcho(true);
    }

    /// False when a test window gives the screen its size.
    bool headlessScreen = true;

    static void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine::Runtime::Get().Tick(kDt);
    }
    // Adding 0.5 before the cast rounds to the nearest frame: 0.6 s gives 36 frames, while 0.005 s
    // comes to 0.8 and gives none.
    static void Seconds(float s) { Frame(static_cast<int>(s * 60.0f + 0.5f)); }

    // SetUp() clears the history, so a match comes from the current test.
    static bool Logged(const std::string& text) { return engine::Log::Contains(text); }
};

/// The test scene loaded and its level playing.
class BarFixture : public WorldFixture {
protected:
    // A failed ASSERT leaves SetUp() at once. GoogleTest then skips the test body but still runs
    // TearDown(), so tests may use `level` and `bar` without checking them.
    void SetUp() override {
        WorldFixture::SetUp();
        std::string error;
        ASSERT_TRUE(engine::SceneManager::LoadScene("InventoryTest", &error)) << error;
        level = game::Level::Instance();
        ASSERT_NE(level, nullptr);
        bar = engine::GameObject::Find("Canvas/Inventory")->GetComponent<game::UIInventory>();
        ASSERT_NE(bar, nullptr);
        level->Play();  // the scene starts the bar as the HUD would
        Frame();
    }

    game::LevelInventory& Held() { return level->Inventory(); }

    /// Centre of a UI element or a cell, in screen pixels.
    static engine::Vector2 CentreOf(engine::Transform* t) {
        return engine::ui::ScreenRectOf(dynamic_cast<engine::RectTransform*>(t)).Center();
    }
    // ASSERT can't be used in a function that returns a value, so a missing key is recorded as a
    // failure and (0, 0) is returned instead of following the end iterator.
    engine::Vector2 CellCentre(int key) {
        auto it = bar->Items().find(key);
        EXPECT_NE(it, bar->Items().end()) << "no cell " << key;
        return it == bar->Items().end() ? engine::Vector2(0.0f) : CentreOf(it->second->transform());
    }
    engine::Vector2 ObjectOnScreen(const std::string& path) {
        auto* go = engine::GameObject::Find(path);
        auto p = engine::Camera::main()->WorldToScreenPoint(go->transform()->Position());
        // The depth in the projected point is dropped, as touches need only x and y.
        return {p.x, p.y};
    }

    // The tick after each injection lets every phase be handled in a frame of its own. Finger 0 is
    // used throughout, so calls form one continuous gesture.
    static void Touch(engine::TouchPhase phase, engine::Vector2 p) {
        engine::Input::InjectTouch(0, phase, p);
        Frame();
    }
    /// Press, move past the drag threshold in a few steps, release at `to`.
    static void Drag(engine::Vector2 from, engine::Vector2 to) {
        Touch(engine::TouchPhase::Began, from);
        // Moves in quarters of the way: a drag from x = 0 to x = 400 passes 100, 200, 300 and 400.
        // The last move is already at `to`, so the release adds no jump. Dividing by 4.0f matters,
        // since integer division would give 0 for the first three steps.
        for (int i = 1; i <= 4; ++i) Touch(engine::TouchPhase::Moved, from + (to - from) * (i / 4.0f));
        Touch(engine::TouchPhase::Ended, to);
    }
    static void Tap(engine::Vector2 p) {
        Touch(engine::TouchPhase::Began, p);
        Touch(engine::TouchPhase::Ended, p);
    }
    /// Adds through the level and lets the bar's slide and growth finish.
    int Add(const std::string& name) {
        level->InventoryAdd(LoadItem(name));
        Seconds(0.6f);
        int key = -1;
        // Finds the cell key by asset path. The loop doesn't stop at a match, so with two of the
        // same item the later entry wins, and -1 means the item is not held.
        for (auto& [k, item] : Held().Items())
            if (item->AssetPath() == "items/" + name) key = k;
        return key;
    }

    game::Level* level = nullptr;
    game::UIInventory* bar = nullptr;
};

}  // namespace inventory_test
