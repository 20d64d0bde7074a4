// The frame's passes: the shadow map, each camera's opaque and transparent draws, the scene
// into the composed frame, and the 2D list on top.
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/GpuState.h"
#include "engine/render/Light.h"
#include "engine/render/Quality.h"
#include "engine/render/Texture.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::render::gpu {

namespace {

// View frustum as six planes whose normals point inwards. ShadowPass builds one from the light's
// matrix and DrawCamera one from the camera's, both to drop items before they are sorted.
struct Frustum {
    Vector4 planes[6];
    explicit Frustum(const Matrix4& vp) {
        // glm stores columns, so after the transpose t[i] is row i of the matrix. A point is
        // inside when -w <= x <= w, and likewise for y and z, which makes row 3 plus or minus row
        // 0, 1 or 2 a plane. The planes stay unnormalised: Sees compares only signs, and the
        // normal's length scales both sides alike.
        Matrix4 t = glm::transpose(vp);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
    }
    // Conservative test: a box is rejected only when it lies wholly behind one plane, so a box
    // near a frustum corner can pass although it is out of view.
    bool Sees(const Bounds& b) const {
        for (const auto& p : planes) {
            Vector3 n(p);
            // The reach of the box along the plane normal. With normal (1,0,0), p.w = 1 and
            // extents.x = 0.5, a centre at x = -1.4 gives -1.4 + 1 + 0.5 = 0.1 and stays, while
            // -1.6 gives -0.1 and is culled.
            float r = glm::dot(glm::abs(n), b.extents);
            if (glm::dot(n, b.center) + p.w + r < 0.0f) return false;
        }
        return true;
    }
};

// Sets blending only; depth writes are a separate state that the callers set themselves.
void SetBlend(BlendMode mode) {
    switch (mode) {
        case BlendMode::Opaque: glDisable(GL_BLEND); break;
        case BlendMode::Transparent:
            glEnable(GL_BLEND);
            // Alpha has its own factors so that the target keeps its coverage: a source alpha of
            // 0.5 over 1.0 gives 0.5 + 1.0 * 0.5 = 1.0, where GL_SRC_ALPHA would leave 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // Additive light changes colour but leaves the target's alpha as it was.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
}

// Draws runs of mesh items that share mesh, sub-mesh, texture and state as instanced draws.
// `items` must already be in draw order; instance data is uploaded once for the whole list.
void DrawMeshRuns(const std::vector<const DrawItem*>& items, bool depthOnly, int& drawCalls) {
    Gpu& g = *g_gpu;
    if (items.empty()) return;
    g.instanceScratch.clear();
    for (const DrawItem* it : items) g.instanceScratch.push_back(it->instance);
    // Instance k in the buffer belongs to items[k], which is what lets each run below find its
    // data from its start index alone.
    UploadInstances(g.instanceScratch);
    size_t i = 0;
    while (i < items.size()) {
        const DrawItem* first = items[i];
        size_t j = i + 1;
        while (j < items.size()) {
            const DrawItem* n = items[j];
            // Geometry and culling must match in both modes, because one instanced call draws a
            // single index range under a single cull state.
            if (n->mesh != first->mesh || n->sub.firstIndex != first->sub.firstIndex ||
                n->sub.indexCount != first->sub.indexCount || n->doubleSided != first->doubleSided)
                break;
            // The depth pass ignores materials, so items that differ only in texture or lighting
            // still share a shadow draw.
            if (!depthOnly && (n->texture != first->texture || n->lit != first->lit || n->clip != first->clip ||
                               n->blend != first->blend ||
                               n->doubleSided != first->doubleSided || n->receiveShadows != first->receiveShadows))
                break;
            if (!depthOnly && first->blend != BlendMode::Opaque) break;  // sorted one by one
            // Sway and mainTexST are uniforms taken from the first item of a run, so an item with
            // other values would be drawn wrongly if it joined.
            if (!depthOnly && (first->sway || n->sway || n->mainTexST != first->mainTexST)) break;
            ++j;
        }
        GLuint vao = first->mesh->GLVertexArray();
        glBindVertexArray(vao);
        // The draw call counts its instances from 0, so the attribute pointers are moved to item i
        // instead. The pointers are part of the vertex array's state, so the mesh's array has to
        // be bound first.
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
            // The shared white texture stands for "no texture": such items use a variant that
            // skips both the bind and the mainTexST uniform.
            variant.textured = first->texture != Texture::White().get();
            variant.clip = first->clip;
            variant.fog = RenderSettings::fog();
            variant.sway = first->sway;
            if (variant.lit) {
                // Needs the results of ShadowPass, and the two counts below those of
                // SetCameraValues, so both must run before a colour pass.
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
            // Blended meshes are still tested against depth but do not write it, so they cannot
            // hide what is drawn behind or after them.
            glDepthMask(first->blend == BlendMode::Opaque ? GL_TRUE : GL_FALSE);
            if (first->doubleSided)
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
        }
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(first->sub.indexCount), GL_UNSIGNED_INT,
                                (void*)(size_t(first->sub.firstIndex) * sizeof(uint32_t)), GLsizei(j - i));
        ++drawCalls;
        // Instances and triangles count colour passes only. A run of 5 instances with 36 indices
        // adds 36 / 3 * 5 = 60 triangles.
        g.stats.instances += depthOnly ? 0 : int(j - i);
        if (!depthOnly) g.stats.triangles += int(first->sub.indexCount / 3 * (j - i));
        i = j;
    }
}

// Draws one sprite or billboard from the shared quad buffer. The caller must already have uploaded
// g.quads and set quadViewProj on quadProgram, and the item's texture must not be null, as
// BindTexture dereferences it.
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
    // The stamp outlives the reset and goes up by one, so the values of each camera carry a number
    // different from the previous one's.
    uint64_t stamp = c.stamp + 1;
    c = CameraValues{};
    c.stamp = stamp;
    c.viewProj = viewProj;
    c.position = cam.transform()->Position();
    // Appends a light to the directional or point slots. Lights beyond the 2 or 4 slots are
    // dropped, so the order of the calls decides which ones shade the view.
    auto add = [&](const Light* l) {
        Vector3 col = Vector3(l->color()) * l->Intensity();
        if (l->Type() == LightType::Directional) {
            if (c.dirCount >= 2) return;
            c.dirDir[c.dirCount] = glm::normalize(l->transform()->Forward());
            c.dirColor[c.dirCount++] = col;
        } else {
            if (c.pointCount >= 4) return;
            // The w component carries 1 / range: a range of 10 gives 0.1. The lower bound keeps a
            // range of 0 from dividing by zero and gives 1000 instead.
            c.pointPos[c.pointCount] = Vector4(l->transform()->Position(), 1.0f / std::max(l->Range(), 1e-3f));
            c.pointColor[c.pointCount++] = col;
        }
    };
    if (g.shadowLight) add(g.shadowLight);
    std::vector<const Light*> rest;
    for (const Light* l : Light::All())
        if (l != g.shadowLight && l->IsActiveAndEnabled()) rest.push_back(l);
    // Sort key: how far the camera stands outside a light's range, negative when inside it. A
    // light 12 away with range 10 scores 2 and loses to one 20 away with range 19, which scores 1.
    // Directional lights come before the point lights, and the stable sort keeps their order from
    // Light::All().
    auto reach = [&](const Light* l) {
        return l->Type() == LightType::Directional ? -1e30f
                                                   : glm::distance(c.position, l->transform()->Position()) - l->Range();
    };
    std::stable_sort(rest.begin(), rest.end(), [&](const Light* a, const Light* b) { return reach(a) < reach(b); });
    for (const Light* l : rest) add(l);
}

