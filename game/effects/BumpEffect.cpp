/*
 * Drives an object's local scale from a tween. Play puts the progress back to 0, and each tween
 * step stores the new progress and sets the scale that ScaleAt works out for it. The particles and
 * the sound start once, beside the tween.
 */
#include "game/effects/BumpEffect.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Transform.h"
#include "engine/meta/Reflect.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/audio/SoundManager.h"

namespace game {

// Without a curve the object would stay squashed for good: the default recovers.
BumpEffect::BumpEffect() : _bumpCurve(engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f)) {}

engine::Vector3 BumpEffect::ScaleAt(float x) const {
    // With strength 0.2, slap ratio 0.5 and a reference scale of 1, a curve value of 0 gives a =
    // 0.2 and the scale (1.1, 0.8, 1.1). A curve value of 1 makes a zero and leaves the reference
    // scale.
    float a = (1.0f - _bumpCurve.Evaluate(x, 1.0f)) * _strength;
    return {_refScale.x + a * _slapRatio, _refScale.y - a, _refScale.z + a * _slapRatio};
}

void BumpEffect::Play() {
    // An earlier run has to stop first, or two tweens would write the same progress and scale.
    _tween.Kill();
    if (useCurrScale) _refScale = transform()->LocalScale();
    _progress = 0.0f;
    _tween = engine::Tweens::To(
        this, [this] { return _progress; },
        [this](float x) {
            _progress = x;
            transform()->SetLocalScale(ScaleAt(x));
        },
        1.0f, _duration);
    if (auto* ps = _particles.Get()) ps->Play(true);
    if (auto* sound = SoundManager::Instance()) sound->PlaySound(_bumpSound, _bumpVibration, 1.0f);
}

void BumpEffect::RegisterType() {
    engine::meta::Class<BumpEffect>("BumpEffect")
        .Base<engine::Component>()
        .Field("_bumpCurve", &BumpEffect::_bumpCurve)
        .Field("_duration", &BumpEffect::_duration)
        .Field("_refScale", &BumpEffect::_refScale)
        .Field("_strength", &BumpEffect::_strength)
        .Field("_slapRatio", &BumpEffect::_slapRatio)
        .Field("_bumpSound", &BumpEffect::_bumpSound)
        .Field("_bumpVibration", &BumpEffect::_bumpVibration)
        .Field("_particles", &BumpEffect::_particles)
        .Field("useCurrScale", &BumpEffect::useCurrScale)
        .Method("Play", &BumpEffect::Play);
}

}  // namespace game
