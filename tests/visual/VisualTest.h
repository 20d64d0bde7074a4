#pragma once
// Screenshot checks: render a frame through the real window path (an offscreen SDL/GL window
// unless SDL_VIDEODRIVER says otherwise), save it, and compare it with a stored reference.
//
//   TEST(MyVisual, Menu) {
//       ASSERT_TRUE(visual::OpenWindow(640, 360));
//       ...build the scene...
//       auto r = visual::RenderAndCompare("menu");   // tests/visual/reference/menu.png
//       EXPECT_TRUE(r.ok) << r.message;
//   }
//
// BQ_UPDATE_REFERENCES=1 rewrites the references instead of comparing. Every rendered frame is
// also written to <build>/visual/<name>.png so people can look at it.
#include <cstdint>
#include <string>
#include <vector>

namespace visual {

struct CompareResult {
    bool ok = false;
    double meanDifference = 0;  ///< worst channel's mean absolute difference, 0..255
    std::string message;
    std::string actualPath;     ///< where the rendered frame was written
};

/// Opens (or resizes) the shared test window with a play area of width x height.
bool OpenWindow(int width = 640, int height = 360);
/// Runs `ticks` frames of the runtime (1/60 s each) so frame systems submit, then renders.
bool RenderFrame(std::vector<uint8_t>& rgba, int& width, int& height, int ticks = 1);
/// Renders and compares with reference/<name>.png within `tolerance` (mean absolute difference
/// per channel, 0..255).
CompareResult RenderAndCompare(const std::string& name, double tolerance = 1.5, int ticks = 1);
/// Compares two RGBA images of the same size (top row first).
CompareResult CompareImages(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected, int width,
                            int height, double tolerance);
bool SavePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);
bool LoadPng(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height);

}  // namespace visual
