#pragma once
// A scroll view: dragging moves its content inside the viewport (itself by default), with
// inertia after release and an elastic pull back when dragged past the ends. The viewport
// should carry a RectMask2D so the content is clipped to it. Positions are normalised: 0 is
// the left/bottom end, 1 the right/top end.
#include "engine/core/Ref.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/EventHandlers.h"
#include "engine/event/SceneEvent.h"

namespace engine::ui {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    friend void RegisterTypes();
    const char* TypeName() const override { return "ScrollRect"; }

    RectTransform* Content() const { return _content.Get(); }
    void SetContent(RectTransform* rt) { _content.Reset(rt); }
    /// The clipping rectangle (this element when unset); content should be its child.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* rt) { _viewport.Reset(rt); }

    bool Horizontal() const { return _horizontal; }
    void SetHorizontal(bool v) { _horizontal = v; }
    bool Vertical() const { return _vertical; }
    void SetVertical(bool v) { _vertical = v; }
    MovementType GetMovementType() const { return _movementType; }
    void SetMovementType(MovementType t) { _movementType = t; }
    /// Seconds-ish of the elastic pull back.
    float Elasticity() const { return _elasticity; }
    void SetElasticity(float v) { _elasticity = v; }
    bool Inertia() const { return _inertia; }
    void SetInertia(bool v) { _inertia = v; }
    /// Fraction of the velocity left after one second.
    float DecelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float v) { _decelerationRate = v; }
    /// Canvas units per wheel step.
    float ScrollSensitivity() const { return _scrollSensitivity; }
    void SetScrollSensitivity(float v) { _scrollSensitivity = v; }

    Vector2 Velocity() const { return _velocity; }
    void SetVelocity(Vector2 v) { _velocity = v; }
    void StopMovement() { _velocity = Vector2(0.0f); }
    bool IsDragging() const { return _dragging; }

    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 v);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPositionAxis(v, 0); }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPositionAxis(v, 1); }

    /// Raised with the normalised position whenever the content moves.
    SceneEvent<Vector2> OnValueChanged;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    void SetNormalizedPositionAxis(float v, int axis);
    Rect ViewBounds() const;
    Rect ContentBounds() const;
    /// How far the content must move (in viewport space) to be back inside, after moving by delta.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentPosition(Vector2 pos);

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    MovementType _movementType = MovementType::Elastic;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    float _scrollSensitivity = 20.0f;

    Vector2 _velocity{0.0f};
    bool _dragging = false;
    Vector2 _pointerStartLocal{0.0f};
    Vector2 _contentStartPosition{0.0f};
    Vector2 _prevPosition{0.0f};
    bool _hasPrev = false;
    Vector2 _lastNormalized{-1.0f};
};

}  // namespace engine::ui
