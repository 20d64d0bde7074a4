#pragma once
// Window animations driven by a state-machine animator through triggers. The animator's states
// are named like the triggers that enter them; an animation has ended when the animator's first
// layer has left the state of that name.
#include "engine/core/Ref.h"
#include "game/windows/BaseWindowAnimController.h"

#include <string>

namespace engine {
class Animator;
}

namespace WindowsSystem::Core::Animations {

class WindowAnimatorController : public BaseWindowAnimController {
public:
    static void RegisterType();
    const char* TypeName() const override { return "WindowAnimatorController"; }

    engine::Animator* Animator() const;
    void SetAnimator(engine::Animator* animator);

    bool IsPlaying() override;

protected:
    void Awake() override;
    BaseWindowAnimController* OnPlay(const std::string& animName) override;
    void OnStop() override {}

private:
    engine::Ref<engine::Animator> _animator;
    std::string _currentAnimName;
    engine::RoutineHandle _stateWatcher;
};

}  // namespace WindowsSystem::Core::Animations
