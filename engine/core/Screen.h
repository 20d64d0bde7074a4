#pragma once
// The drawable screen as game code sees it, in pixels (origin bottom left, y up, as the
// cameras and canvases use). The backend sets it: the window's drawable size, or a fixed size
// headless.
namespace engine {

class Screen {
public:
    static int width();
    static int height();
    /// Dots per inch; 0 when the platform does not report it.
    static float dpi();
    static void Set(int width, int height, float dpi = 0.0f);
    /// True when a GL renderer draws frames (false headless).
    static bool renderingAvailable();
    static void SetRenderingAvailable(bool available);
};

}  // namespace engine
