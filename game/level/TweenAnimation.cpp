/*
 * Plays move, rotate and scale tweens on a target transform. Each kind's Play() first calls the
 * base version, then builds its tween and hands it to Run(). When the tween completes, EndTween()
 * releases the clickable and raises OnEnd.
 */
#include "game/level/TweenAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/meta/Reflect.h"
#include "engine/tween/Tweens.h"
#include "game/level/Clickable.h"

namespace game {

void TweenAnimation::Awake() {
    _clickable.Reset(GetComponent<Clickable>());
}

engine::Transform* TweenAnimation::Target() const {
    auto* t = _transform.Get();
    // Without an assigned transform the component animates its own object.
    return t ? t : transform();
}

void TweenAnimation::Play() {
    if (auto* c = _clickable.Get()) c->SetAnimBlock(true);
    OnStart.Invoke();
}

void TweenAnimation::Run(engine::Tween tween) {
    // The animated transform may outlive this component.
    engine::Ref<TweenAnimation> self(this);
    // The callback holds a Ref instead of a raw this, so a completion that arrives after the
    // component is gone does nothing.
    _tween = tween.OnComplete([self] {
        if (auto* s = self.Get()) s->EndTween();
    });
}

void TweenAnimation::EndTween() {
    if (auto* c = _clickable.Get()) c->SetAnimBlock(false);
    // Cleared before OnEnd is raised, so listeners already see IsSpent() return true.
    if (OnlyOneTime) _enabled = false;
    OnEnd.Invoke();
}

void TweenMovement::Play() {
    TweenAnimation::Play();
    if (!_enabled) return;
    auto* t = Target();
    // Snaps to the start first, so a replay covers the same path wherever the last one left the
    // object.
    t->SetLocalPosition(_startPos);
    Run(engine::Tweens::LocalMove(t, _position, _time));
}

void TweenRotation::UpdateStartValues() {
    _startRotaion = Target()->Rotation();
}

void TweenRotation::SetStartValues() {
    Target()->SetRotation(_startRotaion);
}

void TweenRotation::Play() {
    TweenAnimation::Play();
    if (!_enabled) return;
    auto* t = Target();
    // The goal is relative to the current angles, so plays add up: with 90 degrees around one
    // axis, a target at 0 heads for 90, and the next play from there for 180.
    Run(engine::Tweens::Rotate(t, t->EulerAngles() + _rotation, _time, _rotateMode));
}

void TweenScaling::Play() {
    TweenAnimation::Play();
    if (!_enabled) return;
    auto* t = Target();
    t->SetLocalScale(engine::Vector3(_startScale));
    // Each loop goes to the scale and back.
    Run(engine::Tweens::Scale(t, _scale, _time).SetLoops(_loops * 2, engine::LoopType::Yoyo));
}

void TweenAnimation::RegisterType() {
    engine::meta::Class<TweenAnimation>("TweenAnimation")
        .Base<engine::Component>()
        .Field("_enabled", &TweenAnimation::_enabled)
        .Field("_transform", &TweenAnimation::_transform)
        .Field("OnlyOneTime", &TweenAnimation::OnlyOneTime)
        .Field("_time", &TweenAnimation::_time)
        .Field("OnStart", &TweenAnimation::OnStart)
        .Field("OnEnd", &TweenAnimation::OnEnd)
        .Method("Play", &TweenAnimation::Play)
        .Method("SetStartValues", &TweenAnimation::SetStartValues)
        .Method("UpdateStartValues", &TweenAnimation::UpdateStartValues);
}

void TweenMovement::RegisterType() {
    engine::meta::Class<TweenMovement>("TweenMovement")
        .Base<TweenAnimation>()
        .Field("_startPos", &TweenMovement::_startPos)
        .Field("_position", &TweenMovement::_position);
}

// _startRotaion is left out because Start() captures it from the scene.
void TweenRotation::RegisterType() {
    engine::meta::Class<TweenRotation>("TweenRotation")
        .Base<TweenAnimation>()
        .Field("_rotation", &TweenRotation::_rotation)
        .Field("_rotateMode", &TweenRotation::_rotateMode);
}

void TweenScaling::RegisterType() {
    engine::meta::Class<TweenScaling>("TweenScaling")
        .Base<TweenAnimation>()
        .Field("_startScale", &TweenScaling::_startScale)
        .Field("_scale", &TweenScaling::_scale)
        .Field("_loops", &TweenScaling::_loops);
}

}  // namespace game
