#pragma once
// Pointer events for scene objects with 3D colliders: put on a camera's object, it casts the
// pointer's ray through that camera and reports every collider hit, nearest first. A press and
// release on the same collider becomes a click through the event system.
#include "engine/render/Ray.h"
#include "engine/ui/Raycaster.h"

#include <cstdint>

namespace engine::ui {

class PhysicsRaycaster : public BaseRaycaster {
public:
    const char* TypeName() const override { return "PhysicsRaycaster"; }

    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
    /// The camera on this object, else the main camera.
    Camera* EventCamera() const override;

    /// Layers the rays see (also limited to what the camera draws).
    uint32_t EventMask() const { return _eventMask; }
    void SetEventMask(uint32_t mask) { _eventMask = mask; }
    /// Most hits reported per ray (0 = all).
    int MaxRayIntersections() const { return _maxRayIntersections; }
    void SetMaxRayIntersections(int n) { _maxRayIntersections = n; }

    static void RegisterType();

protected:
    /// The ray and its length through the camera's near-to-far range; false outside the viewport.
    bool ComputeRay(const Vector2& screen, Ray& ray, float& distance) const;

    int32_t _eventMask = -1;
    int _maxRayIntersections = 0;
};

}  // namespace engine::ui
