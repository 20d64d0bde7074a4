// Frame composition on GL 3.3 core.
//
//   1. collect: every enabled renderer becomes draw items (mesh sub-mesh + resolved material
//      values, or a sprite quad); billboards come from the render queue
//   2. shadow pass: one directional light, depth only, orthographic fit around the scene
//   3. per camera (depth order) into the scene target (MSAA, scaled by quality): opaque items
//      grouped into instanced draws, then transparent items and billboards back to front
//   4. the scene target is resolved into the composed frame (play-area size), the 2D list is
//      drawn on top, and the window shows the composed frame letterboxed
#include "engine/render/Gpu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderInternal.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SpriteRenderer.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cstring>
#include <string>
#include <unordered_map>

namespace engine::render {

namespace {

// ---------------------------------------------------------------- shaders

const char* kMeshVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iM0;
layout(location = 5) in vec4 iM1;
layout(location = 6) in vec4 iM2;
layout(location = 7) in vec4 iM3;
layout(location = 8) in vec4 iBase;
layout(location = 9) in vec4 iEmission;
layout(location = 10) in vec4 iParams;  // dither, metallic, smoothness, cutoff
layout(location = 11) in vec3 iInvScaleSq;  // 1 / scale^2 per axis, for the normals
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
#if TEXTURED
uniform vec4 uMainTexST;  // scale xy, offset zw
#endif
#if SWAY
uniform mat4 uSway;        // _Transform: the bend, about the object's origin in world axes
uniform float uBaseHeight; // _BaseHeight: the height above the origin that bends fully
#endif
// Every varying costs set-up work per triangle: a variant passes only what its fragments use.
#if LIT || FOG
out vec3 vWorld;
#endif
#if LIT
out vec3 vNormal;
#endif
#if LIT && SHADOW_MODE != 0
out vec3 vShadow;
#endif
#if TEXTURED
out vec2 vUV;
#endif
out vec4 vColor;
flat out vec4 vEmission;  // emission, specular strength
flat out vec4 vParams;    // dither, diffuse scale, specular lobe, cutoff
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 world = m * vec4(aPos, 1.0);
#if SWAY
    // The base stays put and the bend grows with the height above the object's origin.
    vec3 rel = world.xyz - m[3].xyz;
    float bend = uBaseHeight > 0.0 ? clamp(rel.y / uBaseHeight, 0.0, 1.0) : 1.0;
    world.xyz = m[3].xyz + mix(rel, (uSway * vec4(rel, 1.0)).xyz, bend);
#endif
#if LIT || FOG
    vWorld = world.xyz;
#endif
#if LIT
    // For a rotation-and-scale matrix M = R S the normal matrix R S^-1 equals M S^-2.
    vNormal = mat3(m) * (aNormal * iInvScaleSq);
#if SWAY
    vNormal = mix(vNormal, mat3(uSway) * vNormal, bend);
#endif
#endif
#if LIT && SHADOW_MODE != 0
    // The light's projection is orthographic: its coordinates interpolate exactly.
    vShadow = (uLightViewProj * world).xyz * 0.5 + 0.5;
#endif
#if TEXTURED
    vUV = aUV * uMainTexST.xy + uMainTexST.zw;
#endif
    vColor = aColor * iBase;
    // The material terms are the same for every pixel of an object: worked out once here.
    float smoothness = clamp(iParams.z, 0.0, 1.0);
    float lobe = exp2(10.0 * smoothness + 1.0) * 1.4427;  // a spherical Gaussian of the shininess
    vEmission = vec4(iEmission.rgb, mix(0.04, 0.6, iParams.y) * smoothness);
    vParams = vec4(iParams.x, 1.0 - 0.5 * iParams.y, lobe, iParams.w);
    gl_Position = uViewProj * world;
}
)";

// Compiled per variant: software rasterisers run both sides of every branch and all of a
// loop's iterations for each fragment, so a branch on a uniform costs as much as the work it
// guards. The defines (LIT, TEXTURED, CLIP, FOG, SHADOW_MODE 0 none / 1 one filtered tap / 2 four,
// DIR_COUNT, POINT_COUNT) leave out what a draw does not use.
const char* kMeshFS = R"(
#if LIT || FOG
in vec3 vWorld;
#endif
#if LIT
in vec3 vNormal;
#endif
#if LIT && SHADOW_MODE != 0
in vec3 vShadow;
#endif
#if TEXTURED
in vec2 vUV;
#endif
in vec4 vColor;
flat in vec4 vEmission;
flat in vec4 vParams;
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform vec3 uCameraPos;
uniform vec3 uAmbient;
// Directional light 0 takes the shadow.
uniform vec3 uDirDir[2];       // the direction the light travels
uniform vec3 uDirColor[2];
uniform vec4 uPointPos[4];     // position, 1 / range
uniform vec3 uPointColor[4];
uniform vec2 uFog;             // start, end
uniform vec3 uFogColor;
out vec4 fragColor;

#if CLIP
// 4x4 ordered-dither threshold from bit operations (an array lookup would be per-fragment
// memory traffic on software rasterisers).
float Bayer4(vec2 p) {
    int x = int(p.x) & 3, y = int(p.y) & 3, a = x ^ y;
    int m = ((a & 1) << 3) | ((y & 1) << 2) | (a & 2) | ((y & 2) >> 1);
    return (float(m) + 0.5) / 16.0;
}
#endif

#if LIT && SHADOW_MODE != 0
float ShadowFactor(vec3 n, vec3 l) {
    // Passed from the vertex stage: a varying's set-up per triangle costs far less than a
    // matrix product for every pixel.
    vec3 p = vShadow;
    float bias = max(0.0025 * (1.0 - dot(n, l)), 0.0008);
    p.z -= bias;
#if SHADOW_MODE == 1
    float lit = texture(uShadowMap, p);
#else
    // Four bilinear comparisons half a texel apart: a 3x3-texel filtered edge.
    vec2 o = uShadowTexel * 0.5;
    float lit = 0.25 * (texture(uShadowMap, p + vec3(-o.x, -o.y, 0.0)) + texture(uShadowMap, p + vec3(o.x, -o.y, 0.0)) +
                        texture(uShadowMap, p + vec3(-o.x, o.y, 0.0)) + texture(uShadowMap, p + vec3(o.x, o.y, 0.0)));
#endif
    // Outside the map (or beyond its far side) nothing shadows.
    bool inside = p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0;
    return inside ? mix(1.0, lit, uShadowStrength) : 1.0;
}
#endif

void main() {
    vec4 base = vColor;
#if TEXTURED
    base *= texture(uTex, vUV);
#endif
#if CLIP
    if (vParams.x > 0.0 && vParams.x >= Bayer4(gl_FragCoord.xy)) discard;
    if (base.a < vParams.w) discard;
#endif
    vec3 color = base.rgb;
#if LIT
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCameraPos - vWorld);
    float specStrength = vEmission.w;
    vec3 diffuse = uAmbient;
    vec3 specular = vec3(0.0);
    // Specular lobe as a spherical Gaussian: one exp2 instead of pow's log2 + exp2.
    float lobe = vParams.z;
    for (int i = 0; i < DIR_COUNT; ++i) {
        vec3 l = -uDirDir[i];
        float ndl = max(dot(n, l), 0.0);
        float atten = 1.0;
#if SHADOW_MODE != 0
        if (i == 0) atten = ShadowFactor(n, l);
#endif
        float ndh = max(dot(n, normalize(l + v)), 0.0);
        diffuse += uDirColor[i] * (ndl * atten);
        specular += uDirColor[i] * (exp2(lobe * (ndh - 1.0)) * specStrength * atten * step(0.0001, ndl));
    }
    for (int i = 0; i < POINT_COUNT; ++i) {
        vec3 d = uPointPos[i].xyz - vWorld;
        float invDist = inversesqrt(max(dot(d, d), 1e-8));
        vec3 l = d * invDist;
        float k = clamp(1.0 - dot(d, d) * invDist * uPointPos[i].w, 0.0, 1.0);
        float atten = k * k;
        float ndl = max(dot(n, l), 0.0);
        float ndh = max(dot(n, normalize(l + v)), 0.0);
        diffuse += uPointColor[i] * (ndl * atten);
        specular += uPointColor[i] * (exp2(lobe * (ndh - 1.0)) * specStrength * atten * step(0.0001, ndl));
    }
    color = base.rgb * diffuse * vParams.y + specular;
