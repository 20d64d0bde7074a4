/*
 * Plays window animations as named clips of an engine::Animation. The base class's Play calls
 * OnPlay to start the clip, then polls IsPlaying frame by frame and runs the finish handlers once
 * it returns false.
 */
#include "game/windows/WindowAnimationController.h"

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/meta/Reflect.h"

namespace WindowsSystem::Core::Animations {

void WindowAnimationController::RegisterType() {
    engine::meta::Class<WindowAnimationController>("WindowAnimationController")
        .Base<BaseWindowAnimController>()
        .Field("_animation", &WindowAnimationController::_animation);
}

void WindowAnimationController::Awake() {
    // A player assigned beforehand wins over the one found on this object.
    if (!_animation) _animation.Reset(GetComponent<engine::Animation>());
}

engine::Animation* WindowAnimationController::Animation() const { return _animation.Get(); }

void WindowAnimationController::SetAnimation(engine::Animation* animation) { _animation.Reset(animation); }

BaseWindowAnimController* WindowAnimationController::OnPlay(const std::string& animName) {
    engine::Animation* animation = _animation.Get();
    if (animation && animation->GetClip(animName) && animation->Play(animName)) animation->Sample();
    return this;
}

bool WindowAnimationController::IsPlaying() {
    engine::Animation* animation = _animation.Get();
    // Without a player this is false, so the base's watcher still ends and the window does not
    // hang in Opening or Closing.
    return animation && animation->IsPlaying();
}

void WindowAnimationController::OnStop() {
    if (engine::Animation* animation = _animation.Get()) animation->Stop();
}

}  // namespace WindowsSystem::Core::Animations
