/*
 * Calls RegisterType on the effect components one after another; each call describes its class to
 * the type registry, with its designer fields and callable methods under string names.
 */
#include "game/effects/EffectsTypes.h"

#include "game/effects/BumpEffect.h"
#include "game/effects/CarWheel.h"
#include "game/effects/ImageAnimation.h"
#include "game/effects/ParticleSystemSpawner.h"
#include "game/effects/RandomAlpha.h"
#include "game/effects/ScrollTex.h"
#include "game/effects/SequencePlayer.h"
#include "game/effects/SwayEffect.h"
#include "game/effects/TMPAnim.h"
#include "game/effects/TMPTweenSet.h"

namespace game::effects {

// An effect class is registered by this function only if its call stands in this list.
void RegisterTypes() {
    SwayEffect::RegisterType();
    BumpEffect::RegisterType();
    TMPTweenSet::RegisterType();
    TMPAnim::RegisterType();
    SequencePlayer::RegisterType();
    ImageAnimation::RegisterType();
    RandomAlpha::RegisterType();
    ScrollTex::RegisterType();
    CarWheel::RegisterType();
    ParticleSystemSpawner::RegisterType();
}

}  // namespace game::effects