#endif
    color += vEmission.rgb;
#if FOG
    float f = clamp((uFog.y - distance(uCameraPos, vWorld)) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);
    color = mix(uFogColor, color, f);
#endif
    fragColor = vec4(color, base.a);
}
)";

const char* kDepthVS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 4) in vec4 iM0;
layout(location = 5) in vec4 iM1;
layout(location = 6) in vec4 iM2;
layout(location = 7) in vec4 iM3;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0); }
)";

const char* kDepthFS = R"(
void main() {}
)";

// World-space (3D sprites, billboards) or screen-space (2D list) coloured, textured triangles.
const char* kQuadVS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kQuadFS = R"(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    fragColor = texture(uTex, vUV) * vColor;
    if (fragColor.a <= 0.0) discard;
}
)";

// Edge smoothing of the finished scene into the composed frame, in place of multisampling
// where that is slow (software rasterisers): the edge direction comes from the luma of the four
// diagonal neighbours and the pixel blends two bilinear taps along it (flat areas get the
// pixel back). The taps are worked out from the nine texels around the pixel: a software
// rasteriser's filtered fetch costs several times an exact one, so nine exact fetches are
// cheaper than four plus two filtered. A wider four-tap blend smoothed long edges slightly
// more for half as much again.
const char* kSmoothVS = R"(#version 330 core
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1)) - 1.0;  // one big triangle
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* kSmoothFS = R"(
uniform sampler2D uScene;
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 At(ivec2 p, ivec2 size) { return texelFetch(uScene, clamp(p, ivec2(0), size), 0).rgb; }
void main() {
    ivec2 size = textureSize(uScene, 0) - 1;
    ivec2 p = ivec2(gl_FragCoord.xy);
    vec3 cNW = At(p + ivec2(-1, 1), size), cNE = At(p + ivec2(1, 1), size);
    vec3 cSW = At(p + ivec2(-1, -1), size), cSE = At(p + ivec2(1, -1), size);
    float nw = Luma(cNW), ne = Luma(cNE), sw = Luma(cSW), se = Luma(cSE);
    vec2 dir = vec2((sw + se) - (nw + ne), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * (0.25 / 8.0), 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    // The two taps sit at +-o pixels; within a pixel their bilinear weights add up to the centre,
    // both axis neighbours and one diagonal pair, all from the 3x3 block.
    vec2 o = clamp(dir * (scale / 6.0), vec2(-1.0), vec2(1.0));
    vec2 w = abs(o);
    vec3 c = texelFetch(uScene, p, 0).rgb;
    vec3 ew = At(p + ivec2(1, 0), size) + At(p + ivec2(-1, 0), size);
    vec3 ns = At(p + ivec2(0, 1), size) + At(p + ivec2(0, -1), size);
    vec3 diag = o.x * o.y >= 0.0 ? cNE + cSW : cNW + cSE;
    vec3 a = c * ((1.0 - w.x) * (1.0 - w.y)) +
             0.5 * (ew * (w.x * (1.0 - w.y)) + ns * ((1.0 - w.x) * w.y) + diag * (w.x * w.y));
    fragColor = vec4(a, 1.0);
}
)";

// The scene drawn at a lower resolution, stretched over the composed frame (filtered).
const char* kStretchFS = R"(
uniform sampler2D uScene;
uniform vec2 uTexel;  // of the composed frame
out vec4 fragColor;
void main() { fragColor = vec4(texture(uScene, gl_FragCoord.xy * uTexel).rgb, 1.0); }
)";

// Untextured 2D items (panels, dimmers): no texture fetch for every pixel they cover.
const char* kPlainFS = R"(
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

GLuint Compile(GLenum type, const char* src, const char* label) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error("Shader '{}' failed to compile: {}", label, log);
    }
    return s;
}

GLuint Link(const char* vs, const char* fs, const char* label, const std::string& vsPrefix = {},
            const std::string& fsPrefix = "#version 330 core\n") {
    GLuint p = glCreateProgram();
    std::string vsText = vsPrefix + vs, fsText = fsPrefix + fs;
    GLuint v = Compile(GL_VERTEX_SHADER, vsText.c_str(), label), f = Compile(GL_FRAGMENT_SHADER, fsText.c_str(), label);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::Error("Shader program '{}' failed to link: {}", label, log);
    }
    return p;
}

// ---------------------------------------------------------------- frame data

struct Instance {
    float model[16];
    float base[4];
    float emission[4];
    float params[4];
    float invScaleSq[4];
};
static_assert(sizeof(Instance) == 32 * sizeof(float));

struct QuadVertex {
    float pos[3];
    float uv[2];
    float color[4];
};

enum class ItemKind { Mesh, Sprite, Billboards };

struct DrawItem {
    ItemKind kind = ItemKind::Mesh;
    const Mesh* mesh = nullptr;  // what is drawn: the renderer's mesh or a coarser version of it
    Mesh::SubMesh sub;
    const Mesh* fullMesh = nullptr;  // the renderer's mesh
    Mesh::SubMesh fullSub;
    const Texture* texture = nullptr;  // never null when drawn (white by default)
    bool lit = true;
    bool clip = false;  // needs the discarding shader (dither, alpha cut-off)
    BlendMode blend = BlendMode::Opaque;
    bool doubleSided = false;
    bool castShadows = true;
    bool receiveShadows = true;
    int layer = 0;
    int queue = 2000;
    int sortingOrder = 0;
    Bounds bounds;
    Instance instance;
    // Per-draw shader inputs: items that differ here never share an instanced draw.
    Vector4 mainTexST{1, 1, 0, 0};
    bool sway = false;  // MeshShader::Sway: drawn alone with its own bend
    Matrix4 swayTransform{1.0f};
    float swayBaseHeight = 0.0f;
    // sprites and billboards: vertices in `quads`
    uint32_t firstQuadVertex = 0, quadVertexCount = 0;
    float depth = 0;  // view depth for sorting, per camera
};

struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0, samples = 0;
    bool colorIsTexture = false;
};

void DestroyTarget(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.colorIsTexture) {
        if (t.color) glDeleteTextures(1, &t.color);
    } else if (t.color) {
        glDeleteRenderbuffers(1, &t.color);
    }
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = Target{};
}

void EnsureTarget(Target& t, int w, int h, int samples, bool withDepth, bool colorTexture) {
    w = std::max(w, 1), h = std::max(h, 1);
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
    if (status != GL_FRAMEBUFFER_COMPLETE) Log::Error("Render target {}x{} (MSAA {}) is incomplete: 0x{:x}", w, h, samples, status);
}

