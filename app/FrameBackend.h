#pragma once
// Where frames come from and go to: a window with a GL context, or nothing at all (headless).
#include "app/AppOptions.h"

#include <memory>
#include <string>

namespace app {

class FrameBackend {
public:
    virtual ~FrameBackend() = default;
    /// False when the backend cannot start (the caller may fall back to headless).
    virtual bool Open(const AppOptions& options) = 0;
    virtual void Close() = 0;
    /// Hands pending platform events to input and the window; false once the user quits.
    virtual bool PumpEvents() = 0;
    /// True while the game should not advance (the window lost focus or is minimised).
    virtual bool Paused() const = 0;
    /// Real seconds since the previous call (the app uses a fixed step when it needs one).
    virtual float MeasureDelta() = 0;
    /// Shows the frame just simulated.
    virtual void Present() = 0;
    /// Saves the last drawn frame as PNG; false with the reason.
    virtual bool SaveScreenshot(const std::string& file, std::string& whyNot) = 0;
    virtual const char* Name() const = 0;
};

std::unique_ptr<FrameBackend> MakeHeadlessBackend();
std::unique_ptr<FrameBackend> MakeWindowBackend();

}  // namespace app
