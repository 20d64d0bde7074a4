// Draw items: every enabled renderer and the render queue's billboards become the mesh
// sub-meshes and quads a frame draws, with their material values resolved.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuState.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SpriteRenderer.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::render::gpu {

namespace {

// Packs one draw's values into the instance record. The four scalars share params in the order
// dither, metallic, smoothness, cutoff, and Collect reads the cutoff back from params[3], so both
// places must change together.
void ToInstance(Instance& inst, const Matrix4& m, const Color& base, const Color& emission, float dither,
                float metallic, float smoothness, float cutoff) {
    std::memcpy(inst.model, glm::value_ptr(m), sizeof inst.model);
    std::memcpy(inst.base, &base, sizeof inst.base);
    std::memcpy(inst.emission, &emission, sizeof inst.emission);
    inst.params[0] = dither;
    inst.params[1] = metallic;
    inst.params[2] = smoothness;
    inst.params[3] = cutoff;
    // A matrix column's squared length is that axis's squared scale: scale (2, 1, 1) gives 4, 1, 1
    // and stores 0.25, 1, 1. An axis collapsed to nothing stores 0 instead of dividing by zero,
    // and ChooseDetail relies on that 0 to skip it.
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

}  // namespace

// Rebuilds the frame's camera-independent items. It has to run before AppendBillboards, whose
// vertices go on the end of the same g.quads that is emptied here. Items hold raw mesh and texture
// pointers, so the owners must outlive the frame's drawing.
void Collect() {
    Gpu& g = *g_gpu;
    // Both lists are emptied together because sprite items address their vertices by position in
    // g.quads.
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
            // These bounds enclose the whole mesh, and every sub-mesh item shares them.
            Bounds wb = mesh->bounds().Transformed(world);
            const auto& mats = mr->sharedMaterials();
            const MaterialPropertyBlock& block = mr->PropertyBlock();
            for (int s = 0; s < mesh->SubMeshCount(); ++s) {
                const Material* mat = nullptr;
                // With fewer materials than sub-meshes the last one repeats: two materials on four
                // sub-meshes are used as 0, 1, 1, 1. An empty list or a null entry falls back to
                // the default material.
                if (!mats.empty()) mat = mats[std::min<size_t>(size_t(s), mats.size() - 1)].get();
                if (!mat) mat = Material::Default().get();
                DrawItem it;
                it.kind = ItemKind::Mesh;
                it.mesh = mesh;
                it.sub = mesh->GetSubMesh(s);
                if (it.sub.indexCount == 0) continue;
                // ChooseDetail replaces mesh and sub for each camera, so the originals are kept
                // here to start again from.
                it.fullMesh = it.mesh;
                it.fullSub = it.sub;
                auto tex = block.GetTexture("_MainTex");
                if (!tex) tex = mat->GetTexture("_MainTex");
                it.texture = tex ? tex.get() : white;
                it.lit = mat->Shading() == ShadingModel::Lit;
                it.blend = mat->Blend();
                it.doubleSided = mat->DoubleSided();
                // Renderer and material must both allow shadows, and a blended surface casts none.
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
                // Skipping here, before the push, leaves the sub-mesh out of g.items entirely.
                if (dither >= 1.0f) continue;  // fully dissolved
                // Set when fragments may have to be dropped, either by a partial dither or by a
                // cutoff above 0.
                it.clip = dither > 0.0f || it.instance.params[3] > 0.0f;
                // Looked up only where set: most materials keep the default placement.
                const PropertySet::Value* st = block.Find("_MainTex_ST");
                if (!st) st = mat->Properties().Find("_MainTex_ST");
                // A property stored as something other than a Vector4 is ignored, and the item's
                // default placement stays.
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
            // Unlike meshes, a sprite uses a single material and produces a single item.
            const Material* mat = sr->sharedMaterial() ? sr->sharedMaterial().get() : Material::DefaultSprite().get();
            const MaterialPropertyBlock& block = sr->PropertyBlock();
            Vector3 c[4];
            sr->WorldCorners(c);
            Rect uv = sprite->uvRect();
            Color tint = sr->color() * ColorProp(*mat, block, "_BaseColor");
            // Listed lower-left, upper-left, upper-right, lower-right. WorldCorners must fill c in
            // the same order, since one index k picks both position and uv below.
            Vector2 uvs[4] = {{uv.x, uv.y}, {uv.x, uv.y + uv.height}, {uv.x + uv.width, uv.y + uv.height},
                              {uv.x + uv.width, uv.y}};
            DrawItem it;
            it.kind = ItemKind::Sprite;
            auto tex = block.GetTexture("_MainTex");
            // The block's texture wins, then the sprite's own, then white; the material's _MainTex
            // is not consulted.
            it.texture = tex ? tex.get() : (sprite->texture() ? sprite->texture().get() : white);
            // Sprites are never drawn as opaque: an opaque material is treated as transparent,
            // other blend modes are kept.
            it.blend = mat->Blend() == BlendMode::Opaque ? BlendMode::Transparent : mat->Blend();
            it.lit = false;
            it.castShadows = false;
            it.layer = layer;
            it.queue = mat->RenderQueue();
            it.sortingOrder = sr->SortingOrder();
            it.bounds = sr->WorldBounds();
            // Taken before the six vertices are pushed, so it is the index of the first of them.
            it.firstQuadVertex = uint32_t(g.quads.size());
            // Two triangles sharing the 0-2 diagonal, written out as six vertices without an index
            // buffer.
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

// Runs per camera because the quads are turned to face it. Items go to `out`, while vertices are
// appended to g.quads, leaving the offsets of earlier items valid.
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
        // Seeded with the first position, so the box does not stretch to the world origin.
        Bounds b{batch.billboards.front().position, Vector3(0.0f)};
        for (const auto& bb : batch.billboards) {
            sorted.push_back(&bb);
            b.Encapsulate(bb.position);
        }
        // Compares depth along the view direction, not straight-line distance: depths 2, 9, 5 are
        // drawn as 9, 5, 2. Equal depths may come out in either order.
        std::sort(sorted.begin(), sorted.end(), [&](const Billboard* a, const Billboard* c) {
            return glm::dot(a->position - camPos, fwd) > glm::dot(c->position - camPos, fwd);
        });
        it.bounds = b;
        it.firstQuadVertex = uint32_t(g.quads.size());
        const Rect& uv = batch.uv;
        Vector2 uvs[4] = {{uv.x, uv.y}, {uv.x, uv.y + uv.height}, {uv.x + uv.width, uv.y + uv.height},
                          {uv.x + uv.width, uv.y}};
        // Half-unit offsets make size the full extent: a size of 2 reaches 1 unit to each side of
        // the position.
        static const Vector2 offs[4] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
        static const int corner[6] = {0, 1, 2, 0, 2, 3};
        for (const Billboard* bb : sorted) {
            float a = glm::radians(bb->rotation), cs = std::cos(a), sn = std::sin(a);
            Vector3 corners[4];
            for (int k = 0; k < 4; ++k) {
                Vector2 o = offs[k] * bb->size;
                // Rotates in the camera's right/up plane, from right towards up: at 90 degrees the
                // offset (0.5, 0) becomes (0, 0.5).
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

// Picks each mesh item's tessellation for how large it appears to `cam` (round built-in
// primitives far away need far fewer triangles; every triangle costs set-up work, and small
// ones shade whole pixel blocks for a few pixels).
void ChooseDetail(const Camera* cam, std::vector<DrawItem>& items) {
    // With no camera the loop only restores full detail.
    Matrix4 viewProj{1.0f};
    float pixelsPerClipUnit = 0.0f;
    if (cam) {
        viewProj = cam->ViewProjectionMatrix();
        // Pixels covered by one world unit where clip w is 1. A 60 degree view 1080 pixels high
        // gives 1.732 * 540, about 935; dividing by w = 10 leaves about 94.
        pixelsPerClipUnit = cam->ProjectionMatrix()[1][1] * cam->PixelRect().height * 0.5f;
    }
    for (DrawItem& it : items) {
        if (it.kind != ItemKind::Mesh) continue;
        // Undoes the choice made for an earlier camera, so every early exit below leaves full
        // detail.
        it.mesh = it.fullMesh;
        it.sub = it.fullSub;
        // Only sub-mesh 0 is swapped below, so meshes with several keep their full form.
        if (!cam || it.fullMesh->SubMeshCount() != 1) continue;
        float w = (viewProj * Vector4(it.bounds.center, 1.0f)).w;
        // A centre level with or behind a perspective camera has no usable projected size, and
        // dividing by such a w would give a huge or negative one.
        if (w <= 1e-3f) continue;
        float scale2 = 0.0f;  // the largest axis scale, squared
        for (int c = 0; c < 3; ++c)
            if (it.instance.invScaleSq[c] > 0.0f) scale2 = std::max(scale2, 1.0f / it.instance.invScaleSq[c]);
        // The second argument is pixels per unit of the mesh's own space: a stored 0.25 turns back
        // into scale 2, doubling the on-screen size.
        const Mesh* detail = Mesh::DetailFor(it.fullMesh, std::sqrt(scale2) * pixelsPerClipUnit / w);
        if (detail != it.fullMesh) {
            it.mesh = detail;
            // An index range belongs to its own mesh, so it must be replaced along with the mesh
            // pointer.
            it.sub = detail->GetSubMesh(0);
        }
    }
}

}  // namespace engine::render::gpu