// What a mesh draw's shader needs; one program per combination in use, built on first use.
struct MeshVariant {
    bool lit = true, textured = false, clip = false, fog = false, sway = false;
    int shadowMode = 0;  // 0 none, 1 one filtered tap, 2 four of them
    int dirCount = 0, pointCount = 0;

    uint32_t Key() const {
        return uint32_t(lit) | uint32_t(textured) << 1 | uint32_t(clip) << 2 | uint32_t(fog) << 3 |
               uint32_t(shadowMode) << 4 | uint32_t(dirCount) << 6 | uint32_t(pointCount) << 8 |
               uint32_t(sway) << 11;
    }
};

struct MeshProgram {
    GLuint id = 0;
    GLint viewProj, lightViewProj, shadowStrength, shadowTexel, cameraPos, ambient, dirDir, dirColor, pointPos,
        pointColor, fog, fogColor, mainTexST, sway, baseHeight;
    uint64_t cameraStamp = 0;  // the camera whose values the uniforms hold
};

// One camera's view and lights, set into each program the first time the camera uses it.
struct CameraValues {
    Matrix4 viewProj{1.0f};
    Vector3 position{0.0f};
    Vector3 dirDir[2], dirColor[2];
    Vector4 pointPos[4];
    Vector3 pointColor[4];
    int dirCount = 0, pointCount = 0;
    uint64_t stamp = 0;
};

struct Gpu {
    std::unordered_map<uint32_t, MeshProgram> meshPrograms;
    CameraValues camera;
    GLuint depthProgram = 0;
    GLint depthViewProj = -1;
    GLuint quadProgram = 0, plainProgram = 0;
    GLint quadViewProj = -1, quadTex = -1, plainViewProj = -1;
    GLuint smoothProgram = 0, stretchProgram = 0, emptyVao = 0;
    GLint stretchTexel = -1;
    bool softwareRasterizer = false;  // multisampling costs as much as the rest of the frame

    GLuint instanceVbo = 0;
    GLuint quadVao = 0, quadVbo = 0, quadIbo = 0;

    Target scene, resolve, compose;
    Target window;          // the window's back buffer (framebuffer 0), when frames go straight there
    Target* out = nullptr;  // where the last frame was composed: &compose or &window
    bool windowHasDepth = false;
    GLuint shadowFbo = 0, shadowTex = 0;
    int shadowSize = 0;
    uint64_t shadowSignature = 0;  // what the shadow map holds

    std::vector<DrawItem> items;
    std::vector<QuadVertex> quads;
    std::vector<Instance> instanceScratch;
    std::vector<QuadVertex> uiVertices;
    std::vector<uint32_t> uiIndices;
    std::vector<const DrawItem*> order;
    FrameStats stats;
    // The shadow caster of this frame.
    bool shadowsOn = false;
    int shadowMode = 0;
    float shadowStrength = 1.0f;
    Matrix4 lightViewProj{1.0f};
    const Light* shadowLight = nullptr;
};

Gpu* g_gpu = nullptr;

void SetupInstanceAttributes(size_t offsetBytes) {
    glBindBuffer(GL_ARRAY_BUFFER, g_gpu->instanceVbo);
    for (int i = 0; i < 8; ++i) {
        GLuint loc = GLuint(4 + i);
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, i < 7 ? 4 : 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              (void*)(offsetBytes + size_t(i) * 4 * sizeof(float)));
        glVertexAttribDivisor(loc, 1);
    }
}

void ToInstance(Instance& inst, const Matrix4& m, const Color& base, const Color& emission, float dither,
                float metallic, float smoothness, float cutoff) {
    std::memcpy(inst.model, glm::value_ptr(m), sizeof inst.model);
    std::memcpy(inst.base, &base, sizeof inst.base);
    std::memcpy(inst.emission, &emission, sizeof inst.emission);
    inst.params[0] = dither;
    inst.params[1] = metallic;
    inst.params[2] = smoothness;
    inst.params[3] = cutoff;
    for (int c = 0; c < 3; ++c) {
        float len2 = glm::dot(Vector3(m[c]), Vector3(m[c]));
        inst.invScaleSq[c] = len2 > 1e-20f ? 1.0f / len2 : 0.0f;
    }
    inst.invScaleSq[3] = 0.0f;
}

// Material value with the renderer's block taking precedence.
Color ColorProp(const Material& m, const MaterialPropertyBlock& b, const char* name) {
    return b.Has(name) ? b.GetColor(name) : m.GetColor(name);
}
float FloatProp(const Material& m, const MaterialPropertyBlock& b, const char* name) {
    return b.Has(name) ? b.GetFloat(name) : m.GetFloat(name);
}

// ---------------------------------------------------------------- collect

void Collect() {
    Gpu& g = *g_gpu;
    g.items.clear();
    g.quads.clear();
    const Texture* white = Texture::White().get();
    for (Renderer* r : Renderer::All()) {
        if (!r->IsActiveAndEnabled()) continue;
        GameObject* go = r->gameObject();
        int layer = go ? go->Layer() : 0;
        if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
            Mesh* mesh = mr->DrawnMesh();
            if (!mesh || mesh->indices.empty()) continue;
            const Matrix4& world = mr->transform()->LocalToWorldMatrix();
            Bounds wb = mesh->bounds().Transformed(world);
            const auto& mats = mr->sharedMaterials();
            const MaterialPropertyBlock& block = mr->PropertyBlock();
            for (int s = 0; s < mesh->SubMeshCount(); ++s) {
                const Material* mat = nullptr;
                if (!mats.empty()) mat = mats[std::min<size_t>(size_t(s), mats.size() - 1)].get();
                if (!mat) mat = Material::Default().get();
                DrawItem it;
                it.kind = ItemKind::Mesh;
                it.mesh = mesh;
                it.sub = mesh->GetSubMesh(s);
                if (it.sub.indexCount == 0) continue;
                it.fullMesh = it.mesh;
                it.fullSub = it.sub;
                auto tex = block.GetTexture("_MainTex");
                if (!tex) tex = mat->GetTexture("_MainTex");
                it.texture = tex ? tex.get() : white;
                it.lit = mat->Shading() == ShadingModel::Lit;
                it.blend = mat->Blend();
                it.doubleSided = mat->DoubleSided();
                it.castShadows = mr->CastShadows() && mat->CastShadows() && it.blend == BlendMode::Opaque;
                it.receiveShadows = mr->ReceiveShadows();
                it.layer = layer;
                it.queue = mat->RenderQueue();
                it.sortingOrder = mr->SortingOrder();
                it.bounds = wb;
                float dither = FloatProp(*mat, block, "_Dither");
                ToInstance(it.instance, world, ColorProp(*mat, block, "_BaseColor"),
                           ColorProp(*mat, block, "_EmissionColor"), dither, FloatProp(*mat, block, "_Metallic"),
                           FloatProp(*mat, block, "_Smoothness"), FloatProp(*mat, block, "_Cutoff"));
                if (dither >= 1.0f) continue;  // fully dissolved
                it.clip = dither > 0.0f || it.instance.params[3] > 0.0f;
                // Looked up only where set: most materials keep the default placement.
                const PropertySet::Value* st = block.Find("_MainTex_ST");
                if (!st) st = mat->Properties().Find("_MainTex_ST");
                if (const auto* v = st ? std::get_if<Vector4>(st) : nullptr) it.mainTexST = *v;
                if (mat->Shader() == MeshShader::Sway) {
                    it.sway = true;
                    it.swayTransform = block.Has("_Transform") ? block.GetMatrix("_Transform") : mat->GetMatrix("_Transform");
                    it.swayBaseHeight = FloatProp(*mat, block, "_BaseHeight");
                    it.receiveShadows = false;  // the shadow map holds the rest shape, not the bent one
                }
                g.items.push_back(it);
            }
        } else if (auto* sr = dynamic_cast<SpriteRenderer*>(r)) {
            const auto& sprite = sr->sprite();
            if (!sprite) continue;
            const Material* mat = sr->sharedMaterial() ? sr->sharedMaterial().get() : Material::DefaultSprite().get();
            const MaterialPropertyBlock& block = sr->PropertyBlock();
            Vector3 c[4];
            sr->WorldCorners(c);
            Rect uv = sprite->uvRect();
            Color tint = sr->color() * ColorProp(*mat, block, "_BaseColor");
            Vector2 uvs[4] = {{uv.x, uv.y}, {uv.x, uv.y + uv.height}, {uv.x + uv.width, uv.y + uv.height},
                              {uv.x + uv.width, uv.y}};
            DrawItem it;
            it.kind = ItemKind::Sprite;
            auto tex = block.GetTexture("_MainTex");
            it.texture = tex ? tex.get() : (sprite->texture() ? sprite->texture().get() : white);
            it.blend = mat->Blend() == BlendMode::Opaque ? BlendMode::Transparent : mat->Blend();
            it.lit = false;
            it.castShadows = false;
            it.layer = layer;
            it.queue = mat->RenderQueue();
            it.sortingOrder = sr->SortingOrder();
            it.bounds = sr->WorldBounds();
            it.firstQuadVertex = uint32_t(g.quads.size());
            static const int corner[6] = {0, 1, 2, 0, 2, 3};
            for (int k : corner) {
                QuadVertex v{};
                std::memcpy(v.pos, &c[k], sizeof v.pos);
                std::memcpy(v.uv, &uvs[k], sizeof v.uv);
                std::memcpy(v.color, &tint, sizeof v.color);
                g.quads.push_back(v);
            }
            it.quadVertexCount = 6;
            g.items.push_back(it);
        }
    }
}

