/*
 * Finds which graphics of one canvas lie under a pointer and appends them to a result list,
 * front-most first. A world-space canvas turns the pointer into a camera ray and intersects each
 * element's plane; other modes test the screen point directly. Both paths walk the entries from
 * CollectEntries, whose position in the list becomes the hit's depth. The overload taking a
 * position wraps the main one and then orders the hits with RaycastComparer.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

#include <algorithm>

namespace engine::ui {

Canvas* GraphicRaycaster::GetCanvas() const { return GetComponent<Canvas>(); }

Camera* GraphicRaycaster::EventCamera() const {
    Canvas* c = GetCanvas();
    // Null tells callers that no camera is involved; a world-space canvas without its own camera
    // falls back to the main one.
    if (!c || c->GetRenderMode() != RenderMode::WorldSpace) return nullptr;
    return c->WorldCamera() ? c->WorldCamera() : Camera::main();
}

int GraphicRaycaster::SortOrderPriority() const {
    Canvas* c = GetCanvas();
    if (!c || c->GetRenderMode() == RenderMode::WorldSpace) return kScenePriority;
    return kOverlayPriority + c->SortOrder();
}

namespace {
// Intersects a world ray with the element's plane; local point in its own space.
bool RayToLocal(const RectTransform* rt, const Vector3& origin, const Vector3& dir, Vector2& local, float& t) {
    Matrix4 inv = rt->WorldToLocalMatrix();
    Vector4 o = inv * Vector4(origin, 1.0f);
    Vector4 d = inv * Vector4(dir, 0.0f);
    if (std::fabs(d.z) < 1e-8f) return false;
    float s = -o.z / d.z;
    // A negative s means the plane is behind the ray's origin.
    if (s < 0) return false;
    local = {o.x + d.x * s, o.y + d.y * s};
    t = s;  // dir is unit length in world space, so s is the world distance
    return true;
}
}  // namespace

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    Canvas* canvas = GetCanvas();
    if (!canvas || !canvas->IsActiveAndEnabled()) return;
    const Vector2 p = eventData.Position;
    Camera* cam = EventCamera();
    bool world = canvas->GetRenderMode() == RenderMode::WorldSpace;
    if (world && !cam) return;
    Ray ray;
    if (world) {
        Rect px = cam->PixelRect();
        if (!px.Contains(p)) return;
        ray = cam->ScreenPointToRay(p);
    }
    const auto& entries = canvas->CollectEntries();
    // The list may already hold hits from earlier calls, so sorting and numbering below start here
    // and leave those untouched.
    size_t first = results.size();
    for (size_t i = 0; i < entries.size(); ++i) {
        const Canvas::Entry& e = entries[i];
        Graphic* g = e.graphic;
        if (!g->RaycastTarget() || !e.blocksRaycasts) continue;
        float distance = 0.0f;
        Vector3 worldPos(p, 0.0f);
        if (world) {
            RectTransform* rt = g->rectTransform();
            Vector2 local;
            if (!rt || !RayToLocal(rt, ray.origin, ray.direction, local, distance)) continue;
            if (!rt->RectInSelf().Contains(local)) continue;
            worldPos = ray.GetPoint(distance);
            if (e.clipped) {
                // The clip rectangle is compared in screen pixels, so the world hit is projected
                // back before the test.
                Vector3 s = cam->WorldToScreenPoint(worldPos);
                if (!e.clip.Contains({s.x, s.y})) continue;
            }
        } else {
            if (e.clipped && !e.clip.Contains(p)) continue;
            if (!g->IsRaycastLocationValid(p)) continue;
        }
        RaycastResult r;
        r.gameObject = g->gameObject();
        r.module = this;
        r.distance = distance;
        r.depth = int(i);
        r.sortingOrder = canvas->SortOrder();
        r.worldPosition = worldPos;
        r.worldNormal = -g->transform()->Forward();
        r.screenPosition = p;
        results.push_back(r);
    }
    // Front-most (drawn last) first, and number them in that order.
    std::sort(results.begin() + long(first), results.end(),
              [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
    // Numbering restarts at 0 for this call: new hits with depths 1, 4 and 6 end up as 6, 4, 1
    // with indices 0, 1, 2.
    for (size_t i = first; i < results.size(); ++i) results[i].index = float(i - first);
}

std::vector<RaycastResult> GraphicRaycaster::Raycast(Vector2 screenPosition) {
    PointerEventData data;
    data.Position = screenPosition;
    std::vector<RaycastResult> out;
    Raycast(data, out);
    // Stable, so hits that the comparer ranks equal keep the front-to-back order made above.
    std::stable_sort(out.begin(), out.end(), RaycastComparer);
    return out;
}

}  // namespace engine::ui
