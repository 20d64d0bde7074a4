#pragma once
// What a pointer handler is told: where the pointer is, what it pressed, what is under it.
// Positions are screen pixels, origin bottom left, y up.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/RaycastResult.h"

namespace engine {
class Camera;
}

namespace engine::ui {

enum class PointerButton { Left, Right, Middle };

struct PointerEventData {
    int PointerId = 0;               ///< touch finger id (the mouse is finger 0)
    PointerButton Button = PointerButton::Left;
    Vector2 Position{0.0f};          ///< this frame's position
    Vector2 Delta{0.0f};             ///< movement since last frame
    Vector2 PressPosition{0.0f};     ///< where the current press began
    float ScrollDelta = 0.0f;        ///< wheel steps this frame
    double ClickTime = 0.0;          ///< unscaled time of the last click
    int ClickCount = 0;

    bool EligibleForClick = false;   ///< pressed and not yet turned into a drag
    bool Dragging = false;
    bool UseDragThreshold = true;    ///< a handler may clear it in OnInitializePotentialDrag

    Ref<GameObject> PointerEnter;    ///< front-most object the pointer is over (hover target)
    Ref<GameObject> PointerPress;    ///< object that handled the press (pointer-down handler)
    Ref<GameObject> RawPointerPress; ///< object hit at the press, handler or not
    Ref<GameObject> PointerDrag;     ///< object receiving drag events
    Ref<GameObject> PointerClick;    ///< object that will receive the click
    std::vector<Ref<GameObject>> Hovered;  ///< objects under the pointer, front-most first

    RaycastResult PointerCurrentRaycast;  ///< front-most hit this frame
    RaycastResult PointerPressRaycast;    ///< front-most hit at the press
    /// Camera of the ray caster that found the hover / press target (empty for screen-space
    /// canvases, whose positions already are screen positions).
    Ref<Camera> EnterEventCamera;
    Ref<Camera> PressEventCamera;

    /// Set by a handler to stop further default processing (ScrollRect uses it rarely).
    bool Used = false;

    bool IsPointerMoving() const { return Delta.x != 0.0f || Delta.y != 0.0f; }
};

}  // namespace engine::ui
