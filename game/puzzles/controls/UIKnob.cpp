/*
 * Turns a canvas lever with the pointer and picks the piece's state from the rotation step the
 * angle falls in. DragStart stores the pointer direction and the angle, DragMove turns the sweep
 * since then into a new angle, ApplyRotation shows it, and StateCheck looks its step up in
 * _stateSteps. The state comes from _angle itself, so with a lerped lever it can change before the
 * lever gets there.
 */
#include "game/puzzles/controls/UIKnob.h"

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

#include <cmath>

namespace Puzzles::Controls {

void UIKnob::Awake() {
    FindItem();
    if (_setAngleOnInit) SetAngleByState();
}

void UIKnob::ApplyRotation() {
    const engine::Quaternion target = detail::EulerOf(_rotationAxis, _angle);
    if (_lerpRotation) {
        // This is the share of the remaining turn covered by one move, capped at 1 so that a long
        // frame lands on the target instead of passing it.
        const float t = glm::clamp(engine::Time::deltaTime() * _rotationSpeed, 0.0f, 1.0f);
        Lever()->SetLocalRotation(glm::normalize(glm::lerp(Lever()->LocalRotation(), target, t)));
    } else {
        Lever()->SetLocalRotation(target);
    }
}

engine::Vector3 UIKnob::WorldAxis() const {
    // The lever turns about its axis in its parent's space; its own turn leaves that axis alone.
    const engine::Transform* parent = Lever()->Parent();
    return parent ? parent->Rotation() * _rotationAxis : _rotationAxis;
}

// The reverse of StateCheck: with a step of 10 and _stateSteps {5, 10}, state 1 puts the lever at
// 100 degrees. A state outside the list leaves the lever alone.
void UIKnob::SetAngleByState() {
    auto* item = Item();
    if (!item || item->State() < 0 || item->State() >= static_cast<int>(_stateSteps.size())) return;
    _angle = _rotationStep * static_cast<float>(_stateSteps[static_cast<size_t>(item->State())]);
    Lever()->SetLocalRotation(detail::EulerOf(_rotationAxis, _angle));
}

void UIKnob::SnapAngle() {
    if (_rotationTick > 0.0f) _angle = _rotationTick * std::floor(_angle / _rotationTick);
}

void UIKnob::DragStart(IInteract& intrc) {
    if (!ItemActive()) return;
    const engine::Vector3 p = Lever()->Position();
    _startAngle = _angle;
    // The lever's world x and y are subtracted directly, without a camera, so PointerPos has to be
    // in the same space as the lever.
    _startVector = intrc.PointerPos() - engine::Vector2(p.x, p.y);
    _dragg = true;
}

void UIKnob::DragMove(IInteract& intrc) {
    // _dragg is set only by a DragStart that found the piece active or absent, so a move without
    // such a start has no stale _startVector to work from.
    if (!_dragg || !ItemActive()) return;
    // Measured about the lever's own axis as it stands in the world, so the lever follows the
    // finger whichever way the axis points and however the canvas is turned.
    const engine::Vector3 p = Lever()->Position();
    const engine::Vector2 now = intrc.PointerPos() - engine::Vector2(p.x, p.y);
    // The sign follows the axis: a quarter turn from (1,0) to (0,1) is +90 about +z and -90 about
    // -z.
    const float d = SignedAngleAbout({_startVector, 0.0f}, {now, 0.0f}, WorldAxis());
    _angle = _startAngle + d * _angleDragRatio;
    if (_snap) SnapAngle();
    game::Vibration::TriggerSoft();
    ApplyRotation();
    StateCheck();
}

void UIKnob::StateCheck() {
    auto* item = Item();
    if (!item || _rotationStep <= 0.0f) return;
    // Each step covers a half-open range: with a step of 10, angles from 50 up to but not
    // including 60 are step 5. Wrapping first makes -305 count as 55.
    _step = static_cast<int>(std::floor(detail::Wrap360(_angle) / _rotationStep));
    int state = item->State();
    for (size_t i = 0; i < _stateSteps.size(); ++i)
        if (_stateSteps[i] == _step) {
            state = static_cast<int>(i);
            break;
        }
    // When no entry matches, the current state is set again, so a turn between the listed steps
    // keeps the last state.
    item->SetState(state);
}

void UIKnob::RegisterType() {
    engine::meta::Class<UIKnob>("UIKnob")
        .Base<engine::Component>()
        .Field("_lever", &UIKnob::_lever)
        .Field("_stateSteps", &UIKnob::_stateSteps)
        .Field("_rotationTick", &UIKnob::_rotationTick)
        .Field("_rotationStep", &UIKnob::_rotationStep)
        .Field("_rotationAxis", &UIKnob::_rotationAxis)
        .Field("_snap", &UIKnob::_snap)
        .Field("_angleDragRatio", &UIKnob::_angleDragRatio)
        .Field("_setAngleOnInit", &UIKnob::_setAngleOnInit)
        .Field("_rotationSpeed", &UIKnob::_rotationSpeed)
        .Field("_lerpRotation", &UIKnob::_lerpRotation)
        .Method("SnapAngle", &UIKnob::SnapAngle)
        .Method("SetAngleByState", &UIKnob::SetAngleByState);
}

}  // namespace Puzzles::Controls
