#pragma once
// The ray caster of a canvas: hits its graphics that are raycast targets, front-most (drawn
// last) first, honouring canvas groups that let pointers through and masks that clip.
// Put it on the canvas's object.
#include "engine/ui/Raycaster.h"

namespace engine::ui {

class Canvas;

class GraphicRaycaster : public BaseRaycaster {
public:
    const char* TypeName() const override { return "GraphicRaycaster"; }

    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
    /// Convenience: hits at a screen position, front-most first.
    std::vector<RaycastResult> Raycast(Vector2 screenPosition);

    Camera* EventCamera() const override;
    int SortOrderPriority() const override;

    Canvas* GetCanvas() const;
};

}  // namespace engine::ui
