// A real window: SDL events go to input and to the window module, frames are drawn and shown.
#include "app/FrameBackend.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Window.h"

#include <SDL.h>

namespace app {
namespace {

// The window, audio and input are global modules, so the only state kept here is the last counter
// reading. Open has to succeed before the other calls are used, and Close undoes it.
class WindowBackend final : public FrameBackend {
public:
    bool Open(const AppOptions& options) override {
        // Mouse clicks also arrive as touches and touches as clicks; input drops the copies.
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
        // SDL counts subsystem starts, so this one is paired with a quit, either in the failure
        // path below or in Close.
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
            engine::Log::Error("window: events could not start ({})", SDL_GetError());
            return false;
        }
        engine::WindowConfig config;
        // A width of 0 keeps the config's own size. Only the width is tested, and the height is
        // taken along with it.
        if (options.width > 0) {
            config.width = options.width;
            config.height = options.height;
        }
        if (!engine::Window::Open(config)) {
            SDL_QuitSubSystem(SDL_INIT_EVENTS);
            return false;
        }
        engine::input::SetCoordinateMapping(
            [](engine::Vector2 p) { return engine::Window::WindowToScreen(p); },
            [](engine::Vector2 p) { return engine::Window::NormalizedToScreen(p); });
        engine::AudioSystem::Init(engine::AudioDriver::Device);
        // Read last, so the first delta leaves out the time spent opening the window and the audio
        // device.
        _last = SDL_GetPerformanceCounter();
        return true;
    }

    // Undoes Open in reverse. The mapping goes before the window, since its functions call into
    // it.
    void Close() override {
        engine::AudioSystem::Shutdown();
        engine::input::SetCoordinateMapping({}, {});
        engine::Window::Close();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    bool PumpEvents() override {
        SDL_Event e;
        // Drains the whole queue each frame, and the window sees an event before input does.
        while (SDL_PollEvent(&e)) {
            engine::Window::HandleEvent(&e);
            engine::input::HandleSdlEvent(&e);
        }
        return !engine::Window::CloseRequested();
    }

    bool Paused() const override { return engine::Window::IsPaused(); }

    float MeasureDelta() override {
        const Uint64 now = SDL_GetPerformanceCounter();
        const double seconds = double(now - _last) / double(SDL_GetPerformanceFrequency());
        // The full reading is stored even when the result is capped, so after a 0.25 s stall the
        // game steps 0.1 s and the rest is dropped, not caught up later.
        _last = now;
        // A stall (a dragged window, a debugger) must not become one giant step.
        return float(seconds > 0.1 ? 0.1 : seconds);
    }

    void Present() override { engine::Window::Present(); }

    bool SaveScreenshot(const std::string& file, std::string& whyNot) override {
        if (engine::Window::SaveScreenshot(file)) return true;
        whyNot = "the window could not write " + file;
        return false;
    }

    const char* Name() const override { return "window"; }

private:
    Uint64 _last = 0;
};

}  // namespace

std::unique_ptr<FrameBackend> MakeWindowBackend() { return std::make_unique<WindowBackend>(); }

}  // namespace app
