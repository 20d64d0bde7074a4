/*
 * Builds a small world for window tests: a fresh runtime with one scene, a canvas, a full-size
 * root and a WindowsManager published through game::Managers. Type registration and the content
 * root are set up once per process, while the scene and the manager are rebuilt for each test. The
 * helpers open windows through that manager and advance the runtime in fixed steps, so animations
 * depend on frames run and not on the clock.
 */
#include "tests/game/windows/WindowsFixture.h"

#include "engine/anim/PlayableDirector.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/RegisterTypes.h"
#include "engine/ui/UITypes.h"
#include "game/audio/AudioTypes.h"
#include "game/core/Managers.h"
#include "game/localization/LocalizationTypes.h"
#include "game/windows/WindowsRegistration.h"

namespace windows_test {

using namespace WindowsSystem::Core;

void RegisterEverything() {
    // The static initialiser runs once, however many tests call this. Types are registered before
    // SetUp loads the windows database.
    static const bool done = [] {
        engine::scene::RegisterTypes();
        engine::render::RegisterTypes();
        engine::anim::RegisterTypes();
        engine::ui::RegisterTypes();
        engine::audio::RegisterTypes();
        game::audio::RegisterTypes();  // the templates' buttons click through the sound manager
        game::localization::RegisterTypes();
        game::windows::RegisterTypes();
        engine::AssetDatabase::Get().AddRoot(BQ_TEST_CONTENT_DIR);
        return true;
    }();
    (void)done;
}

void WindowsFixture::SetUp() {
    RegisterEverything();
    engine::Runtime& rt = engine::Runtime::Get();
    rt.Reset();
    rt.SetActiveScene(rt.CreateScene("WindowsTest"));
    engine::GameObject* canvas = engine::GameObject::CreateUI("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    engine::GameObject* root = engine::GameObject::CreateUI("Windows", canvas->transform());
    windowsRoot = static_cast<engine::RectTransform*>(root->transform());
    // Anchors at opposite corners with no extra size make the root fill the canvas, whatever the
    // canvas size.
    windowsRoot->SetAnchorMin({0, 0});
    windowsRoot->SetAnchorMax({1, 1});
    windowsRoot->SetSizeDelta({0, 0});
    manager = std::make_shared<WindowsManager>();
    manager->SetWindowsDataBase(engine::AssetDatabase::Get().Load<WindowsDataBase>("windows/WindowsDataBase"));
    manager->Init(windowsRoot);
    // Managers gets a bare pointer while the fixture keeps ownership, so TearDown must clear it
    // before the manager goes.
    game::Managers::SetWindowsManager(manager.get());
}

void WindowsFixture::TearDown() {
    game::Managers::SetWindowsManager(nullptr);
    // The scene is dropped while the manager still exists, so windows torn down here do not
    // outlive it. Routines and tweens are stopped afterwards so none carries over into the next
    // test.
    engine::Runtime::Get().Reset();
    engine::StopAllRoutines();
    engine::Tweens::KillAll();
    manager.reset();
}

void WindowsFixture::UseTestDataBase() {
    manager->SetWindowsDataBase(engine::AssetDatabase::Get().Load<WindowsDataBase>("windows/TestWindowsDataBase"));
    // A failed ASSERT leaves this helper, not the calling test, which goes on running.
    ASSERT_TRUE(manager->DataBase());
}

void WindowsFixture::Frames(int count) {
    for (int i = 0; i < count; ++i) engine::Runtime::Get().Tick(1.0f / 60.0f);
}

// Running out of the 120 frames is not reported as a failure; a test that needs a settled window
// must check its state.
void WindowsFixture::Settle() {
    for (int i = 0; i < 120; ++i) {
        bool busy = false;
        for (IWindowView* w : manager->SpawnedWindows())
            busy |= w->Status() == Status::Opening || w->Status() == Status::Closing;
        if (!busy) break;
        Frames(1);
    }
    Frames(1);  // destruction at the end of the frame
}

BaseWindow* WindowsFixture::Open(const std::string& id, IncomingDataPtr data) {
    // Gives null when nothing was opened or the window is not a BaseWindow.
    return dynamic_cast<BaseWindow*>(manager->OpenImmediate(id, std::move(data)));
}

// The path is relative to the window's own object. A missing child gives null, but the window
// itself must not be null.
engine::GameObject* WindowsFixture::Child(IWindowView* window, const std::string& path) {
    engine::Transform* t = window->WindowObject()->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

// Status is not looked at, so a window still closing counts while the manager lists it; call
// Settle first to count what remains.
size_t WindowsFixture::Count(const std::string& id) {
    size_t n = 0;
    for (IWindowView* w : manager->SpawnedWindows()) n += w->WindowId() == id;
    return n;
}

}  // namespace windows_test
