// Frame composition on GL 3.3 core.
//
//   1. collect: every enabled renderer becomes draw items (mesh sub-mesh + resolved material
//      values, or a sprite quad); billboards come from the render queue
//   2. shadow pass: one directional light, depth only, orthographic fit around the scene
//   3. per camera (depth order) into the scene target (MSAA, scaled by quality): opaque items
//      grouped into instanced draws, then transparent items and billboards back to front
//   4. the scene target is resolved into the composed frame (play-area size), the 2D list is
//      drawn on top, and the window shows the composed frame letterboxed
//
// The pieces live in GpuShaders.cpp, GpuResources.cpp, GpuCollect.cpp and GpuPasses.cpp, around
// the state in GpuState.h.
#include "engine/render/Gpu.h"

#include "engine/render/Camera.h"
#include "engine/render/GpuState.h"
#include "engine/render/Quality.h"

#include <algorithm>
#include <cmath>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cstring>
#include <string>

namespace engine::render {

using namespace gpu;

bool GpuInit() {
    if (g_gpu) return true;
    g_gpu = new Gpu();
    Gpu& g = *g_gpu;
    LinkPrograms();
    GLint depthBits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
    g.windowHasDepth = depthBits >= 16;
    std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "Software"})
        if (renderer.find(name) != std::string::npos) g.softwareRasterizer = true;
#ifdef __GLIBC__
    // A software rasteriser takes a few MB of binning memory for every frame and frees it after;
    // handing that back to the system each time makes the submitting thread fault the pages in
    // again (up to 1.5 ms a frame once the heap has been through a few quality levels). Keep it
    // in the heap instead.
    if (g.softwareRasterizer) {
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
        mallopt(M_TOP_PAD, 16 << 20);
    }
#endif

    CreateBuffers();
    return true;
}

void GpuShutdown() {
    if (!g_gpu) return;
    Gpu& g = *g_gpu;
    DeletePrograms();
    DeleteBuffers();
    DestroyTarget(g.scene);
    DestroyTarget(g.resolve);
    DestroyTarget(g.compose);
    DestroyShadowMap();
    delete g_gpu;
    g_gpu = nullptr;
}

void GpuRenderFrame(int width, int height, bool toWindow) {
    if (!g_gpu) return;
    Gpu& g = *g_gpu;
    toWindow = toWindow && g.windowHasDepth;
    g.stats = FrameStats{};
    width = std::max(width, 1), height = std::max(height, 1);
    QualitySettings q = Quality::Current();
    float scale = Mathf::Clamp(q.resolutionScale, 0.25f, 1.0f);
    int sw = std::max(int(std::lround(width * scale)), 1), sh = std::max(int(std::lround(height * scale)), 1);
    // A software rasteriser's frame costs what its pixels cost: no multisampling, no extra
    // full-screen pass, a shadow map the size of the screen.
    if (g.softwareRasterizer && Quality::CheapSoftwarePath()) q = Quality::ForSoftwareRasterizer(q, sw, sh);
    int maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    int samples = g.softwareRasterizer ? 0 : std::min(q.msaaSamples, maxSamples);
    // Asked for multisampling but not getting it: smooth the edges afterwards instead.
    bool smooth = q.msaaSamples > 0 && samples == 0 && sw == width && sh == height;

    // Without MSAA, smoothing or scaling the cameras draw straight into the composed frame.
    bool direct = samples == 0 && !smooth && sw == width && sh == height;
    if (toWindow) {
        g.window = Target{};
        g.window.width = width, g.window.height = height;
        g.out = &g.window;
    } else {
        EnsureTarget(g.compose, width, height, 0, direct, true);
        g.out = &g.compose;
    }
    // A scaled scene without multisampling is stretched by a draw rather than a blit: the
    // software rasteriser's scaled blit costs the submitting thread about 2 ms.
    bool stretch = samples == 0 && !smooth && (sw != width || sh != height);
    if (!direct) EnsureTarget(g.scene, sw, sh, samples, true, smooth || stretch);
    bool needResolve = samples > 0 && (sw != width || sh != height);
    if (needResolve) EnsureTarget(g.resolve, sw, sh, 0, false, false);
    const Target& sceneTarget = direct ? *g.out : g.scene;

    auto cameras = Camera::allCameras();
    // Black where no camera draws; skipped when the first camera clears the whole target anyway
    // (a full-screen clear is not free on a software rasteriser).
    bool firstClearsAll = !cameras.empty() && cameras.front()->ClearFlags() == CameraClearFlags::SolidColor &&
                          cameras.front()->ViewportRect() == Rect{0, 0, 1, 1};
    if (!firstClearsAll) {
        glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget.fbo);
        glViewport(0, 0, sw, sh);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    Collect();
    if (!cameras.empty()) ShadowPass(q);
    for (Camera* cam : cameras) DrawCamera(*cam, sceneTarget, float(sw) / float(width));

    // Scene target -> composed frame (MSAA resolve and upscale).
    GLuint src = g.scene.fbo;
    if (direct) {
        // already there
    } else if (needResolve) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, g.scene.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, g.resolve.fbo);
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        src = g.resolve.fbo;
    }
    if (smooth || stretch) {
        ScenePass(width, height, smooth);
    } else if (!direct) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, src);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, g.out->fbo);
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          (sw == width && sh == height) ? GL_NEAREST : GL_LINEAR);
    }

    Draw2D(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
}

