/*
 * Turns a pointer position into hits on 2D colliders by meeting the camera ray with each
 * collider's own z plane. The base class supplies the ray and its length, 2D physics queries
 * gather candidates, and a point test at the crossing decides. Survivors are sorted, trimmed and
 * appended to the caller's list. The type registration at the end also covers the base class and
 * the mesh source.
 */
#include "engine/physics_ui/Physics2DRaycaster.h"
#include "engine/physics_ui/PhysicsUiTypes.h"

#include "engine/core/GameObject.h"
#include "engine/meta/Reflect.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/PointerEventData.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void Physics2DRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    Ray ray;
    float distance = 0;
    if (!ComputeRay(eventData.Position, ray, distance)) return;
    uint32_t mask = EventCamera()->CullingMask() & uint32_t(_eventMask);

    // Candidates: what the ray's shadow on the x-y plane crosses, and what holds its two ends.
    Vector3 end = ray.GetPoint(distance);
    Vector2 from(ray.origin), to(end);
    std::vector<Collider2D*> candidates = Physics2D::OverlapPointAll(from, mask);
    for (Collider2D* c : Physics2D::OverlapPointAll(to, mask)) candidates.push_back(c);
    // A ray running straight along z has a single point as its shadow, which gives no direction to
    // cast in; the two point queries cover that case.
    if (glm::distance(from, to) > 1e-6f)
        for (const RaycastHit2D& h : Physics2D::RaycastAll(from, to - from, glm::distance(from, to), mask))
            candidates.push_back(h.collider);
    // The same collider can come from both end points and the cast. Sorting by address puts
    // duplicates side by side so that unique can drop them; the order has no other meaning.
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

    struct Hit {
        Collider2D* collider;
        float distance;
        Vector3 point;
        int order;
    };
    std::vector<Hit> hits;
    for (Collider2D* c : candidates) {
        float z = c->transform()->Position().z;
        float t;
        // Solves origin.z + t * direction.z = z: origin z -10, direction z 1 and collider z 0 give
        // t = 10. A ray parallel to the planes meets only a collider whose plane it lies in, at t
        // = 0.
        if (std::fabs(ray.direction.z) > 1e-6f)
            t = (z - ray.origin.z) / ray.direction.z;
        else if (std::fabs(ray.origin.z - z) < 1e-4f)
            t = 0.0f;
        else
            continue;
        if (t < 0 || t > distance) continue;
        Vector3 p = ray.GetPoint(t);
        // Crossing the shadow is not enough: the collider must contain the very point where the
        // ray meets its plane.
        if (!c->OverlapPoint(Vector2(p))) continue;
        auto* sprite = c->GetComponent<SpriteRenderer>();
        hits.push_back({c, t, p, sprite ? sprite->SortingOrder() : 0});
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        // Sorting order breaks ties only between exactly equal distances, the higher order first.
        return a.distance != b.distance ? a.distance < b.distance : a.order > b.order;
    });
    // Trimming follows the sort, so the nearest hits are the ones kept.
    if (_maxRayIntersections > 0 && hits.size() > size_t(_maxRayIntersections))
        hits.resize(size_t(_maxRayIntersections));
    for (const Hit& h : hits) {
        RaycastResult r;
        r.gameObject = h.collider->gameObject();
        r.module = this;
        r.distance = h.distance;
        r.index = float(results.size());
        r.sortingOrder = h.order;
        r.worldPosition = h.point;
        r.worldNormal = -ray.direction;
        r.screenPosition = eventData.Position;
        results.push_back(r);
    }
}

void Physics2DRaycaster::RegisterType() {
    meta::Class<Physics2DRaycaster>("Physics2DRaycaster").Base<PhysicsRaycaster>();
}

void RegisterPhysicsRaycasterTypes() {
    PhysicsRaycaster::RegisterType();
    Physics2DRaycaster::RegisterType();
    InstallMeshColliderSource();
}

}  // namespace engine::ui
