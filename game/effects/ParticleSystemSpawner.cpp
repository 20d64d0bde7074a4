/*
 * Manages the life of one spawned particle effect. SpawnPS creates and places the object and
 * remembers both it and its particle system; Play restarts that system, and DestroyPS removes the
 * object and clears both references. The object reference decides whether an effect counts as
 * alive.
 */
#include "game/effects/ParticleSystemSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/meta/Reflect.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Prefab.h"

namespace game {

engine::ParticleSystem* ParticleSystemSpawner::Instance() const { return _pSObject ? _pSInstance.Get() : nullptr; }

void ParticleSystemSpawner::SpawnPS() {
    // A live effect blocks another spawn; Play is the way to run it again.
    if (!_pSPrefab || _pSObject || !_enabled) return;
    engine::GameObject* go = engine::Instantiate(*_pSPrefab);
    if (!go) return;  // the prefab logged why
    // Scaled before it is parented, so _scale is its size in the world, not under the spawner.
    go->transform()->SetLocalScale(_scale);
    go->transform()->SetParent(transform(), true);
    // Rotation and position are relative to the spawner, so they are set after the parenting.
    go->transform()->SetLocalEulerAngles(_rotation);
    go->transform()->SetLocalPosition(_position);
    _pSObject = go;
    auto* ps = go->GetComponent<engine::ParticleSystem>();
    // The root may be a plain holder; then the first particle system among its children stands for
    // the effect.
    if (!ps) {
        auto all = go->GetComponentsInChildren<engine::ParticleSystem>();
        ps = all.empty() ? nullptr : all.front();
    }
    // This may be null. The object still counts as the live effect, so SpawnPS stays blocked until
    // DestroyPS, and Play has nothing to start.
    _pSInstance = ps;
    if (ps)
        ps->Play(true);
    else
        engine::Log::Warning("ParticleSystemSpawner on '{}': '{}' has no particle system", gameObject()->Name(),
                             _pSPrefab->FileName());
}

// Does not look at _enabled, so an effect can still be removed after the spawner is switched off.
void ParticleSystemSpawner::DestroyPS() {
    if (auto* go = _pSObject.Get()) engine::Destroy(go);
    // Forgotten at once (the object goes at the end of the frame): a SpawnPS right after makes a new one.
    _pSObject.Reset();
    _pSInstance.Reset();
}

void ParticleSystemSpawner::Play() {
    if (!_enabled) return;
    if (auto* ps = Instance()) ps->Play(true);
}

void ParticleSystemSpawner::RegisterType() {
    engine::meta::Class<ParticleSystemSpawner>("ParticleSystemSpawner")
        .Base<engine::Component>()
        .Field("_enabled", &ParticleSystemSpawner::_enabled)
        .Field("_pSPrefab", &ParticleSystemSpawner::_pSPrefab)
        .Field("_position", &ParticleSystemSpawner::_position)
        .Field("_rotation", &ParticleSystemSpawner::_rotation)
        .Field("_scale", &ParticleSystemSpawner::_scale)
        .Method("SpawnPS", &ParticleSystemSpawner::SpawnPS)
        .Method("DestroyPS", &ParticleSystemSpawner::DestroyPS)
        .Method("Play", &ParticleSystemSpawner::Play)
        .Method("SetEnabled", &ParticleSystemSpawner::SetEnabled);
}

}  // namespace game
