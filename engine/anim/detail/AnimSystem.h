#pragma once
// The anim module's frame system: every enabled clip player, animator and timeline player,
// advanced once per frame after components' Update (timelines last, so they win).
#include "engine/core/LiveList.h"

namespace engine {
class Animation;
class Animator;
class PlayableDirector;
}  // namespace engine

namespace engine::animdetail {

class AnimSystem {
public:
    /// The system; registers it with the runtime the first time.
    static AnimSystem& Get();

    LiveList<Animation> animations;
    LiveList<Animator> animators;
    LiveList<PlayableDirector> directors;

    /// One frame of the module (the runtime calls this; tests may too).
    void Tick();

    /// Order within FramePhase::Update.
    static constexpr int kOrder = 100;
};

}  // namespace engine::animdetail
