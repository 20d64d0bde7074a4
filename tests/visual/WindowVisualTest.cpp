// The real window path under the offscreen driver: letterboxing on resize, input coordinate
// mapping, pause on focus loss, F11, and screenshots of the play area.
#include "tests/visual/VisualTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Quality.h"
#include "engine/render/Window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace engine;

namespace {

SDL_Event WindowEvent(Uint8 kind, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    e.window.data1 = a;
    e.window.data2 = b;
    e.window.windowID = 0;
    return e;
}

class WindowVisual : public ::testing::Test {
protected:
    void SetUp() override {
        Window::Close();  // a fresh window of known size for each case
        ASSERT_TRUE(visual::OpenWindow(640, 360));
        SDL_Window* w = SDL_GL_GetCurrentWindow();
        ASSERT_TRUE(w);
        id = SDL_GetWindowID(w);
    }
    void TearDown() override { Window::Close(); }
    void Send(SDL_Event e) {
        if (e.type == SDL_WINDOWEVENT) e.window.windowID = id;
        Window::HandleEvent(&e);
    }
    Uint32 id = 0;
};

TEST_F(WindowVisual, ResizeLetterboxesAndMapsPointerPositions) {
    EXPECT_TRUE(Screen::renderingAvailable());
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 640, 480);  // taller than 16:9
    Send(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480));
    EXPECT_EQ(Screen::width(), 640);
    EXPECT_EQ(Screen::height(), 360);
    EXPECT_EQ(Window::PlayArea(), (Rect{0, 60, 640, 360}));
    // Window coordinates run top-down; the bar above the play area is 60 units high.
    EXPECT_EQ(Window::WindowToScreen(Vector2(0, 60)), Vector2(0, 360));
    EXPECT_EQ(Window::WindowToScreen(Vector2(320, 240)), Vector2(320, 180));
    EXPECT_EQ(Window::NormalizedToScreen(Vector2(1, 1)), Vector2(640, -60)) << "below the play area";

    std::string file = (std::filesystem::temp_directory_path() / "bq-window-shot.png").string();
    ASSERT_TRUE(Window::RenderToFile(file));
    SDL_Surface* shot = IMG_Load(file.c_str());
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->w, 640);
    EXPECT_EQ(shot->h, 360) << "screenshots hold the play area, not the bars";
    SDL_FreeSurface(shot);
    std::filesystem::remove(file);
    Window::Present();  // the bars path
}

TEST_F(WindowVisual, FocusLossPausesAndF11TogglesFullscreen) {
    std::vector<bool> seen;
    uint64_t token = Window::AddPauseListener([&](bool paused) { seen.push_back(paused); });
    Send(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(Window::IsPaused());
    Send(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    Send(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(Window::IsPaused()) << "still minimised";
    Send(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(Window::IsPaused());
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    Window::RemovePauseListener(token);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F11;
    bool before = Window::IsFullscreen();
    Window::HandleEvent(&key);
    EXPECT_NE(Window::IsFullscreen(), before);
    key.key.repeat = 1;  // held key: no flicker
    Window::HandleEvent(&key);
    EXPECT_NE(Window::IsFullscreen(), before);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(Window::CloseRequested());
    Window::HandleEvent(&quit);
    EXPECT_TRUE(Window::CloseRequested());
}

// An empty runtime with a main camera looking at the origin.
Camera* FreshSceneCamera() {
    Runtime::Get().Reset();
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition(Vector3(0, 1, -4));
    camGo->transform()->LookAt(Vector3(0.0f));
    return camGo->AddComponent<Camera>();
}

// A frame that fills the window is drawn straight into it; a screenshot taken after Present
// must still show that frame (it is composed again), at every quality level's path (stretched,
// direct, edge-smoothed).
TEST_F(WindowVisual, ScreenshotAfterPresentShowsTheFrame) {
    Camera* cam = FreshSceneCamera();
    CreatePrimitive(PrimitiveType::Sphere)->transform()->SetEulerAngles(Vector3(0, 30, 0));
    // The software rasteriser's cheap path and the full one (with its smoothing pass).
    for (int run = 0; run < 2 * Quality::Count(); ++run) {
        const int level = run % Quality::Count();
        Quality::SetCheapSoftwarePath(run < Quality::Count());
        Quality::Set(level);
        std::vector<uint8_t> shown, expected;
        int w = 0, h = 0, w2 = 0, h2 = 0;
        cam->SetBackgroundColor(Color(0.8f, 0.2f, 0.2f, 1));
        Window::RenderFrame();  // an older frame in the composed target
        cam->SetBackgroundColor(Color(0.2f, 0.4f, 0.6f, 1));
        Window::Present();
        ASSERT_TRUE(Window::ReadPixels(shown, w, h));
        ASSERT_TRUE(visual::RenderFrame(expected, w2, h2, 0));
        ASSERT_EQ(w2, w);
        ASSERT_EQ(h2, h);
        auto r = visual::CompareImages(shown, expected, w, h, 0.0);
        EXPECT_TRUE(r.ok) << Quality::Name(level) << (Quality::CheapSoftwarePath() ? " (cheap path)" : "") << ": "
                          << r.message;
    }
    Quality::SetCheapSoftwarePath(true);
    Quality::Set(2);
    Runtime::Get().Reset();
}

// Action scripts take screenshots early in the next frame (its input phase): that picture must
// be the frame on screen, interface and particles included, not the scene alone.
TEST_F(WindowVisual, ScreenshotEarlyInTheNextFrameShowsTheInterface) {
    FreshSceneCamera()->SetBackgroundColor(Color(0.2f, 0.4f, 0.6f, 1));
    static std::function<void()> inInput, inRender;
    static bool registered = [] {
        Runtime::Get().AddSystem(FramePhase::Input, -100, "test.screenshot", [] {
            if (inInput) inInput();
        });
        Runtime::Get().AddSystem(FramePhase::Render, 100, "test.panel", [] {
            if (inRender) inRender();
        });
        return true;
    }();
    (void)registered;
    inRender = [] { DrawList2D::Get().AddRect(nullptr, Rect{40, 40, 200, 120}, Color(1, 0.8f, 0, 1), 0); };
    Quality::Set(1);  // no smoothing or scaling: the frame goes straight into the window

    std::vector<uint8_t> early;
    int w = 0, h = 0;
    Runtime::Get().Tick(1.0f / 60.0f);
    Window::Present();
    inInput = [&] { ASSERT_TRUE(Window::ReadPixels(early, w, h)); };
    Runtime::Get().Tick(1.0f / 60.0f);
    inInput = nullptr;
    inRender = nullptr;
    ASSERT_FALSE(early.empty());
    const size_t inPanel = (size_t(h - 100) * size_t(w) + 100) * 4;  // rows run top-down
    const size_t outside = (size_t(h - 300) * size_t(w) + 400) * 4;
    EXPECT_GT(early[inPanel], 200) << "the panel is in the picture";
    EXPECT_LT(early[outside], 100) << "the sky around it";
    Quality::Set(2);
    Runtime::Get().Reset();
}

}  // namespace
