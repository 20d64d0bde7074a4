/*
 * Runs the program's single SDL window and its OpenGL 3.3 core context, with all state in one
 * shared WindowState. Open must succeed before frames are drawn; drawing calls without a window do
 * nothing or return false. SDL events passed to HandleEvent update the size, focus and close
 * request, and listeners hear when the paused state flips. The game's screen is the centred play
 * area inside the drawable, and Present draws it, swaps and then holds the frame rate. Pointer
 * positions go the opposite way, from window to play area.
 */
#include "engine/render/Window.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Gpu.h"
#include "engine/render/RenderInternal.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {

namespace {

struct WindowState {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Set by events or RequestClose and cleared only by a successful Open. Nothing here closes the
    // window because of it.
    bool closeRequested = false;
    bool fullscreen = false;
    bool vsync = true;
    bool focus = true;
    bool minimized = false;
    bool paused = false;
    // In pixels, which on high-DPI displays can outnumber the window's own units. Holds the last
    // size that was not empty.
    int drawableW = 0, drawableH = 0;
    // In performance counter ticks; 0 until the first Present.
    Uint64 lastPresent = 0;
    // Kept across Close, so that the next context gets a number not used before.
    uint64_t generation = 0;
    uint64_t nextToken = 1;
    std::map<uint64_t, std::function<void(bool)>> pauseListeners;
};

// Allocated once and never freed, so it can still be used while other statics are destroyed at
// exit.
WindowState& State() {
    static auto* s = new WindowState();
    return *s;
}

// Returns 0 when the display or its DPI is unknown.
float QueryDpi(SDL_Window* w) {
    float ddpi = 0, hdpi = 0, vdpi = 0;
    int display = SDL_GetWindowDisplayIndex(w);
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, &hdpi, &vdpi) == 0) return ddpi;
    return 0.0f;
}

// Screen receives the play area's size rather than the whole drawable's, so code that reads Screen
// never sees the bars.
void UpdateSize() {
    WindowState& s = State();
    if (!s.window) return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(s.window, &w, &h);
    if (w <= 0 || h <= 0) return;  // minimised: keep the last size rather than a 0x0 screen
    s.drawableW = w, s.drawableH = h;
    Rect area = Window::LetterboxRect(s.drawableW, s.drawableH);
    Screen::Set(int(area.width), int(area.height), QueryDpi(s.window));
}

// Paused means unfocused or minimised. Listeners run only when the combined value changes: losing
// focus and then being minimised notifies once. The new value is stored first, so IsPaused already
// agrees inside a listener. As a copy is walked, a listener removed during the round is still
// called in it.
void UpdatePaused() {
    WindowState& s = State();
    bool paused = !s.focus || s.minimized;
    if (paused == s.paused) return;
    s.paused = paused;
    auto listeners = s.pauseListeners;  // a listener may remove itself
    for (auto& [token, fn] : listeners) fn(paused);
}

}  // namespace

// Fits the width first and falls back to the height if the result is too tall. If kAspect were 2,
// 1000 x 800 would give 1000 x 500 at (0, 150), and 1000 x 400 would give 800 x 400 at (100, 0).
// The offsets are whole pixels, so an odd spare pixel goes to the far side.
Rect Window::LetterboxRect(int w, int h) {
    if (w <= 0 || h <= 0) return Rect{0, 0, float(std::max(w, 0)), float(std::max(h, 0))};
    int pw = w, ph = int(std::lround(w / kAspect));
    if (ph > h) {
        ph = h;
        pw = int(std::lround(h * kAspect));
    }
    pw = std::max(pw, 1), ph = std::max(ph, 1);
    return Rect{float((w - pw) / 2), float((h - ph) / 2), float(pw), float(ph)};
}

