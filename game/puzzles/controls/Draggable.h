/*
 * Subclasses shape the drag through two hooks: CanDrag gates both moving and ending, and
 * HandleDragEnd receives the pointer ray after the last move.
 */
#pragma once
// Drags the lever on a plane under the finger.
#include "game/puzzles/controls/PuzzleControl.h"

namespace Puzzles::Controls {

class Draggable : public PuzzleControl, public Common::IDraggHandler {
public:
    const char* TypeName() const override { return "Draggable"; }
    static void RegisterType();

    InteractType GetInteractType() const override { return InteractType::Drag; }
    void DragStart(IInteract& intrc) override;
    void DragMove(IInteract& intrc) override;
    void DragEnd(IInteract& intrc) override;
    // If this turns false during a drag, the lever stays put and HandleDragEnd is not called.
    virtual bool CanDrag() const;
    virtual void HandleDragEnd(engine::Ray ray) { (void)ray; }

protected:
    void Awake() override;
    engine::Ray PointerRay(IInteract& intrc) const;

    bool _draggable = true;
    // Gives a point and, by its forward axis, the normal; Awake falls back to the control's own
    // transform.
    engine::Ref<engine::Transform> _plane;
};

}  // namespace Puzzles::Controls
