#pragma once
// Clips the graphics below it to its rectangle, for drawing and for pointer hits (scroll
// views put one on their viewport).
#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class RectMask2D : public Component {
public:
    const char* TypeName() const override { return "RectMask2D"; }

    /// The mask's rectangle in screen pixels (axis-aligned bounds of its corners).
    Rect ScreenRect() const;

    /// Intersection of the masks above `go` (itself excluded); false when none clips it.
    static bool ClipRectFor(const GameObject* go, Rect& clip);
};

/// Axis-aligned bounds of a rectangle's world corners (screen pixels for screen-space canvases).
Rect WorldBounds(const RectTransform* rt);
/// Intersection of two rectangles (zero size when they do not overlap).
Rect Intersect(const Rect& a, const Rect& b);

}  // namespace engine::ui
