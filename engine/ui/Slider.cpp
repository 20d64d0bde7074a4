/*
 * Keeps a value inside a range and mirrors it in the anchors of a fill and a handle rectangle. A
 * press or drag becomes a fraction along the track and passes through SetNormalizedValue and
 * SetValue into Set, where clamping, the change test, the redraw and the notification take place
 * in that order. Changes to the range or to rounding pass the current value through Set again.
 */
#include "engine/ui/Slider.h"

#include <cmath>

namespace engine::ui {

float Slider::Clamp(float v) const {
    // Ordering the bounds first lets a reversed range work: _min 10 and _max 0 still clamp to
    // 0..10.
    v = Mathf::Clamp(v, std::min(_min, _max), std::max(_min, _max));
    return _wholeNumbers ? Mathf::Round(v) : v;
}

void Slider::SetMinValue(float v) {
    _min = v;
    Set(_value, true);
    UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
    _max = v;
    Set(_value, true);
    // Set returns early when the value itself stays the same, yet the fraction may have moved: 5
    // is 0.5 of 0..10 but 0.25 of 0..20.
    UpdateVisuals();
}
void Slider::SetWholeNumbers(bool v) {
    _wholeNumbers = v;
    Set(_value, true);
    UpdateVisuals();
}
void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::NormalizedValue() const {
    if (_max == _min) return 0.0f;
    return Mathf::InverseLerp(_min, _max, _value);
}
void Slider::SetNormalizedValue(float v) { SetValue(Mathf::Lerp(_min, _max, v)); }

void Slider::SetDirection(SliderDirection d) {
    _direction = d;
    UpdateVisuals();
}
void Slider::SetFillRect(RectTransform* rt) {
    _fillRect.Reset(rt);
    UpdateVisuals();
}
void Slider::SetHandleRect(RectTransform* rt) {
    _handleRect.Reset(rt);
    UpdateVisuals();
}

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    // Compared after clamping, so dragging on past the end of the track does not notify again.
    if (v == _value) return;
    _value = v;
    UpdateVisuals();
    if (notify) OnValueChanged.Invoke(_value);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    int axis = (_direction == SliderDirection::LeftToRight || _direction == SliderDirection::RightToLeft) ? 0 : 1;
    bool reverse = _direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom;
    float n = NormalizedValue();
    if (RectTransform* fill = _fillRect.Get()) {
        Vector2 amin(0.0f), amax(1.0f);
        // Across the slider the fill spans its whole parent. Along it, n = 0.25 gives anchors 0 to
        // 0.25, or 0.75 to 1 when reversed.
        if (reverse) amin[axis] = 1.0f - n;
        else amax[axis] = n;
        fill->SetAnchorMin(amin);
        fill->SetAnchorMax(amax);
    }
    if (RectTransform* handle = _handleRect.Get()) {
        Vector2 amin(0.0f), amax(1.0f);
        // Both anchors meet in one point on the axis, so the value moves the handle without
        // stretching it.
        amin[axis] = amax[axis] = reverse ? 1.0f - n : n;
        handle->SetAnchorMin(amin);
        handle->SetAnchorMax(amax);
    }
}

void Slider::UpdateFromPointer(Vector2 screen) {
    // The track is the handle's (or the fill's) parent rectangle, else the slider itself.
    RectTransform* track = nullptr;
    if (RectTransform* h = _handleRect.Get()) track = dynamic_cast<RectTransform*>(h->Parent());
    if (!track)
        if (RectTransform* f = _fillRect.Get()) track = dynamic_cast<RectTransform*>(f->Parent());
    if (!track) track = dynamic_cast<RectTransform*>(transform());
    if (!track) return;
    Vector2 local;
    if (!ScreenPointToLocal(track, screen, local)) return;
    Rect r = track->RectInSelf();
    int axis = (_direction == SliderDirection::LeftToRight || _direction == SliderDirection::RightToLeft) ? 0 : 1;
    float size = axis == 0 ? r.width : r.height;
    if (size <= 0) return;
    // On a track 200 wide, a point 50 from the left gives 0.25, which right-to-left turns into
    // 0.75. Points beyond the ends count as the ends.
    float t = Mathf::Clamp01((local[axis] - r.Min()[axis]) / size);
    if (_direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    // The base handler's early return does not stop this method, so the button is tested again
    // here.
    if (e.Button != PointerButton::Left || !IsInteractable()) return;
    UpdateFromPointer(e.Position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (e.Button != PointerButton::Left || !IsInteractable()) return;
    UpdateFromPointer(e.Position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.UseDragThreshold = false; }

}  // namespace engine::ui
