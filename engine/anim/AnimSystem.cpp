/*
 * Advances the registered clip players, animators and directors in the runtime's update phase. The
 * first Get hooks Tick into the runtime; Tick then gives each object the scaled or unscaled frame
 * time, as its own setting asks.
 */
#include "engine/anim/detail/AnimSystem.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine::animdetail {

AnimSystem& AnimSystem::Get() {
    // The initializer runs once, so repeated Get calls add no second tick.
    static AnimSystem* system = [] {
        static AnimSystem instance;
        Runtime::Get().AddSystem(FramePhase::Update, kOrder, "anim", [] { instance.Tick(); });
        return &instance;
    }();
    return *system;
}

void AnimSystem::Tick() {
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    animations.ForEach([&](Animation* a) { a->Advance(a->UseUnscaledTime() ? unscaled : scaled); });
    animators.ForEach([&](Animator* a) { a->Advance(a->UpdateMode() == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled); });
    directors.ForEach([&](PlayableDirector* d) {
        // Manual directors get no step here.
        if (d->TimeUpdateMode() == DirectorUpdateMode::Manual) return;
        d->Advance(d->TimeUpdateMode() == DirectorUpdateMode::UnscaledGameTime ? unscaled : scaled);
    });
}

}  // namespace engine::animdetail
