#pragma once
// A minimal SDL2 + GL frame of lit cubes and one text line, the yardstick for the renderer's
// frame. GL and SDL stay inside BareLoop.cpp.
#include <memory>
#include <string>

namespace bench {

class BareLoop {
public:
    BareLoop();
    ~BareLoop();
    /// Opens its own hidden window and context; false when either cannot be made.
    bool Open(int width, int height, int cubes, const std::string& text);
    /// Draws the cubes and the text, then swaps.
    void Frame();
    /// Waits until the rasteriser has finished the frame.
    void Finish();
    /// Writes the last frame shown as a BMP file.
    bool SaveScreenshot(const std::string& path);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bench
