/*
 * Turns anchors, pivot, anchored position and size delta into a local position, and derives
 * rectangles on demand. The setters store their value and call Relayout, which writes the local
 * position and then recurses into rect children, whose layout depends on this one. Size is not
 * cached: RectInSelf and ParentSize call each other up the chain of rect parents until an element
 * without one supplies _rootSize.
 */
#include "engine/core/RectTransform.h"

#include "engine/core/GameObject.h"

namespace engine {

void RectTransform::SetAnchorMin(Vector2 v) {
    _anchorMin = v;
    Relayout();
}
void RectTransform::SetAnchorMax(Vector2 v) {
    _anchorMax = v;
    Relayout();
}
void RectTransform::SetPivot(Vector2 v) {
    _pivot = v;
    Relayout();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    _anchoredPosition = v;
    Relayout();
}
void RectTransform::SetSizeDelta(Vector2 v) {
    _sizeDelta = v;
    Relayout();
}
void RectTransform::SetRootSize(Vector2 size) {
    _rootSize = size;
    Relayout();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Vector2 parent = ParentSize();
    // Solves size = parent * anchor span + delta for the delta: in an 800 wide parent with anchors
    // 0 and 1, a size of 300 stores -500.
    _sizeDelta[axis] = size - parent[axis] * (_anchorMax[axis] - _anchorMin[axis]);
    Relayout();
}

Vector2 RectTransform::OffsetMin() const { return _anchoredPosition - _sizeDelta * _pivot; }
Vector2 RectTransform::OffsetMax() const { return _anchoredPosition + _sizeDelta * (Vector2(1.0f) - _pivot); }

void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - OffsetMin();
    _sizeDelta -= offset;
    // Shifts the position so the opposite corner stays put: with pivot 0.5, size 100 and position
    // 0, moving the minimum from -50 to -30 gives size 80 and position 10, so the maximum is still
    // 50.
    _anchoredPosition += offset * (Vector2(1.0f) - _pivot);
    Relayout();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - OffsetMax();
    _sizeDelta += offset;
    _anchoredPosition += offset * _pivot;
    Relayout();
}

namespace {
const RectTransform* RectParent(const Transform* t) {
    const Transform* p = t->Parent();
    return p && p->IsRect() ? static_cast<const RectTransform*>(p) : nullptr;
}
}  // namespace

Vector2 RectTransform::ParentSize() const {
    if (const RectTransform* parent = RectParent(this)) return parent->RectInSelf().Size();
    return _rootSize;
}

Rect RectTransform::RectInSelf() const {
    Vector2 parent = ParentSize();
    Vector2 size = parent * (_anchorMax - _anchorMin) + _sizeDelta;
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::LocalRect() const {
    Rect self = RectInSelf();
    Vector3 p = LocalPosition();
    return {p.x + self.x, p.y + self.y, self.width, self.height};
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    Rect r = RectInSelf();
    out[0] = TransformPoint({r.x, r.y, 0});
    out[1] = TransformPoint({r.x, r.y + r.height, 0});
    out[2] = TransformPoint({r.x + r.width, r.y + r.height, 0});
    out[3] = TransformPoint({r.x + r.width, r.y, 0});
}

void RectTransform::Relayout() {
    Vector2 parentSize = ParentSize();
    Vector2 parentPivot(0.5f);
    if (const RectTransform* parent = RectParent(this)) parentPivot = parent->Pivot();
    Vector2 parentMin = -parentPivot * parentSize;
    Vector2 anchorMinPos = parentMin + _anchorMin * parentSize;
    Vector2 anchorMaxPos = parentMin + _anchorMax * parentSize;
    // With a 200 wide parent of pivot 0.5, anchors 0 and 1, own pivot 0.25 and anchored position
    // 10, x is -100 + 200 * 0.25 + 10 = -40.
    Vector2 local = anchorMinPos + (anchorMaxPos - anchorMinPos) * _pivot + _anchoredPosition;
    SetLocalPosition(Vector3(local, LocalPosition().z));
    for (Transform* child : Children())
        if (child->IsRect()) static_cast<RectTransform*>(child)->Relayout();
}

}  // namespace engine
