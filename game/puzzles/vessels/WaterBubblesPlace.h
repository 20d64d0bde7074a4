#pragma once
// Decoration of a water surface: a tap on it sends a ray from the given camera through the
// finger, and where it meets the surface one of the bubble effects rises there, at a random size,
// with one of the splash sounds; each effect goes after its lifetime.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/level/Interact.h"

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace engine {
class Prefab;
}

namespace game {

class WaterBubblesPlace : public engine::Component, public Puzzles::Common::IClickHandler {
public:
    const char* TypeName() const override { return "WaterBubblesPlace"; }
    static void RegisterType();
    Puzzles::Common::InteractType GetInteractType() const override { return Puzzles::Common::InteractType::Click; }
    void Click(Puzzles::Common::IInteract& intrc) override;
    /// The tap at a screen point (scripts and tests); the spawned effect, or null.
    engine::GameObject* BubbleAt(engine::Vector2 screenPoint);
    /// The size range, the lifetime and the lists, as the file may have them wrong.
    void CheckFields(std::vector<engine::FieldProblem>& out) const override;

protected:
    void Awake() override;

private:
    engine::Ref<engine::Camera> _RayCamera;
    int32_t _RayMask = static_cast<int32_t>(engine::Physics::kDefaultRaycastLayers);  ///< a bit per layer
    float _ParticlesLifetime = 3.0f;
    engine::Vector3 _ParticlesOffset{0.0f};
    float _ParticlesMinSize = 0.85f;
    float _ParticlesMaxSize = 1.15f;
    std::vector<std::shared_ptr<engine::Prefab>> _ParticlesToSpawn;
    std::vector<std::shared_ptr<engine::AudioClip>> _SpawnSounds;
    engine::Vector3 _hit{0.0f};
    engine::Ref<engine::AudioSource> _audioSource;
    std::minstd_rand _random{0x5eed};
};

}  // namespace game
