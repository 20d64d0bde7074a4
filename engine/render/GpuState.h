#pragma once
// The renderer's GL state and the pieces of a frame shared between Gpu.cpp (the public calls),
// GpuShaders.cpp, GpuResources.cpp, GpuCollect.cpp and GpuPasses.cpp. Private to engine/render:
// it brings in the GL headers, which the public headers keep out.
#include "engine/render/Gpu.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {
class Camera;
class Light;
class Texture;
}  // namespace engine
namespace engine::render {
struct QualitySettings;
}  // namespace engine::render

namespace engine::render::gpu {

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

/// The live renderer between GpuInit and GpuShutdown.
extern Gpu* g_gpu;

// ---------------------------------------------------------------- shaders (GpuShaders.cpp)

/// Builds the depth, quad, plain 2D, edge smoothing and stretch programs.
void LinkPrograms();
void DeletePrograms();
/// Binds the program of a variant (built on first use), bringing its camera uniforms up to date.
const MeshProgram& UseMeshProgram(const MeshVariant& v);

// ---------------------------------------------------------------- buffers and textures (GpuResources.cpp)

void CreateBuffers();
void DeleteBuffers();
void DestroyTarget(Target& t);
void EnsureTarget(Target& t, int w, int h, int samples, bool withDepth, bool colorTexture);
/// The shadow map's depth texture and framebuffer at `size` (kept while the size holds).
void EnsureShadowMap(int size);
void DestroyShadowMap();
/// Points the instance attributes at the instance buffer from `offsetBytes` on.
void SetupInstanceAttributes(size_t offsetBytes);
void UploadInstances(const std::vector<Instance>& data);
void BindTexture(GLenum unit, const Texture* tex);

// ---------------------------------------------------------------- draw items (GpuCollect.cpp)

/// Every enabled renderer into `g_gpu->items` (sprite vertices into `g_gpu->quads`).
void Collect();
/// Billboards depend on the camera's orientation, so they are expanded per camera.
void AppendBillboards(const Camera& cam, std::vector<DrawItem>& out);
void ChooseDetail(const Camera* cam, std::vector<DrawItem>& items);

// ---------------------------------------------------------------- passes (GpuPasses.cpp)

void ShadowPass(const QualitySettings& q);
void DrawCamera(const Camera& cam, const Target& target, float scale);
void ScenePass(int width, int height, bool smooth);
void Draw2D(int width, int height);

}  // namespace engine::render::gpu