// Billboards depend on the camera's orientation, so they are expanded per camera.
void AppendBillboards(const Camera& cam, std::vector<DrawItem>& out) {
    Gpu& g = *g_gpu;
    Quaternion q = cam.transform()->Rotation();
    Vector3 right = q * Vector3(1, 0, 0), up = q * Vector3(0, 1, 0);
    Vector3 camPos = cam.transform()->Position(), fwd = q * Vector3(0, 0, 1);
    const Texture* white = Texture::White().get();
    for (const auto& batch : RenderQueue::Billboards()) {
        if (!cam.SeesLayer(batch.layer) || batch.billboards.empty()) continue;
        DrawItem it;
        it.kind = ItemKind::Billboards;
        it.texture = batch.texture ? batch.texture.get() : white;
        it.blend = batch.blend == BillboardBlend::Additive ? BlendMode::Additive : BlendMode::Transparent;
        it.lit = false;
        it.castShadows = false;
        it.layer = batch.layer;
        it.queue = 3000;
        // Back to front inside the batch too.
        std::vector<const Billboard*> sorted;
        sorted.reserve(batch.billboards.size());
        Bounds b{batch.billboards.front().position, Vector3(0.0f)};
        for (const auto& bb : batch.billboards) {
            sorted.push_back(&bb);
            b.Encapsulate(bb.position);
        }
        std::sort(sorted.begin(), sorted.end(), [&](const Billboard* a, const Billboard* c) {
            return glm::dot(a->position - camPos, fwd) > glm::dot(c->position - camPos, fwd);
        });
        it.bounds = b;
        it.firstQuadVertex = uint32_t(g.quads.size());
        const Rect& uv = batch.uv;
        Vector2 uvs[4] = {{uv.x, uv.y}, {uv.x, uv.y + uv.height}, {uv.x + uv.width, uv.y + uv.height},
                          {uv.x + uv.width, uv.y}};
        static const Vector2 offs[4] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
        static const int corner[6] = {0, 1, 2, 0, 2, 3};
        for (const Billboard* bb : sorted) {
            float a = glm::radians(bb->rotation), cs = std::cos(a), sn = std::sin(a);
            Vector3 corners[4];
            for (int k = 0; k < 4; ++k) {
                Vector2 o = offs[k] * bb->size;
                Vector2 rot(o.x * cs - o.y * sn, o.x * sn + o.y * cs);
                corners[k] = bb->position + right * rot.x + up * rot.y;
            }
            for (int k : corner) {
                QuadVertex v{};
                std::memcpy(v.pos, &corners[k], sizeof v.pos);
                std::memcpy(v.uv, &uvs[k], sizeof v.uv);
                std::memcpy(v.color, &bb->color, sizeof v.color);
                g.quads.push_back(v);
            }
        }
        it.quadVertexCount = uint32_t(sorted.size() * 6);
        out.push_back(it);
    }
}

// ---------------------------------------------------------------- culling

struct Frustum {
    Vector4 planes[6];
    explicit Frustum(const Matrix4& vp) {
        Matrix4 t = glm::transpose(vp);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
    }
    bool Sees(const Bounds& b) const {
        for (const auto& p : planes) {
            Vector3 n(p);
            float r = glm::dot(glm::abs(n), b.extents);
            if (glm::dot(n, b.center) + p.w + r < 0.0f) return false;
        }
        return true;
    }
};

// ---------------------------------------------------------------- drawing

void BindTexture(GLenum unit, const Texture* tex) {
    glActiveTexture(unit);
    GLuint name = tex->GLHandle();  // binds GL_TEXTURE_2D
    (void)name;
}

void SetBlend(BlendMode mode) {
    switch (mode) {
        case BlendMode::Opaque: glDisable(GL_BLEND); break;
        case BlendMode::Transparent:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
}

void UploadInstances(const std::vector<Instance>& data) {
    glBindBuffer(GL_ARRAY_BUFFER, g_gpu->instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(data.size() * sizeof(Instance)), data.data());
}

struct MeshVariant;
const MeshProgram& UseMeshProgram(const MeshVariant& v);

// Draws runs of mesh items that share mesh, sub-mesh, texture and state as instanced draws.
// `items` must already be in draw order; instance data is uploaded once for the whole list.
void DrawMeshRuns(const std::vector<const DrawItem*>& items, bool depthOnly, int& drawCalls) {
    Gpu& g = *g_gpu;
    if (items.empty()) return;
    g.instanceScratch.clear();
    for (const DrawItem* it : items) g.instanceScratch.push_back(it->instance);
    UploadInstances(g.instanceScratch);
    size_t i = 0;
    while (i < items.size()) {
        const DrawItem* first = items[i];
        size_t j = i + 1;
        while (j < items.size()) {
            const DrawItem* n = items[j];
            if (n->mesh != first->mesh || n->sub.firstIndex != first->sub.firstIndex ||
                n->sub.indexCount != first->sub.indexCount || n->doubleSided != first->doubleSided)
                break;
            if (!depthOnly && (n->texture != first->texture || n->lit != first->lit || n->clip != first->clip ||
                               n->blend != first->blend ||
                               n->doubleSided != first->doubleSided || n->receiveShadows != first->receiveShadows))
                break;
            if (!depthOnly && first->blend != BlendMode::Opaque) break;  // sorted one by one
            if (!depthOnly && (first->sway || n->sway || n->mainTexST != first->mainTexST)) break;
            ++j;
        }
        GLuint vao = first->mesh->GLVertexArray();
        glBindVertexArray(vao);
        SetupInstanceAttributes(i * sizeof(Instance));
        if (depthOnly) {
            if (first->doubleSided)
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
        }
        if (!depthOnly) {
            MeshVariant variant;
            variant.lit = first->lit;
            variant.textured = first->texture != Texture::White().get();
            variant.clip = first->clip;
            variant.fog = RenderSettings::fog();
            variant.sway = first->sway;
            if (variant.lit) {
                variant.shadowMode = g.shadowsOn && first->receiveShadows ? g.shadowMode : 0;
                variant.dirCount = g.camera.dirCount;
                variant.pointCount = g.camera.pointCount;
            }
            const MeshProgram& prog = UseMeshProgram(variant);
            if (variant.textured) {
                BindTexture(GL_TEXTURE0, first->texture);
                glUniform4fv(prog.mainTexST, 1, glm::value_ptr(first->mainTexST));
            }
            if (variant.sway) {
                glUniformMatrix4fv(prog.sway, 1, GL_FALSE, glm::value_ptr(first->swayTransform));
                glUniform1f(prog.baseHeight, first->swayBaseHeight);
            }
            SetBlend(first->blend);
            glDepthMask(first->blend == BlendMode::Opaque ? GL_TRUE : GL_FALSE);
            if (first->doubleSided)
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
        }
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(first->sub.indexCount), GL_UNSIGNED_INT,
                                (void*)(size_t(first->sub.firstIndex) * sizeof(uint32_t)), GLsizei(j - i));
        ++drawCalls;
        g.stats.instances += depthOnly ? 0 : int(j - i);
        if (!depthOnly) g.stats.triangles += int(first->sub.indexCount / 3 * (j - i));
        i = j;
    }
}

