#include "game/windows/WindowAnimatorController.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/meta/Reflect.h"

namespace WindowsSystem::Core::Animations {

void WindowAnimatorController::RegisterType() {
    engine::meta::Class<WindowAnimatorController>("WindowAnimatorController")
        .Base<BaseWindowAnimController>()
        .Field("_animator", &WindowAnimatorController::_animator);
}

void WindowAnimatorController::Awake() {
    if (!_animator) _animator.Reset(GetComponent<engine::Animator>());
}

engine::Animator* WindowAnimatorController::Animator() const { return _animator.Get(); }

void WindowAnimatorController::SetAnimator(engine::Animator* animator) { _animator.Reset(animator); }

BaseWindowAnimController* WindowAnimatorController::OnPlay(const std::string& animName) {
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger(animName);
    _currentAnimName = animName;
    // A second watcher beside the one Play starts: whichever sees the state left first runs the
    // handlers, the other finds none. One per animation is enough, so the last one goes.
    engine::StopRoutine(_stateWatcher);
    _stateWatcher = {};
    if (IsActiveAndEnabled()) _stateWatcher = engine::StartRoutine(this, WatchFinish());
    return this;
}

bool WindowAnimatorController::IsPlaying() {
    engine::Animator* animator = _animator.Get();
    return animator && animator->GetCurrentAnimatorStateInfo(0).IsName(_currentAnimName);
}

}  // namespace WindowsSystem::Core::Animations
