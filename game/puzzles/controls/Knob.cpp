/*
 * Turns a lever by the angle the pointer sweeps around a centre and translates that angle into the
 * state of the puzzle piece. DragStart records the centre, the pointer direction and the current
 * angle; DragMove measures from that record, so it relies on DragStart having run first. The path
 * of a move is sweep, optional snap, tick feedback, lever rotation, then StateCheck. State flows
 * the other way only through SetAngleByState, which does not follow later changes of the piece by
 * itself.
 */
#include "game/puzzles/controls/Knob.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/meta/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/PointerEventData.h"
#include "game/audio/SoundManager.h"
#include "game/audio/Vibration.h"
#include "game/level/TutorialManager.h"
#include "game/puzzles/common/Puzzle.h"

#include <algorithm>
#include <cmath>

namespace Puzzles::Controls {

void Knob::Awake() {
    FindItem();
    if (_setAngleOnInit) SetAngleByState();
}

// A state without an entry in _stateAngles leaves both the angle and the lever as they are.
// Storing _angle as well as turning the lever lets the next drag continue from this pose.
void Knob::SetAngleByState() {
    auto* item = Item();
    if (!item || item->State() < 0 || item->State() >= static_cast<int>(_stateAngles.size())) return;
    _angle = static_cast<float>(_stateAngles[static_cast<size_t>(item->State())]);
    Turn(detail::EulerOf(_rotationAxis, _angle));
}

void Knob::ResetRotation() {
    _angle = static_cast<float>(_startLeverAngle);
    Turn(detail::EulerOf(_rotationAxis, _angle));
}

// Floors to a multiple of _tickAngle rather than rounding: with a tick of 15, 44 becomes 30 and -1
// becomes -15.
void Knob::SnapAngle() {
    if (_tickAngle > 0.0f) _angle = _tickAngle * std::floor(_angle / _tickAngle);
}

void Knob::Turn(const engine::Quaternion& rotation) {
    Lever()->SetLocalRotation(rotation);
    if (_turnsWithLever && Lever() != transform()) transform()->SetLocalRotation(rotation);
}

// The result must be in the same space as PointerPos. In 2D mode, or when no camera is found, the
// world x and y are taken as they are; otherwise the point is projected to the screen.
engine::Vector2 Knob::Centre(IInteract& intrc) const {
    const engine::Vector3 p = _turnsWithLever ? transform()->Position() : Lever()->Position();
    if (_2d) return {p.x, p.y};
    auto* cam = intrc.Camera() ? intrc.Camera() : engine::Camera::main();
    if (!cam) return {p.x, p.y};
    const engine::Vector3 s = cam->WorldToScreenPoint(p);
    return {s.x, s.y};
}

void Knob::DragStart(IInteract& intrc) {
    if (!Item() || !Item()->Active()) return;
    _centerOnScreen = Centre(intrc);
    _startAngle = _angle;
    _startVector = intrc.PointerPos() - _centerOnScreen;
}

void Knob::DragMove(IInteract& intrc) {
    if (!Item() || !Item()->Active()) return;
    const float d = ClockwiseAngle(_startVector, intrc.PointerPos() - _centerOnScreen);
    const float previous = _angle;
    _prevAngle = _angle;
    // Computed from the start of the drag rather than added to the last move, so snapping does not
    // build up an error.
    _angle = _startAngle + d * _angleDragRatio;
    if (_snap) SnapAngle();
    // Compares the change within this one move: with a tick of 15 and no snapping, a move of 4
    // degrees gives no tick. The time limit holds back the sound only, not the soft vibration.
    if (std::fabs(_angle - previous) >= _tickAngle) {
        game::Vibration::TriggerSoft();
        const float now = static_cast<float>(engine::Time::time());
        if (_tickSound && now - _lastTickTime > _tickTimeLimit) {
            _lastTickTime = now;
            detail::PlayTick(_tickSound, _tickVibration);
        }
    }
    const engine::Quaternion target = detail::EulerOf(_rotationAxis, _angle);
    if (_lerpRotation) {
        // The clamp keeps a long frame from overshooting the target: speed 10 and a 0.02 s frame
        // give 0.2, a 0.5 s frame gives 1. Blending quaternions linearly shortens them, hence the
        // normalize.
        const float t = glm::clamp(engine::Time::deltaTime() * _rotationSpeed, 0.0f, 1.0f);
        Turn(glm::normalize(glm::lerp(Lever()->LocalRotation(), target, t)));
    } else {
        Turn(target);
    }
    StateCheck();
}

void Knob::DragEnd(IInteract& intrc) {
    if (Item() && Item()->Active()) DragMove(intrc);
}

// The first matching window wins where windows overlap. With a centre of 45 and a range of 10, an
// angle of 41 gives offset 356, whose short way round is 4, within the half range of 5; 51 is 6
// away and misses. A miss yields 0 with _hasIntermediateState, otherwise the current state.
int Knob::StateForAngle(float a) const {
    auto* item = Item();
    int candidate = _hasIntermediateState ? 0 : (item ? item->State() : 0);
    const float half = _stateAngleRange / 2.0f;
    a = detail::Wrap360(a);
    for (size_t i = 0; i < _stateAngles.size(); ++i) {
        // The window reaches half the range to either side and wraps across 0/360.
        const float offset = detail::Wrap360(a - static_cast<float>(_stateAngles[i]));
        if (std::min(offset, 360.0f - offset) <= half) return static_cast<int>(i);
    }
    return candidate;
}

void Knob::StateCheck() {
    auto* item = Item();
    if (!item) return;
    // A lerped lever lags behind the finger: read where it stands, about its own axis.
    const float a = _lerpRotation ? AngleAbout(Lever()->LocalRotation(), _rotationAxis) : _angle;
    const int next = StateForAngle(a);
    // SetState is called only on a real change, not on every move inside the same window.
    if (next != item->State()) item->SetState(next);
}

void Knob::RegisterType() {
    engine::meta::Class<Knob>("Knob")
        .Base<engine::Component>()
        .Field("_lever", &Knob::_lever)
        .Field("_startLeverAngle", &Knob::_startLeverAngle)
        .Field("_stateAngles", &Knob::_stateAngles)
        .Field("_stateAngleRange", &Knob::_stateAngleRange)
        .Field("_rotationAxis", &Knob::_rotationAxis)
        .Field("_hasIntermediateState", &Knob::_hasIntermediateState)
        .Field("_2d", &Knob::_2d)
        .Field("_turnsWithLever", &Knob::_turnsWithLever)
        .Field("_angleDragRatio", &Knob::_angleDragRatio)
        .Field("_setAngleOnInit", &Knob::_setAngleOnInit)
        .Field("_snap", &Knob::_snap)
        .Field("_tickAngle", &Knob::_tickAngle)
        .Field("_tickSound", &Knob::_tickSound)
        .Field("_tickVibration", &Knob::_tickVibration)
        .Field("_tickTimeLimit", &Knob::_tickTimeLimit)
        .Field("_rotationSpeed", &Knob::_rotationSpeed)
        .Field("_lerpRotation", &Knob::_lerpRotation)
        .Method("SnapAngle", &Knob::SnapAngle)
        .Method("SetAngleByState", &Knob::SetAngleByState)
        .Method("ResetRotation", &Knob::ResetRotation);
}

}  // namespace Puzzles::Controls
