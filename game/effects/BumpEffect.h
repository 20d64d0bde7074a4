#pragma once
// A squash on tap: Play() flattens the object and widens it, then lets it spring back as the
// bump curve climbs to 1 (the scale is _refScale + (slap, -1, slap) * (1 - curve) * strength).
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

#include <memory>

namespace engine {
class AudioClip;
class ParticleSystem;
}  // namespace engine

namespace game {

class BumpEffect : public engine::Component {
public:
    BumpEffect();
    const char* TypeName() const override { return "BumpEffect"; }
    static void RegisterType();

    void Play();
    /// The local scale at tween progress `x` (0..1).
    engine::Vector3 ScaleAt(float x) const;

    // Designer fields
    engine::AnimationCurve _bumpCurve;  ///< 0 = fully squashed, 1 = rest; an unset curve eases 0 -> 1
    float _duration = 0.3f;
    engine::Vector3 _refScale{1.0f};
    float _strength = 1.0f;
    float _slapRatio = 1.0f;
    std::shared_ptr<engine::AudioClip> _bumpSound;
    bool _bumpVibration = false;
    engine::Ref<engine::ParticleSystem> _particles;
    bool useCurrScale = false;

protected:
    void OnDestroy() override { _tween.Kill(); }

private:
    engine::Tween _tween;
    float _progress = 0.0f;
};

}  // namespace game