void DrawQuadItem(const DrawItem& it, int& drawCalls) {
    Gpu& g = *g_gpu;
    glUseProgram(g.quadProgram);
    BindTexture(GL_TEXTURE0, it.texture);
    SetBlend(it.blend);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(g.quadVao);
    glDrawArrays(GL_TRIANGLES, GLint(it.firstQuadVertex), GLsizei(it.quadVertexCount));
    ++drawCalls;
}

// The view and lights of a camera for the mesh programs: up to two directional lights (the
// shadow caster first, since the shader shadows light 0) and the four point lights reaching
// closest to the camera.
void SetCameraValues(const Camera& cam, const Matrix4& viewProj) {
    Gpu& g = *g_gpu;
    CameraValues& c = g.camera;
    uint64_t stamp = c.stamp + 1;
    c = CameraValues{};
    c.stamp = stamp;
    c.viewProj = viewProj;
    c.position = cam.transform()->Position();
    auto add = [&](const Light* l) {
        Vector3 col = Vector3(l->color()) * l->Intensity();
        if (l->Type() == LightType::Directional) {
            if (c.dirCount >= 2) return;
            c.dirDir[c.dirCount] = glm::normalize(l->transform()->Forward());
            c.dirColor[c.dirCount++] = col;
        } else {
            if (c.pointCount >= 4) return;
            c.pointPos[c.pointCount] = Vector4(l->transform()->Position(), 1.0f / std::max(l->Range(), 1e-3f));
            c.pointColor[c.pointCount++] = col;
        }
    };
    if (g.shadowLight) add(g.shadowLight);
    std::vector<const Light*> rest;
    for (const Light* l : Light::All())
        if (l != g.shadowLight && l->IsActiveAndEnabled()) rest.push_back(l);
    auto reach = [&](const Light* l) {
        return l->Type() == LightType::Directional ? -1e30f
                                                   : glm::distance(c.position, l->transform()->Position()) - l->Range();
    };
    std::stable_sort(rest.begin(), rest.end(), [&](const Light* a, const Light* b) { return reach(a) < reach(b); });
    for (const Light* l : rest) add(l);
}

MeshProgram& MeshProgramFor(const MeshVariant& v) {
    Gpu& g = *g_gpu;
    auto [it, added] = g.meshPrograms.try_emplace(v.Key());
    MeshProgram& m = it->second;
    if (!added) return m;
    std::string defines = fmt::format(
        "#version 330 core\n#define LIT {}\n#define TEXTURED {}\n#define CLIP {}\n#define FOG {}\n"
        "#define SHADOW_MODE {}\n#define DIR_COUNT {}\n#define POINT_COUNT {}\n#define SWAY {}\n",
        int(v.lit), int(v.textured), int(v.clip), int(v.fog), v.shadowMode, v.dirCount, v.pointCount, int(v.sway));
    std::string label = fmt::format("mesh {:03x}", v.Key());
    m.id = Link(kMeshVS, kMeshFS, label.c_str(), defines, defines);
    auto u = [&](const char* n) { return glGetUniformLocation(m.id, n); };
    m.viewProj = u("uViewProj");
    m.lightViewProj = u("uLightViewProj");
    m.shadowStrength = u("uShadowStrength");
    m.shadowTexel = u("uShadowTexel");
    m.cameraPos = u("uCameraPos");
    m.ambient = u("uAmbient");
    m.dirDir = u("uDirDir");
    m.dirColor = u("uDirColor");
    m.pointPos = u("uPointPos");
    m.pointColor = u("uPointColor");
    m.fog = u("uFog");
    m.fogColor = u("uFogColor");
    m.mainTexST = u("uMainTexST");
    m.sway = u("uSway");
    m.baseHeight = u("uBaseHeight");
    glUseProgram(m.id);
    glUniform1i(u("uTex"), 0);
    glUniform1i(u("uShadowMap"), 1);
    return m;
}

// Binds the program of a variant, bringing its camera uniforms up to date.
const MeshProgram& UseMeshProgram(const MeshVariant& v) {
    Gpu& g = *g_gpu;
    MeshProgram& prog = MeshProgramFor(v);
    glUseProgram(prog.id);
    if (prog.cameraStamp == g.camera.stamp) return prog;
    prog.cameraStamp = g.camera.stamp;
    const CameraValues& c = g.camera;
    glUniformMatrix4fv(prog.viewProj, 1, GL_FALSE, glm::value_ptr(c.viewProj));
    glUniform3fv(prog.cameraPos, 1, glm::value_ptr(c.position));
    if (v.fog) {
        glUniform2f(prog.fog, RenderSettings::fogStart(), RenderSettings::fogEnd());
        Vector3 fc(RenderSettings::fogColor());
        glUniform3fv(prog.fogColor, 1, glm::value_ptr(fc));
    }
    if (!v.lit) return prog;
    if (v.shadowMode) {
        glUniformMatrix4fv(prog.lightViewProj, 1, GL_FALSE, glm::value_ptr(g.lightViewProj));
        glUniform1f(prog.shadowStrength, g.shadowStrength);
        float texel = g.shadowSize ? 1.0f / float(g.shadowSize) : 0.0f;
        glUniform2f(prog.shadowTexel, texel, texel);
    }
    if (c.dirCount) {
        glUniform3fv(prog.dirDir, c.dirCount, glm::value_ptr(c.dirDir[0]));
        glUniform3fv(prog.dirColor, c.dirCount, glm::value_ptr(c.dirColor[0]));
    }
    if (c.pointCount) {
        glUniform4fv(prog.pointPos, c.pointCount, glm::value_ptr(c.pointPos[0]));
        glUniform3fv(prog.pointColor, c.pointCount, glm::value_ptr(c.pointColor[0]));
    }
    Vector3 amb(RenderSettings::ambientLight());
    glUniform3fv(prog.ambient, 1, glm::value_ptr(amb));
    return prog;
}