// Reorders the runs of a state-sorted opaque list so that nearer runs draw first (each run
// already holds its instances front to back): depth testing then rejects hidden fragments
// before they are shaded, which is most of the cost on software rasterisers.
void FrontToBackRuns(std::vector<const DrawItem*>& items) {
    // Compares the same state as the sort in DrawCamera, without depth. A field added to one
    // belongs in the other too, or runs get split or mixed.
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
    // The queue still outranks distance. Within a queue, a run's first item stands for the whole
    // run, since the earlier sort made it the nearest.
    std::stable_sort(runs.begin(), runs.end(), [&](const Run& a, const Run& b) {
        if (items[a.begin]->queue != items[b.begin]->queue) return items[a.begin]->queue < items[b.begin]->queue;
        return items[a.begin]->depth < items[b.begin]->depth;
    });
    std::vector<const DrawItem*> out;
    out.reserve(items.size());
    for (const Run& r : runs) out.insert(out.end(), items.begin() + long(r.begin), items.begin() + long(r.end));
    items.swap(out);
}

}  // namespace

// Picks the shadow light, fits its matrix and redraws the map if something changed. It has to run
// before DrawCamera, which reads shadowsOn, shadowLight, shadowMode and the map. On each early
// return shadowsOn stays false and the cameras draw without shadows.
void ShadowPass(const QualitySettings& q) {
    Gpu& g = *g_gpu;
    g.shadowsOn = false;
    g.shadowLight = nullptr;
    if (!q.shadows) return;
    for (const Light* l : Light::All()) {
        if (!l->IsActiveAndEnabled() || l->Type() != LightType::Directional || l->Shadows() == LightShadows::None)
            continue;
        // The brightest directional light with shadows wins; on a tie the first one found stays.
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
    // Stays the whole scene when there is no main camera or when its view misses the scene.
    Bounds focus = all;
    if (const Camera* cam = Camera::main()) {
        // Box around the eight corners of the view volume, cut off at farD.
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
        // Overlap of the view box and the scene box. A view of x 0 to 10 and a scene of 4 to 20
        // give 4 to 10, so centre 7 and extent 3. If lo exceeds hi on one axis the boxes do not
        // meet and the result is not used.
        Vector3 lo = glm::max(view.Min(), all.Min()), hi = glm::min(view.Max(), all.Max());
        if (lo.x <= hi.x && lo.y <= hi.y && lo.z <= hi.z) focus = Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
    float sceneRadius = std::min(std::max(glm::length(all.extents), 0.5f), 200.0f);
    // Sizes in powers of two and centres on a coarse grid: small camera moves leave the light's
    // matrix as it was, so the cached map stays valid while the player pans around.
    float radius = std::exp2(std::ceil(std::log2(std::max(glm::length(focus.extents) * 1.25f, 1.0f))));
    // A focus length of 12 gives 12 * 1.25 = 15 and so a radius of 16; 13 gives 16.25 and so 32.
    // The cap limits how far the map's texels are stretched.
    radius = std::min(radius, 128.0f);
    Vector3 dir = glm::normalize(g.shadowLight->transform()->Forward());
    // lookAt breaks down when the view direction is parallel to up, so a nearly vertical light
    // takes the z axis.
    Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    Matrix4 lightRot = glm::lookAt(Vector3(0.0f), dir, up);
    // lightRot is a pure rotation, so the centre can be snapped along the light's own axes and
    // then rotated back into the world.
    Vector3 c = Vector3(lightRot * Vector4(focus.center, 1.0f));
    // Snapping shifts the centre by at most half a step, radius / 8, on each axis. The focus takes
    // up at most 0.8 of an uncapped radius, and 0.8 + 0.125 is still below 1, so it stays inside
    // the map. With radius 16 the step is 4 and 5.3 snaps to 4.
    float step = radius * 0.25f;
    c.x = std::round(c.x / step) * step;
    c.y = std::round(c.y / step) * step;
    c.z = std::round(c.z / step) * step;
    Vector3 center = Vector3(glm::inverse(lightRot) * Vector4(c, 1.0f));
    // Moves the eye back past the near end of the scene's bounding sphere; rounding up to a step
    // keeps small changes out of the matrix.
    float back = std::ceil((sceneRadius + glm::length(all.center - center)) / step) * step;
    Matrix4 view = glm::lookAt(center - dir * back, center, up);
    // The scene's far end lies at most 2 * back from the eye, so this depth range holds it with a
    // radius to spare.
    Matrix4 proj = glm::ortho(-radius, radius, -radius, radius, 0.01f, 2.0f * back + radius);
    g.lightViewProj = proj * view;

    int size = q.shadowMapSize;
    EnsureShadowMap(size);
    // Casters at the detail the main camera shows them with: a far object's shadow is small too.
    ChooseDetail(Camera::main(), g.items);
    Frustum frustum(g.lightViewProj);
    // The list holds pointers into g.items, so nothing may be added to g.items while it is in use.
    g.order.clear();
    for (const DrawItem& it : g.items)
        if (it.kind == ItemKind::Mesh && it.castShadows && frustum.Sees(it.bounds)) g.order.push_back(&it);
    // Puts casters that DrawMeshRuns can merge next to each other; distance does not matter in a
    // depth-only pass.
    std::sort(g.order.begin(), g.order.end(), [](const DrawItem* a, const DrawItem* b) {
        if (a->mesh != b->mesh) return a->mesh < b->mesh;
        if (a->sub.firstIndex != b->sub.firstIndex) return a->sub.firstIndex < b->sub.firstIndex;
        return a->doubleSided < b->doubleSided;
    });
    // Set before the signature check, because a map kept from the last frame is used just like a
    // new one.
    g.shadowsOn = true;
    // Mode 1 is one bilinear comparison (a 2x2-texel filtered edge), mode 2 four of them.
    bool soft = g.shadowLight->Shadows() == LightShadows::Soft && q.softShadows;
    // Mode 2 needs a soft light, softShadows and at least 4 taps; with one of them missing the
    // mode is 1.
    g.shadowMode = soft && q.shadowFilterTaps >= 4 ? 2 : 1;
    g.shadowStrength = Mathf::Clamp01(g.shadowLight->ShadowStrength());

    // Level scenes stand still most of the time: when no caster, mesh or the light moved, the
    // map from the last frame is still right.
    uint64_t signature = 1469598103934665603ull;
    // Folds bytes into a running hash where order counts, so the same casters in another order
    // also cause a redraw.
    auto mix = [&](const void* data, size_t n) {
        auto* b = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) signature = (signature ^ b[i]) * 1099511628211ull;
    };
    mix(glm::value_ptr(g.lightViewProj), sizeof(float) * 16);
    mix(&size, sizeof size);
    for (const DrawItem* it : g.order) {
        // The version is mixed in beside the pointer so that a mesh edited in place changes the
        // signature as well.
        uint64_t version = it->mesh->Version();
        mix(&it->mesh, sizeof it->mesh);
        mix(&version, sizeof version);
        mix(&it->sub, sizeof it->sub);
        mix(it->instance.model, sizeof it->instance.model);
    }
    // From here on only GL work on the map is left; the matrix, mode and strength that the cameras
    // need are already set.
    if (signature == g.shadowSignature) return;
    g.shadowSignature = signature;

    glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFbo);
    glViewport(0, 0, size, size);
    // glClear obeys both the scissor box and the depth mask, so both must be opened first or old
    // depth would remain in the map.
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
    // Pushes the stored depth slightly away from the light, more on steep slopes, so that lit
    // surfaces do not shadow themselves.
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(g.depthProgram);
    glUniformMatrix4fv(g.depthViewProj, 1, GL_FALSE, glm::value_ptr(g.lightViewProj));

    DrawMeshRuns(g.order, true, g.stats.shadowDrawCalls);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Back to the winding the cameras use.
    glFrontFace(GL_CW);
}

