/*
 * Rolls a lever by sliding the pointer along one screen axis and settles it on the angle of a
 * whole state. While dragging, DragMove turns the lever freely and the piece keeps its state;
 * DragEnd rounds the angle to a state, and Settle eases the lever there. Settle also runs whenever
 * the piece reports a change, so the lever follows changes made elsewhere. The drag and the settle
 * tween both write the lever's rotation, which is why DragStart kills the tween.
 */
#include "game/puzzles/controls/Roller.h"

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

void Roller::Awake() {
    FindItem();
    if (!Item()) engine::Log::Error("Roller {}: no puzzle piece on it or its parents", gameObject()->Path());
    if (auto* item = Item()) _token = item->OnChangeState.Add(this, [this](IPuzzleItem*) { Settle(); });
    Settle();
}

// The subscribed callback captures this, so it must be removed before the roller goes away, and
// the tween must stop too.
void Roller::OnDestroy() {
    if (auto* item = Item()) item->OnChangeState.Remove(_token);
    _settle.Kill();
}

// _angle takes the final value at once while the lever is still easing. Killing the previous tween
// keeps two of them from pulling on the lever.
void Roller::Settle() {
    auto* item = Item();
    if (!item) return;
    _angle = static_cast<float>(item->State() * _rotationAngle);
    _settle.Kill();
    _settle = engine::Tweens::LocalRotateQuaternion(Lever(), detail::EulerOf(_rotationAxis, _angle), _rotationUpdateSmoothness)
                  .SetEase(engine::Ease::InOutCubic);
}

// Unlike ItemActive, this refuses when there is no piece, so DragEnd can use Item() unchecked
// after it.
bool Roller::Allowed() const {
    auto* item = Item();
    if (!item || !item->Active()) return false;
    return detail::TutorialAllows(dynamic_cast<const engine::Object*>(item));
}

void Roller::DragStart(IInteract& intrc) {
    if (!Allowed()) return;
    _settle.Kill();
    _startAngle = _angle;
    _prevMoveAngle = _angle;
    _startPos = _horizontalScroll ? intrc.PointerPos().x : intrc.PointerPos().y;
}

void Roller::DragMove(IInteract& intrc) {
    if (!Allowed()) return;
    const float pos = _horizontalScroll ? intrc.PointerPos().x : intrc.PointerPos().y;
    _angle = _startAngle + (pos - _startPos) * _angleDragRatio;
    // A click needs that much turn within one move: a slow slide stays quiet.
    const float turned = std::fabs(_angle - _prevMoveAngle);
    _prevMoveAngle = _angle;
    if (turned >= static_cast<float>(_clickAngle)) {
        const float now = static_cast<float>(engine::Time::time());
        if (now - _lastClickTime >= _clickTimeLimit) {
            _lastClickTime = now;
            ++_clickSounds;
            detail::PlayTick(_clickSound, _clickVibration);
        }
    }
    const engine::Quaternion target = detail::EulerOf(_rotationAxis, _angle);
    // The soft vibration comes only with moves that actually change the rotation, not with a
    // pointer held still.
    if (Lever()->LocalRotation() != target) {
        game::Vibration::TriggerSoft();
        Lever()->SetLocalRotation(target);
    }
}

void Roller::DragEnd(IInteract& intrc) {
    if (!Allowed()) return;
    DragMove(intrc);
    // Rounds to the nearest state: with 90 degrees per state, 200 / 90 is about 2.2 and gives
    // state 2. A backward roll can give a negative number, which goes to SetState as it is. The
    // zero check avoids a division by zero.
    const int state = _rotationAngle != 0 ? static_cast<int>(std::nearbyint(_angle / static_cast<float>(_rotationAngle))) : 0;
    Item()->SetState(state);
    // Settle reads the state back from the piece, so the lever goes to what the piece holds.
    // Calling it here also brings the lever back when the roll ends in the state it started from.
    Settle();
}

void Roller::RegisterType() {
    engine::meta::Class<Roller>("Roller")
        .Base<engine::Component>()
        .Field("_lever", &Roller::_lever)
        .Field("_rotationAngle", &Roller::_rotationAngle)
        .Field("_rotationAxis", &Roller::_rotationAxis)
        .Field("_angleDragRatio", &Roller::_angleDragRatio)
        .Field("_horizontalScroll", &Roller::_horizontalScroll)
        .Field("_clickAngle", &Roller::_clickAngle)
        .Field("_clickTimeLimit", &Roller::_clickTimeLimit)
        .Field("_rotationUpdateSmoothness", &Roller::_rotationUpdateSmoothness)
        .Field("_clickSound", &Roller::_clickSound)
        .Field("_clickVibration", &Roller::_clickVibration);
}

}  // namespace Puzzles::Controls
