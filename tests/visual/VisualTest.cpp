/*
 * Renders frames of the running engine to pixels and checks them against stored PNG files.
 * OpenWindow must succeed first, and the one engine window is then shared by later calls.
 * RenderAndCompare ties the rest together: RenderFrame advances the runtime and reads the pixels
 * back, SavePng stores the frame, and then either the reference is rewritten or LoadPng and
 * CompareImages judge the result.
 */
#include "tests/visual/VisualTest.h"

#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/render/Window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace visual {

namespace {
// Unset, empty and "0" mean compare; any other value, even "false", rewrites the references.
bool UpdateMode() {
    const char* v = std::getenv("BQ_UPDATE_REFERENCES");
    return v && *v && std::string(v) != "0";
}
}  // namespace

bool OpenWindow(int width, int height) {
    // A driver chosen in the environment wins. The variable has to be set before the window opens,
    // because SDL reads it when its video part starts.
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!engine::Window::IsOpen()) {
        engine::WindowConfig config;
        config.width = width;
        config.height = height;
        config.resizable = false;
        config.vsync = false;
        config.hidden = true;
        if (!engine::Window::Open(config)) return false;
    }
    if (engine::Screen::width() != width || engine::Screen::height() != height) {
        engine::Window::Close();
        return OpenWindow(width, height);
    }
    return true;
}

bool RenderFrame(std::vector<uint8_t>& rgba, int& width, int& height, int ticks) {
    if (!engine::Window::IsOpen()) return false;
    // With ticks at 0 nothing advances, and the current state is simply drawn again.
    for (int i = 0; i < ticks; ++i) engine::Runtime::Get().Tick(1.0f / 60.0f);
    engine::Window::RenderFrame();
    return engine::Window::ReadPixels(rgba, width, height);
}

bool SavePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The surface borrows the pixels of rgba instead of copying them, so the vector must outlive
    // it. On a little-endian machine ABGR8888 means the bytes lie in the order R, G, B, A.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

bool LoadPng(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return false;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!s) return false;
    width = s->w, height = s->h;
    rgba.resize(size_t(width) * height * 4);
    SDL_LockSurface(s);
    // Copied row by row because SDL may pad rows, making pitch larger than width * 4.
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[size_t(y) * width * 4], static_cast<uint8_t*>(s->pixels) + y * s->pitch, size_t(width) * 4);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
}

CompareResult CompareImages(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected, int width,
                            int height, double tolerance) {
    CompareResult r;
    size_t n = size_t(width) * height;
    if (actual.size() != n * 4 || expected.size() != n * 4) {
        r.message = "image sizes differ";
        return r;
    }
    double sum[3] = {0, 0, 0};
    // Alpha is left out of the comparison.
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c) sum[c] += std::abs(int(actual[i * 4 + c]) - int(expected[i * 4 + c]));
    // The worst channel decides. If red is off by 3 in each pixel and the others match, the result
    // is 3, which fails a tolerance of 1.5; averaging the channels would give 1 and pass.
    for (double s : sum) r.meanDifference = std::max(r.meanDifference, s / double(n));
    r.ok = r.meanDifference <= tolerance;
    r.message = fmt::format("mean absolute difference {:.3f} (tolerance {:.3f})", r.meanDifference, tolerance);
    return r;
}

CompareResult RenderAndCompare(const std::string& name, double tolerance, int ticks) {
    CompareResult r;
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!RenderFrame(rgba, w, h, ticks)) {
        r.message = "no window to render with";
        return r;
    }
    r.actualPath = std::string(BQ_VISUAL_OUTPUT_DIR) + "/" + name + ".png";
    // Saved before any comparison, so the frame can be looked at even when the reference is absent
    // or differs.
    SavePng(r.actualPath, rgba, w, h);
    std::string refPath = std::string(BQ_VISUAL_REFERENCE_DIR) + "/" + name + ".png";
    if (UpdateMode()) {
        r.ok = SavePng(refPath, rgba, w, h);
        r.message = r.ok ? "reference rewritten: " + refPath : "could not write " + refPath;
        return r;
    }
    std::vector<uint8_t> ref;
    int rw = 0, rh = 0;
    if (!LoadPng(refPath, ref, rw, rh)) {
        r.message = "no reference " + refPath + " (run with BQ_UPDATE_REFERENCES=1); frame at " + r.actualPath;
        return r;
    }
    // Checked here so that the message can name both sizes; CompareImages sees only buffer
    // lengths.
    if (rw != w || rh != h) {
        r.message = fmt::format("reference is {}x{}, frame is {}x{}", rw, rh, w, h);
        return r;
    }
    auto c = CompareImages(rgba, ref, w, h, tolerance);
    c.actualPath = r.actualPath;
    c.message += "; frame at " + r.actualPath;
    return c;
}

}  // namespace visual
