#pragma once
// A knob turned by circling the finger; each state has an angle window.
#include "game/puzzles/controls/PuzzleControl.h"

namespace Puzzles::Controls {

class Knob : public PuzzleControl, public Common::IDraggHandler {
public:
    const char* TypeName() const override { return "Knob"; }
    static void RegisterType();

    InteractType GetInteractType() const override { return InteractType::Drag; }
    void DragStart(IInteract& intrc) override;
    void DragMove(IInteract& intrc) override;
    void DragEnd(IInteract& intrc) override;

    void SnapAngle();
    void SetAngleByState();
    void ResetRotation();
    float Angle() const { return _angle; }
    /// The state an angle selects (the piece's current one when no window holds it).
    int StateForAngle(float angle) const;
    /// The window centres (one per state), their width, and whether angles between windows
    /// select state 0: what a layout check needs to know which numbers a turn passes.
    const std::vector<int>& StateAngles() const { return _stateAngles; }
    float StateAngleRange() const { return _stateAngleRange; }
    bool HasIntermediateState() const { return _hasIntermediateState; }
    /// A wheel apart from what it turns: the finger turns around the knob's own centre, and
    /// the knob turns with its lever.
    bool TurnsWithLever() const { return _turnsWithLever; }

protected:
    void Awake() override;

private:
    void StateCheck();
    engine::Vector2 Centre(IInteract& intrc) const;
    /// The lever (and a wheel that turns with it) to this local rotation.
    void Turn(const engine::Quaternion& rotation);

    int _startLeverAngle = -1;
    std::vector<int> _stateAngles{45, 90, 135};
    float _stateAngleRange = 10.0f;
    engine::Vector3 _rotationAxis{0.0f, 1.0f, 0.0f};
    bool _hasIntermediateState = false;
    bool _2d = false;
    bool _turnsWithLever = false;
    float _angleDragRatio = 1.0f;
    bool _setAngleOnInit = false;
    bool _snap = false;
    // Serves both as the snap step and as the smallest change in one move that ticks.
    float _tickAngle = 1.0f;
    std::shared_ptr<engine::AudioClip> _tickSound;
    bool _tickVibration = false;
    float _tickTimeLimit = 0.0f;
    float _rotationSpeed = 1.0f;
    bool _lerpRotation = false;
    float _angle = 0.0f, _prevAngle = 0.0f, _startAngle = 0.0f;
    engine::Vector2 _startVector{0.0f}, _centerOnScreen{0.0f};
    // Far in the past, so the first tick is not held back by the time limit.
    float _lastTickTime = -1e9f;
};

}  // namespace Puzzles::Controls