// Draws one camera into the target: clear, cull and sort, opaque runs, then transparent items. It
// adds the camera's billboards to the shared lists and takes them off again at the end, so each
// camera starts from the same items.
void DrawCamera(const Camera& cam, const Target& target, float scale) {
    Gpu& g = *g_gpu;
    Rect pr = cam.PixelRect();
    int vx = int(std::floor(pr.x * scale)), vy = int(std::floor(pr.y * scale));
    // Rounds up to at least one pixel: a width of 801 at scale 0.5 is 400.5 and becomes 401.
    int vw = std::max(int(std::ceil(pr.width * scale)), 1), vh = std::max(int(std::ceil(pr.height * scale)), 1);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(vx, vy, vw, vh);
    // The viewport does not limit glClear, so a camera covering part of the target needs the
    // scissor to keep its clear off its neighbours.
    bool full = vx <= 0 && vy <= 0 && vx + vw >= target.width && vy + vh >= target.height;
    if (full) {
        glDisable(GL_SCISSOR_TEST);
    } else {
        glEnable(GL_SCISSOR_TEST);
        glScissor(vx, vy, vw, vh);
    }
    // The depth clear has no effect while depth writes are off.
    glDepthMask(GL_TRUE);
    if (cam.ClearFlags() == CameraClearFlags::SolidColor) {
        const Color& c = cam.BackgroundColor();
        // Alpha is written as 1 whatever the background colour holds. With flags other than the
        // two handled here nothing is cleared, and the camera draws over what is there.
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
    // These point into g.items, so they may be filled only after AppendBillboards, which can make
    // the vector reallocate.
    std::vector<const DrawItem*> opaque, transparent;
    for (size_t i = 0; i < g.items.size(); ++i) {
        DrawItem& it = g.items[i];
        if (!cam.SeesLayer(it.layer) || !frustum.Sees(it.bounds)) continue;
        // The camera looks down negative z, so the sign is flipped to make depth grow with
        // distance. It is measured at the centre of the bounds.
        it.depth = -(view * Vector4(it.bounds.center, 1.0f)).z;
        // Sprites and billboards go to the transparent list even when their blend mode is Opaque.
        if (it.kind == ItemKind::Mesh && it.blend == BlendMode::Opaque)
            opaque.push_back(&it);
        else
            transparent.push_back(&it);
    }
    // Groups items by the state DrawMeshRuns needs to be equal, with depth last so that each run
    // is ordered front to back.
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
    // Queue and sortingOrder outrank distance, then the farthest comes first. The sort is stable,
    // so items equal in all three do not swap places from frame to frame.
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
    // Texture unit 1 is kept for the shadow map; the material textures are bound to unit 0.
    glBindTexture(GL_TEXTURE_2D, g.shadowsOn ? g.shadowTex : 0);
    SetCameraValues(cam, viewProj);
    DrawMeshRuns(opaque, false, g.stats.drawCalls);

    glUseProgram(g.quadProgram);
    // A uniform stays with its program, so this value survives the program switches made by the
    // mesh runs below. Draw2D overwrites it, so each camera sets it again.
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
        // The meshes share one instance upload, but each is still a draw of its own because
        // DrawMeshRuns does not merge blended items.
        std::vector<const DrawItem*> run;
        while (i < transparent.size() && transparent[i]->kind == ItemKind::Mesh) run.push_back(transparent[i++]);
        DrawMeshRuns(run, false, g.stats.drawCalls);
        glUseProgram(g.quadProgram);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    // Removes this camera's billboards and their vertices; the pointers in both lists are no
    // longer needed.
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
        // The size of one output pixel in texture coordinates, taken from the composed frame and
        // not from the smaller scene.
        glUniform2f(g.stretchTexel, 1.0f / float(width), 1.0f / float(height));
    }
    glActiveTexture(GL_TEXTURE0);
    // Needs g.scene to be a target with a colour texture, which EnsureTarget creates only for 0
    // samples.
    glBindTexture(GL_TEXTURE_2D, g.scene.color);
    // The three vertices read no buffers, but a core profile still demands a bound vertex array.
    glBindVertexArray(g.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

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
    // Maps pixels to the frame with the origin at the bottom left: at width 800, x = 400 lands in
    // the middle.
    Matrix4 proj = glm::ortho(0.0f, float(width), 0.0f, float(height), -1.0f, 1.0f);
    // Batches switch between the two programs, so both get the projection up front.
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
    // Start index of each batch plus one closing entry, so a batch's count is the difference to
    // the next. Batches of 6 and 12 indices give 0, 6, 18.
    std::vector<uint32_t> firstIndex;
    firstIndex.reserve(batches.size() + 1);
    const auto& srcV = list.Vertices();
    const auto& srcI = list.Indices();
    for (const auto& batch : batches) {
        firstIndex.push_back(uint32_t(idx.size()));
        for (const auto* item : batch.items) {
            // Source indices count from the item's own first vertex. An item placed after 4
            // vertices has its 0, 1, 2 turned into 4, 5, 6.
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
    // The element buffer binding belongs to the vertex array, so the array is bound before the
    // index upload.
    glBindVertexArray(g.quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.quadVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(QuadVertex)), verts.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.quadIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(uint32_t)), idx.data(), GL_STREAM_DRAW);
    const Texture* white = Texture::White().get();
    // Tracks the bound program so that glUseProgram runs only on a change; quadProgram was the
    // last one bound above.
    GLuint program = g.quadProgram;
    bool scissor = false;
    for (size_t b = 0; b < batches.size(); ++b) {
        const auto& clip = batches[b].clip;
        if (clip) {
            // Rounds outwards so that partly covered pixels are kept: x = 10.4 with width 5.2
            // becomes 10 to 16.
            int x0 = int(std::floor(clip->x)), y0 = int(std::floor(clip->y));
            int x1 = int(std::ceil(clip->x + clip->width)), y1 = int(std::ceil(clip->y + clip->height));
            if (!scissor) glEnable(GL_SCISSOR_TEST);
            // glScissor rejects negative sizes, so an inverted clip becomes an empty one and draws
            // nothing.
            glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
            scissor = true;
        } else if (scissor) {
            glDisable(GL_SCISSOR_TEST);
            scissor = false;
        }
        // A batch without a texture counts as white, and white batches use the plain program with
        // no texture bind.
        const Texture* tex = batches[b].texture ? batches[b].texture : white;
        GLuint wanted = tex == white ? g.plainProgram : g.quadProgram;
        if (wanted != program) glUseProgram(program = wanted);
        if (tex != white) BindTexture(GL_TEXTURE0, tex);
        glDrawElements(GL_TRIANGLES, GLsizei(firstIndex[b + 1] - firstIndex[b]), GL_UNSIGNED_INT,
                       (void*)(size_t(firstIndex[b]) * sizeof(uint32_t)));
        ++g.stats.uiDrawCalls;
    }
    // The last batch may have left its clip on, which would cut off later clears and draws.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace engine::render::gpu
