/*
 * Moves a content rectangle behind a viewport in response to drags, wheel steps and code that sets
 * a normalised position. Content bounds are measured in the viewport's own space, and the offset
 * needed to bring them back inside drives clamping, rubber resistance and spring-back alike. Drag
 * handlers place the content directly, while LateUpdate samples its speed during the drag and uses
 * that speed for inertia afterwards. Drag, wheel and inertia moves pass through
 * SetContentPosition, which honours the axis switches and raises OnValueChanged.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"

#include <cmath>

namespace engine::ui {

namespace {
// Resistance when dragged past an end: the further out, the less the content follows.
float RubberDelta(float overStretching, float viewSize) {
    // Avoids dividing by zero. Otherwise, 100 units of overstretch in a 200 unit view gives (1 -
    // 1/1.275) * 200, about 43.
    if (viewSize <= 0) return overStretching;
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// Critically damped spring towards target (the classic game-engine smooth damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float result = target + (change + temp) * exp;
    // True once the step has reached or crossed the target; snapping there with zero velocity
    // prevents oscillation around the edge.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = 0.0f;
    }
    return result;
}
}  // namespace

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = _viewport.Get()) return v;
    // Null when this object's transform is not a RectTransform; ViewBounds then returns an empty
    // rectangle.
    return dynamic_cast<RectTransform*>(transform());
}

Rect ScrollRect::ViewBounds() const {
    RectTransform* v = Viewport();
    return v ? v->RectInSelf() : Rect{};
}

Rect ScrollRect::ContentBounds() const {
    RectTransform* c = _content.Get();
    RectTransform* v = Viewport();
    if (!c || !v) return {};
    // The content's rectangle in the viewport's own space.
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    Vector3 a = v->InverseTransformPoint(corners[0]);
    Vector3 b = v->InverseTransformPoint(corners[2]);
    // Min and fabs keep the size non-negative whichever of the two corners comes out lower, as
    // with mirrored content.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// With a view spanning y 0..100 and content at -190..110, a delta of -30 puts the top at 80, so
// the offset is +20. An axis that is switched off gets 0.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset(0.0f);
    if (_movementType == MovementType::Unrestricted) return offset;
    Rect view = ViewBounds(), content = ContentBounds();
    Vector2 cMin = content.Min() + delta, cMax = content.Max() + delta;
    if (_horizontal) {
        // Content narrower than the view stays at the left.
        if (cMin.x > view.x) offset.x = view.x - cMin.x;
        else if (cMax.x < view.x + view.width) offset.x = view.x + view.width - cMax.x;
    }
    if (_vertical) {
        // Content shorter than the view stays at the top.
        if (cMax.y < view.y + view.height) offset.y = view.y + view.height - cMax.y;
        else if (cMin.y > view.y) offset.y = view.y - cMin.y;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 pos) {
    RectTransform* c = _content.Get();
    if (!c) return;
    Vector2 cur = c->AnchoredPosition();
    if (!_horizontal) pos.x = cur.x;
    if (!_vertical) pos.y = cur.y;
    if (pos != cur) c->SetAnchoredPosition(pos);
    Vector2 n = NormalizedPosition();
    // Compares normalised values rather than positions, so a size change since the last call also
    // raises the event. The new value is stored before Invoke, so a listener that scrolls again
    // compares against it.
    if (n != _lastNormalized) {
        _lastNormalized = n;
        OnValueChanged.Invoke(n);
    }
}

Vector2 ScrollRect::NormalizedPosition() const {
    Rect view = ViewBounds(), content = ContentBounds();
    Vector2 out(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = content.Size()[axis] - view.Size()[axis];
        float v = view.Min()[axis], c = content.Min()[axis];
        // Content that fits has no range to divide by: it reports 1 when it sits above the view's
        // lower edge, as short content held at the top does, else 0.
        if (hidden <= 0.0f) out[axis] = (c > v + 0.001f) ? 1.0f : 0.0f;
        else out[axis] = (v - c) / hidden;
    }
    return out;
}

void ScrollRect::SetNormalizedPositionAxis(float value, int axis) {
    RectTransform* c = _content.Get();
    if (!c) return;
    Rect view = ViewBounds(), content = ContentBounds();
    // Content that fits in the view has nothing hidden to scroll to: it stays where it is
    // (moving it would only let the elastic edge pull it back, after any reading of its place).
    float hidden = content.Size()[axis] - view.Size()[axis];
    if (hidden <= 0.0f) return;
    // Inverse of NormalizedPosition: view minimum 0, 200 hidden and value 0.25 put the content's
    // minimum at -50. The value is not clamped to 0..1.
    float target = view.Min()[axis] - value * hidden;
    float move = target - content.Min()[axis];
    if (std::fabs(move) < 0.001f) return;
    Vector2 pos = c->AnchoredPosition();
    pos[axis] += move;
    c->SetAnchoredPosition(pos);
    // Otherwise leftover inertia would carry the content away from the requested place.
    _velocity[axis] = 0.0f;
    Vector2 n = NormalizedPosition();
    _lastNormalized = n;
    OnValueChanged.Invoke(n);
}

void ScrollRect::SetNormalizedPosition(Vector2 v) {
    // Axes are applied in turn, so a change on both raises OnValueChanged twice, first with the
    // old y.
    SetNormalizedPositionAxis(v.x, 0);
    SetNormalizedPositionAxis(v.y, 1);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.Button != PointerButton::Left) return;
    _velocity = Vector2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.Button != PointerButton::Left || !IsActiveAndEnabled() || !_content) return;
    // On failure _dragging stays false, so later OnDrag calls are ignored instead of using a stale
    // start point.
    if (!ScreenPointToLocal(Viewport(), e.Position, _pointerStartLocal)) return;
    _contentStartPosition = _content->AnchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!_dragging || e.Button != PointerButton::Left || !_content) return;
    Vector2 local;
    if (!ScreenPointToLocal(Viewport(), e.Position, local)) return;
    // Measured from the drag's start, not the previous event, so rounding and edge corrections do
    // not accumulate.
    Vector2 pos = _contentStartPosition + (local - _pointerStartLocal);
    Vector2 offset = CalculateOffset(pos - _content->AnchoredPosition());
    // Puts the content exactly on the edge; Elastic then lets it back out by the damped part of
    // the overshoot.
    pos += offset;
    if (_movementType == MovementType::Elastic) {
        Rect view = ViewBounds();
        if (offset.x != 0) pos.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0) pos.y -= RubberDelta(offset.y, view.height);
    }
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.Button != PointerButton::Left) return;
    _dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !_content) return;
    Vector2 delta(0.0f, -e.ScrollDelta);  // wheel away from the user shows what is above
    if (!_vertical) delta = Vector2(-delta.y, 0.0f);
    Vector2 pos = _content->AnchoredPosition() + delta * _scrollSensitivity;
    // Elastic content may pass the edge here; LateUpdate springs it back.
    if (_movementType == MovementType::Clamped) pos += CalculateOffset(pos - _content->AnchoredPosition());
    SetContentPosition(pos);
}

void ScrollRect::OnDisable() {
    _dragging = false;
    _velocity = Vector2(0.0f);
    // Keeps the first frame after re-enabling from deriving a speed from an old position.
    _hasPrev = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = _content.Get();
    if (!c) return;
    // Unscaled time keeps scrolling alive while game time is paused.
    float dt = Time::unscaledDeltaTime();
    if (dt <= 0.0f) return;
    Vector2 offset = CalculateOffset(Vector2(0.0f));
    if (!_dragging && (offset != Vector2(0.0f) || _velocity != Vector2(0.0f))) {
        Vector2 pos = c->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (_movementType == MovementType::Elastic && offset[axis] != 0.0f) {
                float speed = _velocity[axis];
                float smooth = _elasticity;
                pos[axis] = SmoothDamp(pos[axis], pos[axis] + offset[axis], speed, smooth, dt);
                if (std::fabs(speed) < 1.0f) speed = 0.0f;
                _velocity[axis] = speed;
            } else if (_inertia) {
                // Raising to dt makes the decay independent of frame rate: at 0.135, a speed of
                // 1000 drops to 135 after one second.
                _velocity[axis] *= std::pow(_decelerationRate, dt);
                if (std::fabs(_velocity[axis]) < 1.0f) _velocity[axis] = 0.0f;
                pos[axis] += _velocity[axis] * dt;
            } else {
                _velocity[axis] = 0.0f;
            }
        }
        if (_movementType == MovementType::Clamped) pos += CalculateOffset(pos - c->AnchoredPosition());
        SetContentPosition(pos);
    }
    if (_dragging && _inertia && _hasPrev) {
        Vector2 v = (c->AnchoredPosition() - _prevPosition) / dt;
        // Blends over several frames so one jerky frame does not set the release speed; the weight
        // is about 0.17 at 60 fps and capped at 1.
        _velocity = glm::mix(_velocity, v, std::min(1.0f, dt * 10.0f));
    }
    _prevPosition = c->AnchoredPosition();
    _hasPrev = true;
}

}  // namespace engine::ui
