/*
 * Declares a Selectable that also accepts drags: the base supplies the interactable state and the
 * tint, while this class adds the range, the value and the rectangles that show it. Public setters
 * for the value lead to the private Set, and UpdateVisuals places the rectangles from
 * NormalizedValue.
 */
#pragma once
// A value between a minimum and a maximum, set by pressing or dragging along the slider; a
// fill rectangle grows with the value and a handle follows it.
#include "engine/ui/Selectable.h"
#include "engine/event/SceneEvent.h"

namespace engine::ui {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    friend void RegisterTypes();
    const char* TypeName() const override { return "Slider"; }

    float MinValue() const { return _min; }
    float MaxValue() const { return _max; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool v);
    float Value() const { return _value; }
    void SetValue(float v);
    // Updates the value and the visuals like SetValue, but leaves OnValueChanged silent.
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float v);

    SliderDirection Direction() const { return _direction; }
    void SetDirection(SliderDirection d);
    RectTransform* FillRect() const { return _fillRect.Get(); }
    void SetFillRect(RectTransform* rt);
    RectTransform* HandleRect() const { return _handleRect.Get(); }
    void SetHandleRect(RectTransform* rt);

    // Invoked after the visuals have moved, with the clamped value. Changing a bound or the
    // rounding fires it too if that shifts the value.
    SceneEvent<float> OnValueChanged;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

protected:
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void UpdateVisuals();
    void UpdateFromPointer(Vector2 screen);

    float _min = 0.0f, _max = 1.0f, _value = 0.0f;
    bool _wholeNumbers = false;
    SliderDirection _direction = SliderDirection::LeftToRight;
    // Either rectangle may be empty. The handle's parent, or failing that the fill's, serves as
    // the track for pointer positions.
    Ref<RectTransform> _fillRect;
    Ref<RectTransform> _handleRect;
};

}  // namespace engine::ui
