/*
 * Lets a drag on a canvas element drive a control through the IInteract view of the pointer, its
 * position and camera. The engine's pointer events start and stop the drag, Update refreshes the
 * position in between, and the handler reads the current values from this object during each call.
 */
#pragma once
// The canvas adapter for drags.
#include "game/puzzles/controls/PuzzleControl.h"

namespace Puzzles::Controls {

class UIDragHandler : public engine::Component,
                      public IInteract,
                      public engine::ui::IPointerDownHandler,
                      public engine::ui::IPointerUpHandler {
public:
    const char* TypeName() const override { return "UIDragHandler"; }
    static void RegisterType();

    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;

    engine::Vector2 PointerPos() const override { return _pointerPos; }
    engine::Camera* Camera() const override { return _pointerCamera.Get(); }
    int PointerId() const { return _pointerId; }
    engine::Vector2 PointerStartPos() const { return _pointerStartPos; }
    engine::Vector2 PointerOffset() const { return _pointerOffset; }
    bool Dragging() const { return _drag; }
    /// Where that touch is now; false when it is gone.
    static bool GetPointerPos(int pointerId, engine::Vector2& out);

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void Finish(engine::Vector2 at);

    bool _multitouch = false;
    bool _drag = false;
    engine::Ref<Common::IDraggHandler> _handler;
    int _pointerId = -1;
    // Start position and offset are fixed at the press. The offset runs from this object to the
    // pointer: pointer (120, 80) on an object at (100, 50) gives (20, 30).
    engine::Vector2 _pointerPos{0.0f}, _pointerStartPos{0.0f}, _pointerOffset{0.0f};
    engine::Ref<engine::Camera> _pointerCamera;
};

}  // namespace Puzzles::Controls