// Copies the composed frame into the window's back buffer at `area`. It does nothing when the last
// frame was drawn straight into the window or when none has been composed yet; swapping is left to
// the caller.
void GpuPresent(const Rect& area, int drawableWidth, int drawableHeight) {
    if (!g_gpu || g_gpu->out != &g_gpu->compose || !g_gpu->compose.fbo) return;  // nothing to copy
    Gpu& g = *g_gpu;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, drawableWidth, drawableHeight);
    int x0 = int(area.x), y0 = int(area.y);
    // When the picture fills the window no bars show, and the clear is saved.
    bool covers = x0 <= 0 && y0 <= 0 && x0 + int(area.width) >= drawableWidth && y0 + int(area.height) >= drawableHeight;
    if (!covers) {  // black bars
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.compose.fbo);
    // An exact fit copies pixels unchanged; any other size is filtered.
    glBlitFramebuffer(0, 0, g.compose.width, g.compose.height, x0, y0, x0 + int(area.width), y0 + int(area.height),
                      GL_COLOR_BUFFER_BIT, (int(area.width) == g.compose.width && int(area.height) == g.compose.height)
                                               ? GL_NEAREST
                                               : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Returns the last frame as tightly packed RGBA with the top row first, or false if no frame has
// been rendered. When that frame went to the window it is rendered again offscreen, which also
// replaces the frame statistics.
bool GpuReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!g_gpu || !g_gpu->out) return false;
    Gpu& g = *g_gpu;
    // A frame drawn into the window is gone once swapped: compose the same frame again (its
    // submissions last until the next frame's late update).
    if (g.out == &g.window) GpuRenderFrame(g.window.width, g.window.height, false);
    // The frame is in `compose` by now in either case: it was drawn there, or the call above has
    // just done so.
    width = g.compose.width, height = g.compose.height;
    std::vector<uint8_t> raw(size_t(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.compose.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    rgba.resize(raw.size());
    // Four bytes per pixel, so a row meets the pack alignment of 4 at any width and has no
    // padding. With a height of 3, output row 0 comes from raw row 2.
    size_t row = size_t(width) * 4;
    for (int y = 0; y < height; ++y)  // GL rows run bottom-up
        std::memcpy(&rgba[size_t(y) * row], &raw[size_t(height - 1 - y) * row], row);
    // Overwrites each fourth byte, so the image is opaque whatever alpha blending left in the
    // frame.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

// Blocks until GL has carried out everything submitted so far.
void GpuFinish() {
    if (g_gpu) glFinish();
}

void GpuFlush() {
    if (g_gpu) glFlush();
}

// The reference points at live counters: the next GpuRenderFrame resets them and GpuShutdown frees
// them, so copy the struct to keep it. Without a renderer the result is a static set of default
// values.
const FrameStats& GpuLastFrameStats() {
    static FrameStats empty;
    return g_gpu ? g_gpu->stats : empty;
}

}  // namespace engine::render