// Reorders the runs of a state-sorted opaque list so that nearer runs draw first (each run
// already holds its instances front to back): depth testing then rejects hidden fragments
// before they are shaded, which is most of the cost on software rasterisers.
void FrontToBackRuns(std::vector<const DrawItem*>& items) {
    auto sameRun = [](const DrawItem* a, const DrawItem* b) {
        return a->queue == b->queue && a->mesh == b->mesh && a->sub.firstIndex == b->sub.firstIndex &&
               a->sub.indexCount == b->sub.indexCount && a->texture == b->texture && a->lit == b->lit &&
               a->clip == b->clip && a->doubleSided == b->doubleSided && a->receiveShadows == b->receiveShadows;
    };
    struct Run {
        size_t begin, end;
    };
    std::vector<Run> runs;
    for (size_t i = 0; i < items.size();) {
        size_t j = i + 1;
        while (j < items.size() && sameRun(items[i], items[j])) ++j;
        runs.push_back({i, j});
        i = j;
    }
    std::stable_sort(runs.begin(), runs.end(), [&](const Run& a, const Run& b) {
        if (items[a.begin]->queue != items[b.begin]->queue) return items[a.begin]->queue < items[b.begin]->queue;
        return items[a.begin]->depth < items[b.begin]->depth;
    });
    std::vector<const DrawItem*> out;
    out.reserve(items.size());
    for (const Run& r : runs) out.insert(out.end(), items.begin() + long(r.begin), items.begin() + long(r.end));
    items.swap(out);
}

// ---------------------------------------------------------------- detail

// Picks each mesh item's tessellation for how large it appears to `cam` (round built-in
// primitives far away need far fewer triangles; every triangle costs set-up work, and small
// ones shade whole pixel blocks for a few pixels).
void ChooseDetail(const Camera* cam, std::vector<DrawItem>& items) {
    Matrix4 viewProj{1.0f};
    float pixelsPerClipUnit = 0.0f;
    if (cam) {
        viewProj = cam->ViewProjectionMatrix();
        pixelsPerClipUnit = cam->ProjectionMatrix()[1][1] * cam->PixelRect().height * 0.5f;
    }
    for (DrawItem& it : items) {
        if (it.kind != ItemKind::Mesh) continue;
        it.mesh = it.fullMesh;
        it.sub = it.fullSub;
        if (!cam || it.fullMesh->SubMeshCount() != 1) continue;
        float w = (viewProj * Vector4(it.bounds.center, 1.0f)).w;
        if (w <= 1e-3f) continue;
        float scale2 = 0.0f;  // the largest axis scale, squared
        for (int c = 0; c < 3; ++c)
            if (it.instance.invScaleSq[c] > 0.0f) scale2 = std::max(scale2, 1.0f / it.instance.invScaleSq[c]);
        const Mesh* detail = Mesh::DetailFor(it.fullMesh, std::sqrt(scale2) * pixelsPerClipUnit / w);
        if (detail != it.fullMesh) {
            it.mesh = detail;
            it.sub = detail->GetSubMesh(0);
        }
    }
}

// ---------------------------------------------------------------- shadows

void ShadowPass(const QualitySettings& q) {
    Gpu& g = *g_gpu;
    g.shadowsOn = false;
    g.shadowLight = nullptr;
    if (!q.shadows) return;
    for (const Light* l : Light::All()) {
        if (!l->IsActiveAndEnabled() || l->Type() != LightType::Directional || l->Shadows() == LightShadows::None)
            continue;
        if (!g.shadowLight || l->Intensity() > g.shadowLight->Intensity()) g.shadowLight = l;
    }
    if (!g.shadowLight) return;

    // Fit an orthographic box around everything that casts or receives.
    bool any = false;
    Bounds all;
    for (const DrawItem& it : g.items) {
        if (it.kind != ItemKind::Mesh) continue;
        if (!any)
            all = it.bounds, any = true;
        else
            all.Encapsulate(it.bounds);
    }
    if (!any) return;
    // The map covers what the main camera sees up to kShadowDistance (or the whole scene when
    // that is smaller); depth spans the whole scene so casters outside the view still shade it.
    constexpr float kShadowDistance = 40.0f;
    Bounds focus = all;
    if (const Camera* cam = Camera::main()) {
        Bounds view;
        bool first = true;
        float farD = std::min(cam->FarClipPlane(), kShadowDistance);
        for (float vx : {0.0f, 1.0f})
            for (float vy : {0.0f, 1.0f})
                for (float d : {cam->NearClipPlane(), farD}) {
                    Vector3 p = cam->ViewportToWorldPoint(Vector3(vx, vy, d));
                    if (first)
                        view = Bounds{p, Vector3(0.0f)}, first = false;
                    else
                        view.Encapsulate(p);
                }
        Vector3 lo = glm::max(view.Min(), all.Min()), hi = glm::min(view.Max(), all.Max());
        if (lo.x <= hi.x && lo.y <= hi.y && lo.z <= hi.z) focus = Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
    float sceneRadius = std::min(std::max(glm::length(all.extents), 0.5f), 200.0f);
    // Sizes in powers of two and centres on a coarse grid: small camera moves leave the light's
    // matrix as it was, so the cached map stays valid while the player pans around.
    float radius = std::exp2(std::ceil(std::log2(std::max(glm::length(focus.extents) * 1.25f, 1.0f))));
    radius = std::min(radius, 128.0f);
    Vector3 dir = glm::normalize(g.shadowLight->transform()->Forward());
    Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    Matrix4 lightRot = glm::lookAt(Vector3(0.0f), dir, up);
    Vector3 c = Vector3(lightRot * Vector4(focus.center, 1.0f));
    float step = radius * 0.25f;
    c.x = std::round(c.x / step) * step;
    c.y = std::round(c.y / step) * step;
    c.z = std::round(c.z / step) * step;
    Vector3 center = Vector3(glm::inverse(lightRot) * Vector4(c, 1.0f));
    float back = std::ceil((sceneRadius + glm::length(all.center - center)) / step) * step;
    Matrix4 view = glm::lookAt(center - dir * back, center, up);
    Matrix4 proj = glm::ortho(-radius, radius, -radius, radius, 0.01f, 2.0f * back + radius);
    g.lightViewProj = proj * view;

    int size = q.shadowMapSize;
    if (!g.shadowFbo || g.shadowSize != size) {
        if (g.shadowFbo) glDeleteFramebuffers(1, &g.shadowFbo), glDeleteTextures(1, &g.shadowTex);
        glGenTextures(1, &g.shadowTex);
        glBindTexture(GL_TEXTURE_2D, g.shadowTex);
        // 16 bits resolve the light's depth range far finer than the comparison bias, at half the
        // memory to clear and write whenever the map is drawn again.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &g.shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, g.shadowTex, 0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        g.shadowSize = size;
        g.shadowSignature = 0;
    }
    // Casters at the detail the main camera shows them with: a far object's shadow is small too.
    ChooseDetail(Camera::main(), g.items);
    Frustum frustum(g.lightViewProj);
    g.order.clear();
    for (const DrawItem& it : g.items)
        if (it.kind == ItemKind::Mesh && it.castShadows && frustum.Sees(it.bounds)) g.order.push_back(&it);
    std::sort(g.order.begin(), g.order.end(), [](const DrawItem* a, const DrawItem* b) {
        if (a->mesh != b->mesh) return a->mesh < b->mesh;
        if (a->sub.firstIndex != b->sub.firstIndex) return a->sub.firstIndex < b->sub.firstIndex;
        return a->doubleSided < b->doubleSided;
    });
    g.shadowsOn = true;
    // Mode 1 is one bilinear comparison (a 2x2-texel filtered edge), mode 2 four of them.
    bool soft = g.shadowLight->Shadows() == LightShadows::Soft && q.softShadows;
    g.shadowMode = soft && q.shadowFilterTaps >= 4 ? 2 : 1;
    g.shadowStrength = Mathf::Clamp01(g.shadowLight->ShadowStrength());

    // Level scenes stand still most of the time: when no caster, mesh or the light moved, the
    // map from the last frame is still right.
    uint64_t signature = 1469598103934665603ull;
    auto mix = [&](const void* data, size_t n) {
        auto* b = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) signature = (signature ^ b[i]) * 1099511628211ull;
    };
    mix(glm::value_ptr(g.lightViewProj), sizeof(float) * 16);
    mix(&size, sizeof size);
    for (const DrawItem* it : g.order) {
        uint64_t version = it->mesh->Version();
        mix(&it->mesh, sizeof it->mesh);
        mix(&version, sizeof version);
        mix(&it->sub, sizeof it->sub);
        mix(it->instance.model, sizeof it->instance.model);
    }
    if (signature == g.shadowSignature) return;
    g.shadowSignature = signature;

    glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFbo);
    glViewport(0, 0, size, size);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    // Only faces turned towards the light go into the map (half the triangles). The light's
    // view has no mirror, unlike the cameras', so outward faces wind counter-clockwise here.
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(g.depthProgram);
    glUniformMatrix4fv(g.depthViewProj, 1, GL_FALSE, glm::value_ptr(g.lightViewProj));

    DrawMeshRuns(g.order, true, g.stats.shadowDrawCalls);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glFrontFace(GL_CW);
}

