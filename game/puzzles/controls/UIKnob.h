/*
 * Declares a drag control that keeps its own angle and maps numbered rotation steps to states of
 * the piece; the start values it stores are valid only while _dragg is set.
 */
#pragma once
// The canvas knob: states by rotation steps.
#include "game/puzzles/controls/PuzzleControl.h"

namespace Puzzles::Controls {

class UIKnob : public PuzzleControl, public Common::IDraggHandler {
public:
    const char* TypeName() const override { return "UIKnob"; }
    static void RegisterType();

    InteractType GetInteractType() const override { return InteractType::Drag; }
    void DragStart(IInteract& intrc) override;
    void DragMove(IInteract& intrc) override;
    void DragEnd(IInteract& intrc) override { _dragg = false; }
    void SnapAngle();
    void SetAngleByState();
    float Angle() const { return _angle; }

protected:
    void Awake() override;

private:
    void StateCheck();
    void ApplyRotation();
    engine::Vector3 WorldAxis() const;

    // The index is the state and the value is its step number, so the defaults put state 0 at step
    // 5, which begins at 50 degrees when _rotationStep is 10.
    std::vector<int> _stateSteps{5, 10};
    // Used only for snapping; it is independent of _rotationStep, which decides the state.
    float _rotationTick = 1.0f;
    float _rotationStep = 10.0f;
    engine::Vector3 _rotationAxis{0.0f, 1.0f, 0.0f};
    bool _snap = false;
    float _angleDragRatio = 1.0f;
    bool _setAngleOnInit = false;
    float _rotationSpeed = 1.0f;
    bool _lerpRotation = false;
    int _step = 0;
    float _angle = 0.0f, _startAngle = 0.0f;
    engine::Vector2 _startVector{0.0f};
    bool _dragg = false;
};

}  // namespace Puzzles::Controls
