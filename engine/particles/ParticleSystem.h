#pragma once
// A CPU particle emitter drawn as camera-facing billboards.
//
//   auto* ps = go->AddComponent<ParticleSystem>();
//   ParticleSystemDesc& d = ps->Desc();
//   d.rateOverTime = 30; d.shape.type = ParticleShapeType::Cone; d.shape.angle = 20;
//   ps->Play();
//
// Memory for MaxParticles is taken when the emitter first plays (or when MaxParticles changes);
// simulating and drawing allocate nothing per frame. Emitters that are neither emitting nor
// showing particles are not visited by the frame system at all.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderQueue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A value picked uniformly between two constants (equal for a constant).
struct MinMax {
    float min = 0.0f;
    float max = 0.0f;
    MinMax() = default;
    MinMax(float v) : min(v), max(v) {}
    MinMax(float lo, float hi) : min(lo), max(hi) {}
};

/// Colour over 0..1 of a particle's life: colour keys (time, r, g, b) and alpha keys
/// (time, alpha), each mixed linearly between keys; no keys = white, opaque.
struct ParticleGradient {
    std::vector<Vector4> color;
    std::vector<Vector2> alpha;

    void AddColorKey(float time, const Vector3& rgb);
    void AddAlphaKey(float time, float a);
    bool Empty() const { return color.empty() && alpha.empty(); }
    Color Evaluate(float t) const;
};

/// Evaluates (time, value) keys linearly, held flat outside; `fallback` without keys.
float EvaluateKeys(const std::vector<Vector2>& keys, float t, float fallback);

enum class ParticleShapeType { Point, Cone, Sphere, Box };
enum class ParticleSimulationSpace { Local, World };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };
enum class ParticleBlend { Alpha, Additive };

struct ParticleBurst {
    float time = 0.0f;   ///< seconds into each cycle of the emitter
    int count = 10;
    int cycles = 1;      ///< how often (0 = every interval forever)
    float interval = 0.01f;
};

struct ParticleShape {
    ParticleShapeType type = ParticleShapeType::Cone;
    float angle = 25.0f;  ///< cone: degrees from the axis (+z of the emitter)
    float radius = 1.0f;  ///< cone base / sphere radius
    Vector3 boxSize{1.0f};
    /// Sphere and box: particles start anywhere inside (false: on the surface for spheres).
    bool fromVolume = true;
};

struct ParticleSystemDesc {
    float duration = 5.0f;  ///< seconds of one emission cycle
    bool loop = true;
    bool playOnAwake = true;
    float startDelay = 0.0f;
    MinMax startLifetime{5.0f};
    MinMax startSpeed{5.0f};
    MinMax startSize{1.0f};
    MinMax startRotation{0.0f};  ///< degrees
    MinMax rotationSpeed{0.0f};  ///< degrees per second, picked per particle (tumbling confetti)
    Color startColor{1.0f};
    float gravityModifier = 0.0f;  ///< times 9.81 down
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    int maxParticles = 1000;

    float rateOverTime = 10.0f;  ///< particles per second
    std::vector<ParticleBurst> bursts;
    ParticleShape shape;

    /// Size multiplier over the particle's life: (life 0..1, multiplier) keys; empty = 1.
    std::vector<Vector2> sizeOverLifetime;
    /// Colour multiplier over the particle's life (0..1); empty = white.
    ParticleGradient colorOverLifetime;

    std::shared_ptr<Texture> texture;  ///< null = white
    ParticleBlend blend = ParticleBlend::Alpha;
    int layer = 0;
};

class ParticleSystem : public Component {
public:
    const char* TypeName() const override { return "ParticleSystem"; }

    ParticleSystem();
    ~ParticleSystem() override;

    /// The settings; change them freely (maxParticles takes effect at the next Play or Clear).
    ParticleSystemDesc& Desc() { return _desc; }
    const ParticleSystemDesc& Desc() const { return _desc; }
    /// Reads settings from JSON text (see the module notes); false with `error` on bad input.
    bool LoadDesc(std::string_view json, std::string* error = nullptr);

    /// Starts emitting (from the start of a cycle when stopped; resumes when paused).
    void Play(bool withChildren);
    void Play() { Play(true); }
    void Stop(bool withChildren, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Stop() { Stop(true); }
    void Pause(bool withChildren);
    void Pause() { Pause(true); }
    /// Removes every live particle.
    void Clear(bool withChildren);
    void Clear() { Clear(true); }
    /// Emits `count` particles now.
    void Emit(int count);
    /// Advances the simulation by `seconds` (tests, prewarm).
    void Simulate(float seconds);

    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _playing && !_stopping; }
    bool IsPaused() const { return _paused; }
    /// Emitting, or particles still alive.
    bool IsAlive() const { return IsEmitting() || _count > 0; }
    int ParticleCount() const { return _count; }
    /// Seconds into the current cycle.
    float Time() const { return _time; }

    struct Particle {
        Vector3 position;  // simulation space
        Vector3 velocity;
        Color startColor;
        float startSize;
        float rotation;
        float spin;  // degrees per second
        float age;
        float lifetime;
    };
    /// The live particles (first ParticleCount() entries).
    const Particle* Particles() const { return _particles.data(); }

    /// One frame: simulate by `dt`, then submit the billboards (the frame system calls this).
    void Step(float dt);
    /// Writes the billboards of the live particles (world space) into the internal buffer and
    /// hands them to the renderer.
    void Submit();

    /// Where billboards go; the renderer's queue by default. Tests and benchmarks swap it.
    using SubmitFn = void (*)(const ParticleSystem&, const Billboard*, size_t count);
    static void SetSubmitFunction(SubmitFn fn);
    /// Emitters the frame system visits this frame (playing or with live particles).
    static size_t AwakeCount();

    static void RegisterType();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Reserve();
    void Wake();
    void SpawnOne(const Matrix4& toSim, const Quaternion& rotToSim);
    void EmitCount(int count);
    float Rand01();
    float Pick(const MinMax& m) { return m.min == m.max ? m.min : m.min + (m.max - m.min) * Rand01(); }
    template <typename Fn>
    void ForTree(bool withChildren, Fn&& fn);

    ParticleSystemDesc _desc;
    std::vector<Particle> _particles;
    std::vector<Billboard> _billboards;
    int _count = 0;
    float _time = 0.0f;        // into the cycle
    float _delayLeft = 0.0f;
    float _emitAccumulator = 0.0f;
    std::vector<int> _burstFired;  // cycles each burst fired within this cycle pass
    uint64_t _rng = 0x9E3779B97F4A7C15ull;
    bool _playing = false;
    bool _stopping = false;  // stopped emitting, particles live on
    bool _paused = false;
    bool _awakeListed = false;
    bool _submitting = true;  // off while Simulate() runs ahead
};

namespace particles {
/// Registers ParticleSystem and its settings with the type registry.
void RegisterTypes();
}  // namespace particles

}  // namespace engine
