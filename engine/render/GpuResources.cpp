// The renderer's buffers and textures: render targets, the shadow map, the instance and quad
// buffers.
#include "engine/core/Log.h"
#include "engine/render/GpuState.h"
#include "engine/render/Texture.h"

#include <algorithm>

namespace engine::render::gpu {

// State shared by all passes and resource functions. Those that use it dereference it without a
// check, so it must point to a Gpu before they are called.
Gpu* g_gpu = nullptr;

void CreateBuffers() {
    Gpu& g = *g_gpu;
    // Gets no attributes; ScenePass binds it for its triangle without buffers.
    glGenVertexArrays(1, &g.emptyVao);
    glGenBuffers(1, &g.instanceVbo);
    glGenVertexArrays(1, &g.quadVao);
    glGenBuffers(1, &g.quadVbo);
    glGenBuffers(1, &g.quadIbo);
    // The array records the quad layout and both buffer names. Later uploads refill the same
    // buffers, so the layout is set up just once.
    glBindVertexArray(g.quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.quadVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.quadIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), (void*)offsetof(QuadVertex, pos));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), (void*)offsetof(QuadVertex, uv));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), (void*)offsetof(QuadVertex, color));
    // Unbound so that a later element buffer bind does not change the quad array.
    glBindVertexArray(0);
}

// The names are not reset, so nothing may draw with them until CreateBuffers has run again.
// Targets and the shadow map are released by their own functions.
void DeleteBuffers() {
    Gpu& g = *g_gpu;
    glDeleteVertexArrays(1, &g.emptyVao);
    glDeleteBuffers(1, &g.instanceVbo);
    glDeleteBuffers(1, &g.quadVbo);
    glDeleteBuffers(1, &g.quadIbo);
    glDeleteVertexArrays(1, &g.quadVao);
}

void DestroyTarget(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    // Colour is either a texture or a renderbuffer, and each kind needs its own delete call.
    if (t.colorIsTexture) {
        if (t.color) glDeleteTextures(1, &t.color);
    } else if (t.color) {
        glDeleteRenderbuffers(1, &t.color);
    }
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = Target{};
}

// Keeps the target if size, samples and attachments already match, otherwise builds it anew. A
// rebuild leaves the new framebuffer bound, so callers must bind the one they draw to.
void EnsureTarget(Target& t, int w, int h, int samples, bool withDepth, bool colorTexture) {
    w = std::max(w, 1), h = std::max(h, 1);
    // With samples above 0 a requested colour texture becomes a renderbuffer. The comparison
    // applies the same rule, or a 4-sample target would be rebuilt on each call.
    if (t.fbo && t.width == w && t.height == h && t.samples == samples && (t.depth != 0) == withDepth &&
        t.colorIsTexture == (colorTexture && samples == 0))
        return;
    DestroyTarget(t);
    t.width = w, t.height = h, t.samples = samples;
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    if (colorTexture && samples == 0) {
        t.colorIsTexture = true;
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The default minification filter expects mipmaps; with level 0 alone the texture would be
        // incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    } else {
        glGenRenderbuffers(1, &t.color);
        glBindRenderbuffer(GL_RENDERBUFFER, t.color);
        if (samples > 0)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
    }
    if (withDepth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        if (samples > 0)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // A failure is logged and the target kept, so the next call with the same values does not
    // retry.
    if (status != GL_FRAMEBUFFER_COMPLETE) Log::Error("Render target {}x{} (MSAA {}) is incomplete: 0x{:x}", w, h, samples, status);
}

void EnsureShadowMap(int size) {
    Gpu& g = *g_gpu;
    if (g.shadowFbo && g.shadowSize == size) return;
    DestroyShadowMap();
    glGenTextures(1, &g.shadowTex);
    glBindTexture(GL_TEXTURE_2D, g.shadowTex);
    // 16 bits resolve the light's depth range far finer than the comparison bias, at half the
    // memory to clear and write whenever the map is drawn again.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    // Linear filtering together with the compare mode makes one lookup blend the results of
    // several depth comparisons.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    // A lookup passes where the tested depth is not beyond the stored one, meaning the point is
    // lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &g.shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, g.shadowTex, 0);
    // The framebuffer has depth only, so colour output and reads are switched off.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    g.shadowSize = size;
    // Forgets the old signature so that ShadowPass draws the new texture instead of taking it for
    // last frame's map.
    g.shadowSignature = 0;
}

void DestroyShadowMap() {
    Gpu& g = *g_gpu;
    if (g.shadowFbo) glDeleteFramebuffers(1, &g.shadowFbo), glDeleteTextures(1, &g.shadowTex);
    // A zero shadowFbo makes EnsureShadowMap rebuild even when the size is unchanged.
    g.shadowFbo = 0, g.shadowTex = 0;
}

// Points locations 4 to 11 of the bound vertex array at the instance data: seven groups of 4
// floats and one of 3. The last starts at byte 7 * 16 = 112, so Instance must begin with 31 packed
// floats in that order.
void SetupInstanceAttributes(size_t offsetBytes) {
    glBindBuffer(GL_ARRAY_BUFFER, g_gpu->instanceVbo);
    for (int i = 0; i < 8; ++i) {
        GLuint loc = GLuint(4 + i);
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, i < 7 ? 4 : 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              (void*)(offsetBytes + size_t(i) * 4 * sizeof(float)));
        // Advances once per instance instead of once per vertex.
        glVertexAttribDivisor(loc, 1);
    }
}

void UploadInstances(const std::vector<Instance>& data) {
    glBindBuffer(GL_ARRAY_BUFFER, g_gpu->instanceVbo);
    // Allocating fresh storage first lets the driver keep the old data for draws still in flight
    // instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(data.size() * sizeof(Instance)), data.data());
}

void BindTexture(GLenum unit, const Texture* tex) {
    // The unit is selected first because the texture is bound to whichever unit is active; it
    // stays selected afterwards.
    glActiveTexture(unit);
    GLuint name = tex->GLHandle();  // binds GL_TEXTURE_2D
    (void)name;
}

}  // namespace engine::render::gpu
