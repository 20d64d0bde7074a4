/*
 * Holds the screen size, density and rendering flag in file-level variables shared by all callers.
 */
#include "engine/core/Screen.h"

namespace engine {

namespace {
int gWidth = 1920, gHeight = 1080;
float gDpi = 0.0f;
bool gRendering = false;
}  // namespace

int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }
float Screen::dpi() { return gDpi; }
void Screen::Set(int width, int height, float dpi) {
    // Zero or negative sizes become 1, so dividing by either dimension stays defined.
    gWidth = width > 0 ? width : 1;
    gHeight = height > 0 ? height : 1;
    gDpi = dpi;
}
bool Screen::renderingAvailable() { return gRendering; }
void Screen::SetRenderingAvailable(bool available) { gRendering = available; }

}  // namespace engine
