/*
 * Turns swipe movement into lever travel. Swipe adds each step to T and raises Trigger or
 * EndTrigger as T reaches or leaves 1, while Update poses LeverAxis from T separately. SwipeStart
 * has to come first, since each step is measured from _lastSwipePosition.
 */
#include "game/level/Lever.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/meta/Reflect.h"
#include "game/level/LevelHooks.h"
#include "game/level/TutorialManager.h"

#include <algorithm>
#include <cmath>

namespace game {

bool Lever::Allowed() const {
    auto* tutorial = TutorialManager::Instance();
    return Enabled && (!tutorial || tutorial->CanSwipe(this));
}

void Lever::SetVolume(float v) {
    if (auto* s = _swipeSoundSource.Get()) s->SetVolume(v);
}

void Lever::Start() {
    SetVolume(0.0f);
}

void Lever::Update() {
    // glm::lerp does not keep a quaternion at unit length, hence the normalize.
    if (auto* axis = LeverAxis.Get())
        axis->SetRotation(glm::normalize(glm::lerp(_startRotation, _endRotation, T)));
}

void Lever::SwipeStart(engine::Vector3 point) {
    if (Allowed()) _lastSwipePosition = point;
    SetVolume(0.0f);
}

void Lever::Swipe(engine::Vector3 point) {
    if (!Allowed()) return;
    float v = GetSwipeValue(_lastSwipePosition, point, Direction) * Speed;
    _lastSwipePosition = point;
    // Clamping makes the end exact: 0.95 plus 0.1 gives 1.0, which the equality test below relies
    // on.
    T = std::clamp(T + v, 0.0f, 1.0f);
    // Loudness follows the step size: with _swipePower at 50, a step of 0.01 gives 0.5. At the end
    // stop it is silent.
    SetVolume(T < 1.0f ? std::clamp(std::fabs(v) * _swipePower, 0.0f, _swipeMaxVolume) : 0.0f);
    // The flag makes each event fire once per crossing, not on each swipe step.
    if (!_isTriggered && T == 1.0f) {
        _isTriggered = true;
        Trigger.Invoke();
    } else if (_isTriggered && T < 1.0f) {
        _isTriggered = false;
        EndTrigger.Invoke();
    }
    if (Hooks().vibrateSoft) Hooks().vibrateSoft();
}

void Lever::SwipeEnd() {
    SetVolume(0.0f);
}

void Lever::RegisterType() {
    engine::meta::Class<Lever>("Lever")
        .Base<Swipeable>()
        .Field("Trigger", &Lever::Trigger)
        .Field("EndTrigger", &Lever::EndTrigger)
        .Field("LeverAxis", &Lever::LeverAxis)
        .Field("Direction", &Lever::Direction)
        .Field("Speed", &Lever::Speed)
        .Field("HintSwipeFrom", &Lever::HintSwipeFrom)
        .Field("HintSwipeTo", &Lever::HintSwipeTo)
        .Field("_startRotation", &Lever::_startRotation)
        .Field("_endRotation", &Lever::_endRotation)
        .Field("_swipeSoundSource", &Lever::_swipeSoundSource)
        .Field("_swipeMaxVolume", &Lever::_swipeMaxVolume)
        .Field("_swipePower", &Lever::_swipePower);
}

}  // namespace game
