#pragma once
// Window animations played by the engine's clip player (clips by name).
#include "engine/core/Ref.h"
#include "game/windows/BaseWindowAnimController.h"

namespace engine {
class Animation;
}

namespace WindowsSystem::Core::Animations {

class WindowAnimationController : public BaseWindowAnimController {
public:
    static void RegisterType();
    const char* TypeName() const override { return "WindowAnimationController"; }

    engine::Animation* Animation() const;
    void SetAnimation(engine::Animation* animation);

    bool IsPlaying() override;

protected:
    void Awake() override;
    /// Plays the clip and applies its first frame at once; a clip the player lacks plays nothing.
    BaseWindowAnimController* OnPlay(const std::string& animName) override;
    void OnStop() override;

private:
    engine::Ref<engine::Animation> _animation;
};

}  // namespace WindowsSystem::Core::Animations
