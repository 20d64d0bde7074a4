#pragma once
// Pointer events for scene objects with 2D colliders. Each 2D collider lies in the x-y plane
// at its transform's z; the pointer ray is met with that plane. Hits on objects with a sprite
// carry its sorting order, so sprites drawn on top win.
#include "engine/physics_ui/PhysicsRaycaster.h"

namespace engine::ui {

class Physics2DRaycaster : public PhysicsRaycaster {
public:
    const char* TypeName() const override { return "Physics2DRaycaster"; }

    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;

    static void RegisterType();
};

}  // namespace engine::ui
