/*
 * Turns a tap into a bubble effect on the surface under the finger. Click hands the pointer
 * position to BubbleAt, which casts a ray, places a randomly chosen and sized effect at the hit
 * point and plays a random sound. A ray that meets nothing gives neither effect nor sound.
 */
#include "game/puzzles/vessels/WaterBubblesPlace.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/meta/Reflect.h"
#include "engine/scene/Prefab.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

void WaterBubblesPlace::Awake() {
    // A source assigned in the file wins; the object's own component is the fallback.
    if (!_audioSource) _audioSource.Reset(gameObject()->GetComponent<engine::AudioSource>());
}

void WaterBubblesPlace::Click(Puzzles::Common::IInteract& intrc) { BubbleAt(intrc.PointerPos()); }

engine::GameObject* WaterBubblesPlace::BubbleAt(engine::Vector2 screenPoint) {
    engine::Camera* camera = _RayCamera ? _RayCamera.Get() : engine::Camera::main();
    // The empty list must be turned away here: pick would otherwise compute 0 - 1 on an unsigned
    // size.
    if (!camera || _ParticlesToSpawn.empty()) return nullptr;
    const auto hit = engine::Physics::Raycast(camera->ScreenPointToRay(screenPoint), camera->FarClipPlane(), static_cast<uint32_t>(_RayMask));
    if (!hit) return nullptr;
    _hit = hit->point;
    // The distribution includes both ends, hence n - 1. The draws for effect, size and sound share
    // one generator with a fixed seed, so their order affects the results.
    const auto pick = [this](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(_random); };
    const auto& prefab = _ParticlesToSpawn[pick(_ParticlesToSpawn.size())];
    engine::GameObject* bubble = prefab ? engine::Instantiate(*prefab) : nullptr;
    if (bubble) {
        // The distribution needs its lower bound first, so sizes entered the wrong way round are
        // swapped here; CheckFields still reports them.
        const float lo = std::min(_ParticlesMinSize, _ParticlesMaxSize), hi = std::max(_ParticlesMinSize, _ParticlesMaxSize);
        const float size = std::uniform_real_distribution<float>(lo, hi)(_random);
        bubble->transform()->SetPosition(_hit + _ParticlesOffset);
        bubble->transform()->SetRotation(engine::Quaternion(1, 0, 0, 0));
        bubble->transform()->SetLocalScale(engine::Vector3(size));
        engine::Destroy(bubble, _ParticlesLifetime);
    }
    // Independent of the effect: a null prefab slot leaves the tap without a bubble, but the sound
    // can still play.
    if (auto* source = _audioSource.Get(); source && !_SpawnSounds.empty())
        if (const auto& clip = _SpawnSounds[pick(_SpawnSounds.size())]) source->PlayOneShot(clip.get());
    return bubble;
}

void WaterBubblesPlace::CheckFields(std::vector<engine::FieldProblem>& out) const {
    // The comparisons are written negated so that NaN, which fails every ordering test, is
    // reported as well. isfinite adds the infinite maximum.
    if (!(_ParticlesMinSize > 0.0f) || !(_ParticlesMaxSize >= _ParticlesMinSize) || !std::isfinite(_ParticlesMaxSize))
        out.push_back({gameObject(), "WaterBubblesPlace._ParticlesMaxSize",
                       fmt::format("sizes {}..{}: the smallest must be positive and not above the largest", _ParticlesMinSize, _ParticlesMaxSize)});
    if (!(_ParticlesLifetime > 0.0f))
        out.push_back({gameObject(), "WaterBubblesPlace._ParticlesLifetime", fmt::format("{} s: a bubble must live a while", _ParticlesLifetime)});
    for (size_t i = 0; i < _ParticlesToSpawn.size(); ++i)
        if (!_ParticlesToSpawn[i])
            out.push_back({gameObject(), fmt::format("WaterBubblesPlace._ParticlesToSpawn[{}]", i), "names no effect"});
}

void WaterBubblesPlace::RegisterType() {
    // Bound from inside the class because the fields are private. _hit and _random are working
    // state and stay unbound.
    engine::meta::Class<WaterBubblesPlace>("WaterBubblesPlace")
        .Base<engine::Component>()
        .Field("_RayCamera", &WaterBubblesPlace::_RayCamera)
        .Field("_RayMask", &WaterBubblesPlace::_RayMask)
        .Field("_ParticlesLifetime", &WaterBubblesPlace::_ParticlesLifetime)
        .Field("_ParticlesOffset", &WaterBubblesPlace::_ParticlesOffset)
        .Field("_ParticlesMinSize", &WaterBubblesPlace::_ParticlesMinSize)
        .Field("_ParticlesMaxSize", &WaterBubblesPlace::_ParticlesMaxSize)
        .Field("_ParticlesToSpawn", &WaterBubblesPlace::_ParticlesToSpawn)
        .Field("_SpawnSounds", &WaterBubblesPlace::_SpawnSounds)
        .Field("_audioSource", &WaterBubblesPlace::_audioSource);
}

}  // namespace game