// ---------------------------------------------------------------- cameras

void DrawCamera(const Camera& cam, const Target& target, float scale) {
    Gpu& g = *g_gpu;
    Rect pr = cam.PixelRect();
    int vx = int(std::floor(pr.x * scale)), vy = int(std::floor(pr.y * scale));
    int vw = std::max(int(std::ceil(pr.width * scale)), 1), vh = std::max(int(std::ceil(pr.height * scale)), 1);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(vx, vy, vw, vh);
    bool full = vx <= 0 && vy <= 0 && vx + vw >= target.width && vy + vh >= target.height;
    if (full) {
        glDisable(GL_SCISSOR_TEST);
    } else {
        glEnable(GL_SCISSOR_TEST);
        glScissor(vx, vy, vw, vh);
    }
    glDepthMask(GL_TRUE);
    if (cam.ClearFlags() == CameraClearFlags::SolidColor) {
        const Color& c = cam.BackgroundColor();
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (cam.ClearFlags() == CameraClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    Matrix4 viewProj = cam.ViewProjectionMatrix();
    Matrix4 view = cam.WorldToCameraMatrix();
    Frustum frustum(viewProj);

    // Per-camera list: the shared items plus this camera's billboards.
    ChooseDetail(&cam, g.items);
    size_t shared = g.items.size(), sharedQuads = g.quads.size();
    AppendBillboards(cam, g.items);
    std::vector<const DrawItem*> opaque, transparent;
    for (size_t i = 0; i < g.items.size(); ++i) {
        DrawItem& it = g.items[i];
        if (!cam.SeesLayer(it.layer) || !frustum.Sees(it.bounds)) continue;
        it.depth = -(view * Vector4(it.bounds.center, 1.0f)).z;
        if (it.kind == ItemKind::Mesh && it.blend == BlendMode::Opaque)
            opaque.push_back(&it);
        else
            transparent.push_back(&it);
    }
    std::sort(opaque.begin(), opaque.end(), [](const DrawItem* a, const DrawItem* b) {
        if (a->queue != b->queue) return a->queue < b->queue;
        if (a->mesh != b->mesh) return a->mesh < b->mesh;
        if (a->sub.firstIndex != b->sub.firstIndex) return a->sub.firstIndex < b->sub.firstIndex;
        if (a->texture != b->texture) return a->texture < b->texture;
        if (a->lit != b->lit) return a->lit < b->lit;
        if (a->clip != b->clip) return a->clip < b->clip;
        if (a->doubleSided != b->doubleSided) return a->doubleSided < b->doubleSided;
        if (a->receiveShadows != b->receiveShadows) return a->receiveShadows < b->receiveShadows;
        return a->depth < b->depth;
    });
    FrontToBackRuns(opaque);
    std::stable_sort(transparent.begin(), transparent.end(), [](const DrawItem* a, const DrawItem* b) {
        if (a->queue != b->queue) return a->queue < b->queue;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->depth > b->depth;
    });

    // Quad vertices (sprites and this camera's billboards) go up once.
    if (!g.quads.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, g.quadVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.quads.size() * sizeof(QuadVertex)), g.quads.data(),
                     GL_STREAM_DRAW);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);

    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, g.shadowsOn ? g.shadowTex : 0);
    SetCameraValues(cam, viewProj);
    DrawMeshRuns(opaque, false, g.stats.drawCalls);

    glUseProgram(g.quadProgram);
    glUniformMatrix4fv(g.quadViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));

    // Transparent items one by one, back to front; consecutive meshes still share an upload.
    size_t i = 0;
    while (i < transparent.size()) {
        const DrawItem* it = transparent[i];
        if (it->kind != ItemKind::Mesh) {
            DrawQuadItem(*it, g.stats.drawCalls);
            ++i;
            continue;
        }
        std::vector<const DrawItem*> run;
        while (i < transparent.size() && transparent[i]->kind == ItemKind::Mesh) run.push_back(transparent[i++]);
        DrawMeshRuns(run, false, g.stats.drawCalls);
        glUseProgram(g.quadProgram);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    g.items.resize(shared);
    g.quads.resize(sharedQuads);
    ++g.stats.cameras;
}

