#pragma once
// The game window: an SDL2 window with an OpenGL 3.3 core context (or an offscreen one when
// SDL_VIDEODRIVER=offscreen), drawn with a 16:9 play area letterboxed into whatever shape the
// window has. Screen reports the play area in drawable pixels.
//
// The app owns the event loop: it pumps SDL events and hands every one to HandleEvent (window
// resize, focus, F11, close). Each frame it runs Runtime::Tick and then Present().
//
//   WindowConfig config;                // 1280x720, resizable, vsync
//   if (!Window::Open(config)) { ...run headless... }
//   while (!Window::CloseRequested()) {
//       SDL_Event e; while (SDL_PollEvent(&e)) Window::HandleEvent(&e);
//       Runtime::Get().Tick(dt);
//       Window::Present();              // draws cameras + UI, swaps, caps the frame rate
//   }
//   Window::Close();
//
// Nothing here needs a window to link; every call is a no-op (or returns false) when no window
// is open.
#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct WindowConfig {
    std::string title = "Bramble Quest";
    int width = 1280;  ///< window size in screen units (drawable pixels may be more on high-DPI)
    int height = 720;
    bool resizable = true;
    bool fullscreen = false;  ///< desktop fullscreen
    bool vsync = true;
    bool hidden = false;  ///< no visible window (screenshots under a display server)
};

class Window {
public:
    /// The play area's shape: width / height.
    static constexpr float kAspect = 16.0f / 9.0f;

    /// Opens the window and its GL context; true on success. Sets Screen to the play area and
    /// Screen::SetRenderingAvailable(true). Logs why when it fails (the app may go headless).
    static bool Open(const WindowConfig& config = {});
    /// Closes the window and releases every GL resource; Screen keeps its last size. SDL video
    /// stays initialised and the GL driver loaded until the process ends (reloading it leaks
    /// inside the driver where LeakSanitizer can no longer name it).
    static void Close();
    static bool IsOpen();

    /// Handles one SDL_Event (passed as a pointer to it): resize, focus, minimise, F11, quit.
    static void HandleEvent(const void* sdlEvent);
    /// The user asked to close the window (or an SDL_QUIT arrived).
    static bool CloseRequested();
    static void RequestClose();

    /// Draws every camera, then the 2D draw list, into the composed frame (what screenshots
    /// read). Does not touch the window.
    static void RenderFrame();
    /// RenderFrame, copies the frame into the window (letterboxed, black bars), swaps, then
    /// waits to honour Time::targetFrameRate().
    static void Present();
    /// Writes the last composed frame (play area only, no bars) to a PNG; true on success.
    static bool SaveScreenshot(const std::string& path);
    /// RenderFrame + SaveScreenshot (for --screenshot and visual tests).
    static bool RenderToFile(const std::string& path);
    /// Reads the last composed frame as RGBA8, top row first, alpha forced to 255.
    static bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    /// Writes top-down RGBA pixels as a PNG (works without a window); logs why when it fails.
    static bool SavePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);

    // Fullscreen (F11 toggles it too)
    static void SetFullscreen(bool fullscreen);
    static bool IsFullscreen();
    static void ToggleFullscreen();

    static void SetVSync(bool vsync);
    static bool VSync();

    /// True while the window has no input focus or is minimised: the app pauses the game
    /// (and mutes audio) while this is set.
    static bool IsPaused();
    static bool HasFocus();
    /// Called with true when the window loses focus (or is minimised), false when it is back.
    /// Returns a token for RemovePauseListener.
    static uint64_t AddPauseListener(std::function<void(bool paused)> listener);
    static void RemovePauseListener(uint64_t token);

    /// Drawable size of the whole window in pixels.
    static int DrawableWidth();
    static int DrawableHeight();
    /// The play area inside the drawable, in drawable pixels (x, y = lower-left corner).
    static Rect PlayArea();
    /// Converts a position in SDL window coordinates (origin top left, window units, as mouse
    /// and touch events give them) into Screen pixels (origin lower left of the play area).
    static Vector2 WindowToScreen(Vector2 windowPoint);
    /// Same for normalised touch coordinates (0..1 over the window, origin top left).
    static Vector2 NormalizedToScreen(Vector2 normalizedPoint);

    /// Lays out the play area for a drawable size (pure math; used by the window and tests).
    static Rect LetterboxRect(int drawableWidth, int drawableHeight);
};

}  // namespace engine
