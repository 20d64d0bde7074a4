// Pictures of the game's windows through the real drawing path (an offscreen GL window): the
// heads-up display under the settings window, the main menu, and the quit question over it.
// Frames go to <build>/visual/windows_*.png for people to look at; the checks are coarse.
#include "tests/game/windows/WindowsFixture.h"
#include "tests/visual/VisualTest.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/windows/WindowsConstants.h"

#include <filesystem>

namespace windows_test {
namespace {

using namespace WindowsSystem::Core;

struct Rgb {
    int r, g, b;
};

class WindowsVisualTest : public WindowsFixture {
protected:
    void SetUp() override {
        if (!visual::OpenWindow(1280, 720)) GTEST_SKIP() << "no offscreen GL window";
        WindowsFixture::SetUp();
        engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>()->SetBackgroundColor(
            engine::Color(0.2f, 0.3f, 0.25f, 1));
    }
    // Renders, saves the frame, and returns it (top row first).
    std::vector<uint8_t> Shot(const std::string& name) {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(visual::RenderFrame(rgba, w, h, 2));
        EXPECT_EQ(w, 1280);
        const std::string dir = BQ_VISUAL_OUT;
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(visual::SavePng(dir + "/windows_" + name + ".png", rgba, w, h));
        width = w;
        return rgba;
    }
    // Colour at a point given in 1280x720 reference pixels, origin top left.
    Rgb At(const std::vector<uint8_t>& rgba, int x, int y) const {
        const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    int width = 0;
};

bool Warm(Rgb c) { return c.r > c.b + 40 && c.r > 150; }

TEST_F(WindowsVisualTest, SettingsOverTheHud) {
    Open(WindowsConstants::HUD);
    Open(WindowsConstants::SETTINGS);
    Settle();
    const auto frame = Shot("settings_over_hud");
    const Rgb panel = At(frame, 640, 600);   // the panel's cream face below the last button
    EXPECT_TRUE(panel.r > 230 && panel.g > 200 && panel.b > 160) << panel.r << "," << panel.g << "," << panel.b;
    const Rgb button = At(frame, 640, 180);  // the first (orange) button
    EXPECT_TRUE(Warm(button)) << button.r << "," << button.g << "," << button.b;
    const Rgb dimmed = At(frame, 100, 400);  // the scene behind the window is darkened
    EXPECT_LT(dimmed.g, 60);
}

TEST_F(WindowsVisualTest, MainMenuAndTheQuitQuestion) {
    Open(WindowsConstants::MAIN_MENU);
    Settle();
    const auto menu = Shot("main_menu");
    EXPECT_TRUE(Warm(At(menu, 300, 100))) << "the evening sky";
    EXPECT_TRUE(Warm(At(menu, 520, 540))) << "the play button";
    Open(WindowsConstants::QUIT_GAME);
    Settle();
    const auto quit = Shot("quit_over_menu");
    const Rgb sky = At(quit, 300, 100), before = At(menu, 300, 100);
    EXPECT_LT(sky.r, before.r) << "the menu is dimmed behind the question";
}

}  // namespace
}  // namespace windows_test
