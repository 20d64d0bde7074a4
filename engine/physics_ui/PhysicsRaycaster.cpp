/*
 * Casts the pointer's ray into the 3D world and appends a result for each hit to the caller's
 * list. ComputeRay picks the camera, rejects positions outside its viewport and gives the ray's
 * length; the derived 2D ray caster uses the same method, mask and hit limit.
 */
#include "engine/physics_ui/PhysicsRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/meta/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerEventData.h"

#include <algorithm>

namespace engine::ui {

Camera* PhysicsRaycaster::EventCamera() const {
    if (auto* cam = GetComponent<Camera>()) return cam;
    return Camera::main();
}

bool PhysicsRaycaster::ComputeRay(const Vector2& screen, Ray& ray, float& distance) const {
    Camera* cam = EventCamera();
    if (!cam) return false;
    Rect px = cam->PixelRect();
    if (screen.x < px.x || screen.y < px.y || screen.x > px.x + px.width || screen.y > px.y + px.height)
        return false;
    ray = cam->ScreenPointToRay(screen);
    // The near-to-far range measured along this ray rather than along the view axis.
    Vector3 forward = cam->transform()->Forward();
    // The cosine of the angle between ray and view axis. With a near-to-far depth of 100, a ray 60
    // degrees off the axis has 0.5 here and gets length 200.
    float along = glm::dot(ray.direction, forward);
    float depth = cam->FarClipPlane() - cam->NearClipPlane();
    // The threshold keeps a ray at right angles to the axis from dividing by zero.
    distance = along > 1e-6f ? depth / along : depth;
    return true;
}

void PhysicsRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    Ray ray;
    float distance = 0;
    if (!ComputeRay(eventData.Position, ray, distance)) return;
    // ComputeRay returned true, so EventCamera has a camera here. The default mask of -1 converts
    // to all bits set, leaving the camera's culling mask to decide.
    uint32_t mask = EventCamera()->CullingMask() & uint32_t(_eventMask);
    std::vector<RaycastHit> hits = Physics::RaycastAll(ray, distance, mask);
    if (_maxRayIntersections > 0 && hits.size() > size_t(_maxRayIntersections))
        hits.resize(size_t(_maxRayIntersections));
    for (size_t i = 0; i < hits.size(); ++i) {
        RaycastResult r;
        r.gameObject = hits[i].collider->gameObject();
        r.module = this;
        r.distance = hits[i].distance;
        r.index = float(results.size());
        r.worldPosition = hits[i].point;
        r.worldNormal = hits[i].normal;
        r.screenPosition = eventData.Position;
        results.push_back(r);
    }
}

void PhysicsRaycaster::RegisterType() {
    meta::Class<PhysicsRaycaster>("PhysicsRaycaster")
        .Base<Component>()
        .Field("eventMask", &PhysicsRaycaster::_eventMask)
        .Field("maxRayIntersections", &PhysicsRaycaster::_maxRayIntersections);
}

}  // namespace engine::ui
