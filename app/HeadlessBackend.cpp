// No window, GPU or audio device: frames are simulated as fast as the CPU allows.
#include "app/FrameBackend.h"

#include "engine/core/Screen.h"
#include "engine/platform/WebRequest.h"
#include "engine/render/Window.h"

#include <chrono>
#include <thread>

namespace app {
namespace {

class HeadlessBackend final : public FrameBackend {
public:
    bool Open(const AppOptions& options) override {
        engine::Screen::Set(options.width > 0 ? options.width : 1920, options.height > 0 ? options.height : 1080);
        engine::Screen::SetRenderingAvailable(false);
        return true;
    }
    void Close() override {}
    // The quit window asks the window to close; headless that ends the run the same way.
    bool PumpEvents() override {
        WaitForTransfers();
        return !engine::Window::CloseRequested();
    }
    bool Paused() const override { return false; }
    float MeasureDelta() override { return 1.0f / 60.0f; }
    void Present() override {}
    bool SaveScreenshot(const std::string&, std::string& whyNot) override {
        whyNot = "nothing is drawn in headless mode";
        return false;
    }
    const char* Name() const override { return "headless"; }

private:
    // Headless frames run far faster than the wall clock, so a transfer would look endless in
    // game time (a script's "within 10 s" is a few milliseconds): the frame waits on the wall
    // clock for running transfers, bounded by their own time-outs. It also makes the frame on
    // which a document arrives the same from run to run.
    static void WaitForTransfers() {
        while (engine::WebRequest::ActiveCount() > 0) {
            engine::WebRequest::PollAll();
            if (engine::WebRequest::ActiveCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

}  // namespace

std::unique_ptr<FrameBackend> MakeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace app