// Returns true at once if a window is already open, ignoring `config`. On failure the window is
// destroyed again, so IsOpen stays false.
bool Window::Open(const WindowConfig& config) {
    WindowState& s = State();
    if (s.window) return true;
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error("No window: video could not start ({})", SDL_GetError());
        return false;
    }
    // Keep the GL driver loaded for the whole run: unloading it on Close and loading it again
    // on the next Open leaks inside the driver under frames nobody can name any more.
    static bool driverPinned = false;
    // Set only after a successful load, so a failed Open can be tried again.
    if (!driverPinned) {
        if (SDL_GL_LoadLibrary(nullptr) != 0) {
            Log::Error("No window: OpenGL could not load ({})", SDL_GetError());
            return false;
        }
        driverPinned = true;
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Frames that fill the window draw straight into it, so it has a depth buffer too.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    s.window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(config.width, 1), std::max(config.height, 1), flags);
    if (!s.window) {
        Log::Error("No window: {}", SDL_GetError());
        return false;
    }
    s.context = SDL_GL_CreateContext(s.window);
    if (!s.context) {
        Log::Error("No window: OpenGL 3.3 core context failed ({})", SDL_GetError());
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
        return false;
    }
    SDL_GL_MakeCurrent(s.window, s.context);
    if (epoxy_gl_version() < 33) {
        Log::Error("No window: OpenGL {} is below 3.3", epoxy_gl_version());
        Close();
        return false;
    }
    // Textures compare this number with the one they were uploaded under, and upload again when it
    // differs.
    s.generation = s.generation + 1000;  // distinct from any earlier context
    render::SetContextGeneration(s.generation);
    render::GpuInit();
    s.fullscreen = config.fullscreen;
    s.closeRequested = false;
    s.focus = true;
    s.minimized = false;
    s.paused = false;
    // The swap interval applies to the current context, so this has to come after MakeCurrent.
    SetVSync(config.vsync);
    UpdateSize();
    Screen::SetRenderingAvailable(true);
    Log::Info("Window {}x{} (drawable {}x{}), {} {}", config.width, config.height, s.drawableW, s.drawableH,
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
              reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return true;
}

// The order matters: GPU resources go while the context still exists, then generation 0 tells
// textures there is none, and only then are the context and window destroyed.
void Window::Close() {
    WindowState& s = State();
    if (!s.window) return;
    if (s.context) {
        render::GpuShutdown();
        render::SetContextGeneration(0);
        SDL_GL_DeleteContext(s.context);
        s.context = nullptr;
    }
    SDL_DestroyWindow(s.window);
    s.window = nullptr;
    // Video stays initialised (see Open): the driver is not unloaded between windows.
    Screen::SetRenderingAvailable(false);
}

bool Window::IsOpen() { return State().window != nullptr; }

void Window::HandleEvent(const void* sdlEvent) {
    if (!sdlEvent) return;
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    WindowState& s = State();
    switch (e.type) {
        case SDL_QUIT: s.closeRequested = true; break;
        case SDL_KEYDOWN:
            // Holding F11 sends repeated key events; without the repeat test the window would flip
            // back and forth.
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) ToggleFullscreen();
            break;
        case SDL_WINDOWEVENT:
            // Events of other SDL windows must not change this one's state.
            if (s.window && e.window.windowID != SDL_GetWindowID(s.window)) break;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: UpdateSize(); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: s.focus = false; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: s.focus = true; break;
                case SDL_WINDOWEVENT_MINIMIZED: s.minimized = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED: s.minimized = false; break;
                case SDL_WINDOWEVENT_CLOSE: s.closeRequested = true; break;
                default: break;
            }
            UpdatePaused();
            break;
        default: break;
    }
}

bool Window::CloseRequested() { return State().closeRequested; }
void Window::RequestClose() { State().closeRequested = true; }

// Draws without showing: no swap and no frame pacing, so the result can be read back with
// ReadPixels.
void Window::RenderFrame() {
    WindowState& s = State();
    if (!s.window) return;
    SDL_GL_MakeCurrent(s.window, s.context);
    render::GpuRenderFrame(Screen::width(), Screen::height());
}

void Window::Present() {
    WindowState& s = State();
    if (!s.window) return;
    SDL_GL_MakeCurrent(s.window, s.context);
    Rect area = PlayArea();
    // True only when there are no bars and Screen matches the drawable pixel for pixel;
    // GpuRenderFrame is told so.
    bool fills = area.x <= 0.0f && area.y <= 0.0f && int(area.width) == s.drawableW &&
                 int(area.height) == s.drawableH && Screen::width() == s.drawableW && Screen::height() == s.drawableH;
    render::GpuRenderFrame(Screen::width(), Screen::height(), fills);
    render::GpuPresent(area, s.drawableW, s.drawableH);
    SDL_GL_SwapWindow(s.window);
    render::GpuFlush();
    int fps = Time::targetFrameRate();
    Uint64 freq = SDL_GetPerformanceFrequency();
    // Pacing needs a target rate and an earlier frame to measure from; otherwise only the time is
    // noted.
    if (fps > 0 && s.lastPresent != 0) {
        Uint64 frame = freq / Uint64(fps);
        Uint64 due = s.lastPresent + frame;
        Uint64 now = SDL_GetPerformanceCounter();
        if (now < due) {
            Uint64 ms = (due - now) * 1000 / freq;
            // Sleeping can overrun, so it stops about a millisecond early and the loop below spins
            // out the rest. At 60 fps with 6.6 ms left, `ms` is 6, so it sleeps 5 and spins about
            // 1.6.
            if (ms > 1) SDL_Delay(Uint32(ms - 1));
            while (SDL_GetPerformanceCounter() < due) {
            }
            // Storing the due time rather than the current one stops small overruns adding up. A
            // late frame stores the current time instead, so the following frames do not rush to
            // catch up.
            s.lastPresent = due;
        } else {
            s.lastPresent = now;
        }
    } else {
        s.lastPresent = SDL_GetPerformanceCounter();
    }
}

