#pragma once
// Makes a particle effect from a template on demand and keeps at most one alive: SpawnPS places
// it under this object (at _position, _rotation, with the world scale _scale) and plays it;
// DestroyPS removes it, so the next SpawnPS makes a fresh one.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <memory>

namespace engine {
class GameObject;
class ParticleSystem;
class Prefab;
}  // namespace engine

namespace game {

class ParticleSystemSpawner : public engine::Component {
public:
    const char* TypeName() const override { return "ParticleSystemSpawner"; }
    static void RegisterType();

    void SpawnPS();
    void DestroyPS();
    /// Plays the live effect again (when enabled).
    void Play();
    void SetEnabled(bool value) { _enabled = value; }
    /// The live effect's particle system (null when none lives).
    engine::ParticleSystem* Instance() const;

    // Designer fields
    bool _enabled = true;
    std::shared_ptr<engine::Prefab> _pSPrefab;
    engine::Vector3 _position{0.0f};
    engine::Vector3 _rotation{0.0f};  ///< Euler degrees
    engine::Vector3 _scale{1.0f};

private:
    engine::Ref<engine::GameObject> _pSObject;
    engine::Ref<engine::ParticleSystem> _pSInstance;
};

}  // namespace game
