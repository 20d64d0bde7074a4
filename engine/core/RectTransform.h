#pragma once
// Transform of a user-interface element: anchors into the parent's rectangle, a pivot,
// an anchored position and a size delta. Rectangles are in canvas units, y up.
#include "engine/core/Transform.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  ///< x, y = lower-left corner
    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 Size() const { return {width, height}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

class RectTransform final : public Transform {
public:
    RectTransform() { _isRect = true; }
    const char* TypeName() const override { return "RectTransform"; }

    const Vector2& AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 v);
    const Vector2& AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 v);
    const Vector2& Pivot() const { return _pivot; }
    void SetPivot(Vector2 v);
    const Vector2& AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vector2 v);
    const Vector2& SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 v);
    /// Sets the size along one axis (0 = x, 1 = y) without moving the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    /// Rectangle in the parent's local space (relative to the parent's pivot), as laid out now.
    Rect LocalRect() const;
    /// Rectangle in this element's own space (origin at its pivot).
    Rect RectInSelf() const;
    /// The element's corners in world space: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vector3 out[4]) const;

    /// Size of the parent rectangle (a root element's is set by its canvas).
    Vector2 ParentSize() const;
    /// For root elements: the rectangle size the canvas gives them.
    void SetRootSize(Vector2 size);

protected:
    void OnParentChanged() override { Relayout(); }

private:
    /// Recomputes the local position from the anchors and lays out child elements.
    void Relayout();
    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition{0.0f};
    Vector2 _sizeDelta{100.0f, 100.0f};
    Vector2 _rootSize{0.0f};
};

}  // namespace engine