bool Window::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    WindowState& s = State();
    if (!s.window) return false;
    SDL_GL_MakeCurrent(s.window, s.context);
    return render::GpuReadFrame(rgba, width, height);
}

bool Window::SaveScreenshot(const std::string& path) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadPixels(rgba, w, h)) {
        Log::Error("Screenshot '{}' not written: no window", path);
        return false;
    }
    return SavePng(path, rgba, w, h);
}

// The first row of `rgba` becomes the top of the picture. The size check comes first because the
// surface reads the caller's memory directly; freeing the surface leaves that memory alone.
bool Window::SavePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) return false;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) return false;
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!ok) Log::Error("Screenshot '{}' not written: {}", path, IMG_GetError());
    return ok;
}

bool Window::RenderToFile(const std::string& path) {
    if (!IsOpen()) return false;
    RenderFrame();
    return SaveScreenshot(path);
}

// The size is refreshed right away, so Screen need not wait for the resize event.
void Window::SetFullscreen(bool fullscreen) {
    WindowState& s = State();
    s.fullscreen = fullscreen;
    if (!s.window) return;
    SDL_SetWindowFullscreen(s.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    UpdateSize();
}

bool Window::IsFullscreen() { return State().fullscreen; }
void Window::ToggleFullscreen() { SetFullscreen(!State().fullscreen); }

void Window::SetVSync(bool vsync) {
    WindowState& s = State();
    s.vsync = vsync;
    if (!s.window) return;
    // Adaptive first, then plain; some drivers (offscreen) support neither, which is fine.
    if (!vsync || SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(vsync ? 1 : 0);
}

bool Window::VSync() { return State().vsync; }

bool Window::IsPaused() { return State().paused; }
bool Window::HasFocus() { return State().focus; }

// Tokens are never reused, so removing with an old one cannot drop a newer listener. The listener
// is not told the current state on adding.
uint64_t Window::AddPauseListener(std::function<void(bool)> listener) {
    WindowState& s = State();
    uint64_t token = s.nextToken++;
    s.pauseListeners.emplace(token, std::move(listener));
    return token;
}

void Window::RemovePauseListener(uint64_t token) { State().pauseListeners.erase(token); }

int Window::DrawableWidth() { return State().drawableW; }
int Window::DrawableHeight() { return State().drawableH; }
Rect Window::PlayArea() { return LetterboxRect(State().drawableW, State().drawableH); }

// Takes window units with y down from the top and gives screen pixels with y up from the bottom.
// Dividing by the window size first removes the high-DPI difference between units and pixels.
Vector2 Window::WindowToScreen(Vector2 p) {
    WindowState& s = State();
    if (!s.window) return Vector2(p.x, float(Screen::height()) - p.y);
    int ww = 1, wh = 1;
    SDL_GetWindowSize(s.window, &ww, &wh);
    return NormalizedToScreen(Vector2(p.x / float(std::max(ww, 1)), p.y / float(std::max(wh, 1))));
}

// With a 1600 x 1200 drawable and a play area at (0, 150), (0.5, 0.25) becomes (800, 900) and then
// (800, 750). Nothing is clamped, so points over the bars come out negative or beyond the screen
// size.
Vector2 Window::NormalizedToScreen(Vector2 n) {
    WindowState& s = State();
    if (!s.window) return Vector2(n.x * Screen::width(), (1.0f - n.y) * Screen::height());
    Rect area = PlayArea();
    float dx = n.x * float(s.drawableW), dy = (1.0f - n.y) * float(s.drawableH);
    return Vector2(dx - area.x, dy - area.y);
}

}  // namespace engine
