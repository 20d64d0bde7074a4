/*
 * Animates a matrix property on a set of renderers. The first Play wraps them and sets their
 * height property; every Play restarts a tween whose progress is passed through the sway curve.
 * For each step ApplyEffect builds one matrix with EffectMatrix and writes it to the wrapped
 * renderers, adjusted for those that stand apart from this object.
 */
#include "game/effects/SwayEffect.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Transform.h"
#include "engine/meta/Reflect.h"
#include "engine/tween/Tweens.h"
#include "game/audio/SoundManager.h"

#include <glm/gtc/matrix_transform.hpp>

namespace game {

void SwayEffect::Play() {
    if (_renderers.empty()) return;
    // Wrapping happens once, so later changes to _renderers or _effectHeight are not picked up
    // here.
    if (!_wrapped) {
        _wrapped = true;
        for (auto& r : _renderers) {
            if (!r) continue;
            _rendererWraps.emplace_back(r.Get());
            _rendererWraps.back().SetFloat(_heightPropName, _effectHeight);
        }
    }
    _tween.Kill();
    _progress = 0.0f;
    _tween = engine::Tweens::To(
        this, [this] { return _progress; },
        [this](float x) {
            _progress = x;
            ApplyEffect(_swayCurve.Evaluate(x));
        },
        1.0f, _swayDuration);
    if (auto* sound = SoundManager::Instance()) sound->PlaySound(_swaySound, _swayVibration, 1.0f);
}

engine::Matrix4 SwayEffect::EffectMatrix(float v) const {
    engine::Vector3 o(0.0f);
    // Points from the anchor to this object, so -o is the anchor as seen from here. Without an
    // anchor the pivot is this object's own position.
    if (auto* anchor = _anchor.Get()) o = transform()->Position() - anchor->Position();
    engine::Vector3 p = _power * v;
    const engine::Matrix4 id(1.0f);
    switch (_effectType) {
        case EffectType::Translate: return glm::translate(id, p);
        case EffectType::Rotate:
            // Read from right to left: bring the anchor to the origin, turn, move back. With o =
            // (0, 2, 0), the point (0, -2, 0) goes to zero, is unchanged by the turn and returns
            // to (0, -2, 0), so the anchor stays fixed.
            return glm::translate(id, -o) * glm::mat4_cast(engine::EulerDegrees(p)) * glm::translate(id, o);
        case EffectType::Scale:
            // A _power of (0, 0.5, 0) at v = 1 stretches the height to 1.5 times about the anchor;
            // v = 0 gives the identity.
            return glm::translate(id, -o) * glm::scale(id, engine::Vector3(1.0f) + p) * glm::translate(id, o);
    }
    return id;
}

void SwayEffect::ApplyEffect(float v) {
    const engine::Matrix4 m = EffectMatrix(v), id(1.0f);
    const engine::Vector3 origin = transform()->Position();
    for (auto& wrap : _rendererWraps) {
        auto* r = wrap.Renderer();
        if (!r) continue;
        // The shader bends each mesh about its own origin: a part placed away from this object
        // gets the same bend taken about this object, so a bush of several parts moves as one.
        engine::Vector3 d = r->transform()->Position() - origin;
        // Shifting by d expresses a point of the part relative to this object, and -d takes it
        // back after the bend. If m doubles x and d is (3, 0, 0), the part's origin goes to 3,
        // then 6, then 3, so it moves 3 units outwards.
        wrap.SetMatrix(_transformMatPropName, d == engine::Vector3(0.0f) ? m : glm::translate(id, -d) * m * glm::translate(id, d));
    }
}

void SwayEffect::RegisterType() {
    engine::meta::Enum<EffectType>("SwayEffect.EffectType")
        .Value("Translate", EffectType::Translate)
        .Value("Rotate", EffectType::Rotate)
        .Value("Scale", EffectType::Scale);
    engine::meta::Class<SwayEffect>("SwayEffect")
        .Base<engine::Component>()
        .Field("_effectType", &SwayEffect::_effectType)
        .Field("_transformMatPropName", &SwayEffect::_transformMatPropName)
        .Field("_heightPropName", &SwayEffect::_heightPropName)
        .Field("_renderers", &SwayEffect::_renderers)
        .Field("_swayCurve", &SwayEffect::_swayCurve)
        .Field("_swayDuration", &SwayEffect::_swayDuration)
        .Field("_effectHeight", &SwayEffect::_effectHeight)
        .Field("_power", &SwayEffect::_power)
        .Field("_anchor", &SwayEffect::_anchor)
        .Field("_swaySound", &SwayEffect::_swaySound)
        .Field("_swayVibration", &SwayEffect::_swayVibration)
        .Method("Play", &SwayEffect::Play);
}

}  // namespace game
