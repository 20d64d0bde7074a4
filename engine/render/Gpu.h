#pragma once
// The GL side of the renderer: frame composition, passes and GPU resources. Used by Window;
// every function needs the window's context current.
#include "engine/core/RectTransform.h"

#include <cstdint>
#include <vector>

namespace engine::render {

struct FrameStats {
    int drawCalls = 0;        ///< scene draw calls of all cameras (shadow pass excluded)
    int instances = 0;        ///< mesh instances drawn
    int triangles = 0;        ///< mesh triangles sent by the cameras' draws (before culling)
    int shadowDrawCalls = 0;
    int uiDrawCalls = 0;
    int cameras = 0;
};

bool GpuInit();
void GpuShutdown();
/// Draws every camera, then the 2D list, into the composed frame (play area size). With
/// `toWindow` (the play area fills the window exactly) the frame goes straight into the
/// window's back buffer, which saves a full-screen copy.
void GpuRenderFrame(int width, int height, bool toWindow = false);
/// Copies the composed frame into the window's framebuffer at `playArea`, black around it
/// (nothing to do after a frame drawn straight into the window).
void GpuPresent(const Rect& playArea, int drawableWidth, int drawableHeight);
/// The last frame as RGBA8, top row first, alpha 255.
bool GpuReadFrame(std::vector<uint8_t>& rgba, int& width, int& height);
const FrameStats& GpuLastFrameStats();
/// Waits until the GPU has finished every queued command (benchmarks).
void GpuFinish();
/// Hands the frame's commands to the driver. A swap does that for a window on screen, but not for
/// an offscreen surface: there a software rasteriser would keep every frame queued, with the
/// buffers it uses, until something reads the pixels.
void GpuFlush();

}  // namespace engine::render