// The scene target (a texture) into the composed frame through a full-screen pass: edge
// smoothing at the same size, or a filtered stretch of a smaller scene.
void ScenePass(int width, int height, bool smooth) {
    Gpu& g = *g_gpu;
    glBindFramebuffer(GL_FRAMEBUFFER, g.out->fbo);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    if (smooth) {
        glUseProgram(g.smoothProgram);
    } else {
        glUseProgram(g.stretchProgram);
        glUniform2f(g.stretchTexel, 1.0f / float(width), 1.0f / float(height));
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g.scene.color);
    glBindVertexArray(g.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

// ---------------------------------------------------------------- 2D list

void Draw2D(int width, int height) {
    Gpu& g = *g_gpu;
    const DrawList2D& list = DrawList2D::Get();
    if (list.Empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, g.out->fbo);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    SetBlend(BlendMode::Transparent);
    Matrix4 proj = glm::ortho(0.0f, float(width), 0.0f, float(height), -1.0f, 1.0f);
    glUseProgram(g.plainProgram);
    glUniformMatrix4fv(g.plainViewProj, 1, GL_FALSE, glm::value_ptr(proj));
    glUseProgram(g.quadProgram);
    glUniformMatrix4fv(g.quadViewProj, 1, GL_FALSE, glm::value_ptr(proj));

    // One vertex/index upload for the whole list, batch after batch.
    auto batches = list.Batches();
    std::vector<QuadVertex>& verts = g.uiVertices;
    std::vector<uint32_t>& idx = g.uiIndices;
    verts.clear();
    idx.clear();
    verts.reserve(list.Vertices().size());
    idx.reserve(list.Indices().size());
    std::vector<uint32_t> firstIndex;
    firstIndex.reserve(batches.size() + 1);
    const auto& srcV = list.Vertices();
    const auto& srcI = list.Indices();
    for (const auto& batch : batches) {
        firstIndex.push_back(uint32_t(idx.size()));
        for (const auto* item : batch.items) {
            uint32_t base = uint32_t(verts.size());
            for (uint32_t k = 0; k < item->vertexCount; ++k) {
                const Vertex2D& s = srcV[item->firstVertex + k];
                QuadVertex v;
                v.pos[0] = s.position.x, v.pos[1] = s.position.y, v.pos[2] = 0.0f;
                v.uv[0] = s.uv.x, v.uv[1] = s.uv.y;
                std::memcpy(v.color, &s.color, sizeof v.color);
                verts.push_back(v);
            }
            for (uint32_t k = 0; k < item->indexCount; ++k) idx.push_back(base + srcI[item->firstIndex + k]);
        }
    }
    firstIndex.push_back(uint32_t(idx.size()));
    glBindVertexArray(g.quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.quadVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(QuadVertex)), verts.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.quadIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(uint32_t)), idx.data(), GL_STREAM_DRAW);
    const Texture* white = Texture::White().get();
    GLuint program = g.quadProgram;
    bool scissor = false;
    for (size_t b = 0; b < batches.size(); ++b) {
        const auto& clip = batches[b].clip;
        if (clip) {
            int x0 = int(std::floor(clip->x)), y0 = int(std::floor(clip->y));
            int x1 = int(std::ceil(clip->x + clip->width)), y1 = int(std::ceil(clip->y + clip->height));
            if (!scissor) glEnable(GL_SCISSOR_TEST);
            glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
            scissor = true;
        } else if (scissor) {
            glDisable(GL_SCISSOR_TEST);
            scissor = false;
        }
        const Texture* tex = batches[b].texture ? batches[b].texture : white;
        GLuint wanted = tex == white ? g.plainProgram : g.quadProgram;
        if (wanted != program) glUseProgram(program = wanted);
        if (tex != white) BindTexture(GL_TEXTURE0, tex);
        glDrawElements(GL_TRIANGLES, GLsizei(firstIndex[b + 1] - firstIndex[b]), GL_UNSIGNED_INT,
                       (void*)(size_t(firstIndex[b]) * sizeof(uint32_t)));
        ++g.stats.uiDrawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace

// ---------------------------------------------------------------- public

bool GpuInit() {
    if (g_gpu) return true;
    g_gpu = new Gpu();
    Gpu& g = *g_gpu;
    g.depthProgram = Link(kDepthVS, kDepthFS, "depth");
    g.depthViewProj = glGetUniformLocation(g.depthProgram, "uViewProj");
    g.quadProgram = Link(kQuadVS, kQuadFS, "quad");
    g.quadViewProj = glGetUniformLocation(g.quadProgram, "uViewProj");
    g.quadTex = glGetUniformLocation(g.quadProgram, "uTex");
    g.plainProgram = Link(kQuadVS, kPlainFS, "plain 2D");
    g.plainViewProj = glGetUniformLocation(g.plainProgram, "uViewProj");
    glUseProgram(g.quadProgram);
    glUniform1i(g.quadTex, 0);
    g.smoothProgram = Link(kSmoothVS, kSmoothFS, "edge smoothing");
    glUseProgram(g.smoothProgram);
    glUniform1i(glGetUniformLocation(g.smoothProgram, "uScene"), 0);
    g.stretchProgram = Link(kSmoothVS, kStretchFS, "stretch");
    g.stretchTexel = glGetUniformLocation(g.stretchProgram, "uTexel");
    glUseProgram(g.stretchProgram);
    glUniform1i(glGetUniformLocation(g.stretchProgram, "uScene"), 0);
    glUseProgram(0);
    glGenVertexArrays(1, &g.emptyVao);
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

    glGenBuffers(1, &g.instanceVbo);
    glGenVertexArrays(1, &g.quadVao);
    glGenBuffers(1, &g.quadVbo);
    glGenBuffers(1, &g.quadIbo);
    glBindVertexArray(g.quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.quadVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.quadIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), (void*)offsetof(QuadVertex, pos));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), (void*)offsetof(QuadVertex, uv));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), (void*)offsetof(QuadVertex, color));
    glBindVertexArray(0);
    return true;
}

void GpuShutdown() {
    if (!g_gpu) return;
    Gpu& g = *g_gpu;
    for (const auto& [key, m] : g.meshPrograms) glDeleteProgram(m.id);
    glDeleteProgram(g.depthProgram);
    glDeleteProgram(g.quadProgram);
    glDeleteProgram(g.plainProgram);
    glDeleteProgram(g.smoothProgram);
    glDeleteProgram(g.stretchProgram);
    glDeleteVertexArrays(1, &g.emptyVao);
    glDeleteBuffers(1, &g.instanceVbo);
    glDeleteBuffers(1, &g.quadVbo);
    glDeleteBuffers(1, &g.quadIbo);
    glDeleteVertexArrays(1, &g.quadVao);
    DestroyTarget(g.scene);
    DestroyTarget(g.resolve);
    DestroyTarget(g.compose);
    if (g.shadowFbo) glDeleteFramebuffers(1, &g.shadowFbo), glDeleteTextures(1, &g.shadowTex);
    delete g_gpu;
    g_gpu = nullptr;
}

void GpuRenderFrame(int width, int height, bool toWindow) {
    if (!g_gpu) return;
    Gpu& g = *g_gpu;
    toWindow = toWindow && g.windowHasDepth;
    g.stats = FrameStats{};
    width = std::max(width, 1), height = std::max(height, 1);
    const QualitySettings& q = Quality::Current();
    float scale = Mathf::Clamp(q.resolutionScale, 0.25f, 1.0f);
    int sw = std::max(int(std::lround(width * scale)), 1), sh = std::max(int(std::lround(height * scale)), 1);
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

void GpuPresent(const Rect& area, int drawableWidth, int drawableHeight) {
    if (!g_gpu || g_gpu->out != &g_gpu->compose || !g_gpu->compose.fbo) return;  // nothing to copy
    Gpu& g = *g_gpu;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, drawableWidth, drawableHeight);
    int x0 = int(area.x), y0 = int(area.y);
    bool covers = x0 <= 0 && y0 <= 0 && x0 + int(area.width) >= drawableWidth && y0 + int(area.height) >= drawableHeight;
    if (!covers) {  // black bars
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.compose.fbo);
    glBlitFramebuffer(0, 0, g.compose.width, g.compose.height, x0, y0, x0 + int(area.width), y0 + int(area.height),
                      GL_COLOR_BUFFER_BIT, (int(area.width) == g.compose.width && int(area.height) == g.compose.height)
                                               ? GL_NEAREST
                                               : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GpuReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!g_gpu || !g_gpu->out) return false;
    Gpu& g = *g_gpu;
    // A frame drawn into the window is gone once swapped: compose the same frame again (its
    // submissions last until the next frame's late update).
    if (g.out == &g.window) GpuRenderFrame(g.window.width, g.window.height, false);
    width = g.compose.width, height = g.compose.height;
    std::vector<uint8_t> raw(size_t(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.compose.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    rgba.resize(raw.size());
    size_t row = size_t(width) * 4;
    for (int y = 0; y < height; ++y)  // GL rows run bottom-up
        std::memcpy(&rgba[size_t(y) * row], &raw[size_t(height - 1 - y) * row], row);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

void GpuFinish() {
    if (g_gpu) glFinish();
}

const FrameStats& GpuLastFrameStats() {
    static FrameStats empty;
    return g_gpu ? g_gpu->stats : empty;
}

}  // namespace engine::render
