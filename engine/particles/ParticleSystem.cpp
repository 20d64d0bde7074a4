/*
 * Simulates billboard particle emitters on the CPU and hands their particles to the renderer once
 * per frame. Emitters with something to do sit in a shared awake list, which a single LateUpdate
 * system walks, calling Step on each. Step ages and moves the live particles, emits new ones from
 * the rate and the bursts, then has Submit turn them into billboards for a replaceable submit
 * function. Live particles occupy the first _count slots of a pool sized by Reserve, so the pool
 * must be sized before anything is emitted. Settings come from a descriptor that LoadDesc can fill
 * from JSON, and Play, Stop, Pause and Clear can act on one emitter or its whole child tree.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/LiveList.h"
#include "engine/render/Texture.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

// ---------------------------------------------------------------- gradient

namespace {
// Keeps keys sorted by their first component, the time. upper_bound puts a key after others of
// equal time, so two keys at 0.5 keep the order they were added in and form a hard jump there.
template <typename V>
void InsertByTime(std::vector<V>& keys, const V& key) {
    auto pos = std::upper_bound(keys.begin(), keys.end(), key, [](const V& x, const V& y) { return x[0] < y[0]; });
    keys.insert(pos, key);
}
}  // namespace

// Packs the key as x = time and y, z, w = red, green, blue; Evaluate unpacks it in that order.
void ParticleGradient::AddColorKey(float time, const Vector3& rgb) { InsertByTime(color, Vector4(time, rgb)); }

void ParticleGradient::AddAlphaKey(float time, float a) { InsertByTime(alpha, Vector2(time, a)); }

// Linear interpolation over keys that must be in rising time order. Times outside the keys hold
// the nearest end value, and no keys at all gives the fallback. With keys (0, 1) and (0.5, 3), t =
// 0.25 gives 1 + 2 * 0.25 / 0.5 = 2.
float EvaluateKeys(const std::vector<Vector2>& keys, float t, float fallback) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().x) return keys.front().y;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].x) {
            const Vector2 a = keys[i - 1], b = keys[i];
            const float span = b.x - a.x;
            return span > 0.0f ? a.y + (b.y - a.y) * (t - a.x) / span : b.y;
        }
    }
    return keys.back().y;
}

// Colour and alpha have separate key lists and need not share times. A missing list counts as
// white or as fully opaque, so a gradient with only alpha keys fades without tinting.
Color ParticleGradient::Evaluate(float t) const {
    Color c(1.0f);
    if (!color.empty()) {
        if (t <= color.front().x) {
            c = Color(color.front().y, color.front().z, color.front().w, 1.0f);
        } else {
            // Start from the last key's colour, which stands if t lies beyond every key; the loop
            // overwrites it otherwise.
            c = Color(color.back().y, color.back().z, color.back().w, 1.0f);
            for (size_t i = 1; i < color.size(); ++i) {
                if (t <= color[i].x) {
                    const Vector4 a = color[i - 1], b = color[i];
                    const float span = b.x - a.x;
                    const float u = span > 0.0f ? (t - a.x) / span : 1.0f;
                    c = Color(a.y + (b.y - a.y) * u, a.z + (b.z - a.z) * u, a.w + (b.w - a.w) * u, 1.0f);
                    break;
                }
            }
        }
    }
    c.a = EvaluateKeys(alpha, t, 1.0f);
    return c;
}

// ---------------------------------------------------------------- frame system

namespace {

using engine::LiveList;

// Holds plain pointers, so an emitter has to leave the list before it is disabled or destroyed.
LiveList<ParticleSystem>& AwakeList() {
    static LiveList<ParticleSystem> list;
    return list;
}

void DefaultSubmit(const ParticleSystem& ps, const Billboard* billboards, size_t count) {
    const ParticleSystemDesc& d = ps.Desc();
    RenderQueue::SubmitBillboards(d.texture, std::span<const Billboard>(billboards, count),
                                  d.blend == ParticleBlend::Additive ? BillboardBlend::Additive : BillboardBlend::Alpha,
                                  d.layer);
}

ParticleSystem::SubmitFn& SubmitTarget() {
    static ParticleSystem::SubmitFn fn = &DefaultSubmit;
    return fn;
}

constexpr int kSystemOrder = 100;  // within FramePhase::LateUpdate

// The static initializer runs once, so the system is registered on the first call and later calls
// cost next to nothing.
void EnsureSystem() {
    static bool registered = [] {
        Runtime::Get().AddSystem(FramePhase::LateUpdate, kSystemOrder, "particles", [] {
            const float dt = Time::deltaTime();
            // Step takes an emitter off this list when it has nothing left to do, so ForEach has
            // to cope with removal during the walk.
            AwakeList().ForEach([dt](ParticleSystem* ps) { ps->Step(dt); });
        });
        return true;
    }();
    (void)registered;
}

}  // namespace

// The target is shared by all emitters; passing null brings back the default.
void ParticleSystem::SetSubmitFunction(SubmitFn fn) { SubmitTarget() = fn ? fn : &DefaultSubmit; }

size_t ParticleSystem::AwakeCount() { return AwakeList().Size(); }

// ---------------------------------------------------------------- emitter

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem() {
    if (_awakeListed) AwakeList().Remove(this);
}

// Setting the lowest bit keeps the state from being zero. Xorshift can never leave zero, and every
// Rand01 would then return 0.
void ParticleSystem::Awake() {
    // Each emitter draws from its own stream, seeded from the run's generator (runs repeat).
    _rng = Random::Generator()() | 1ull;
}

// An emitter with playOnAwake that has finished or been stopped starts again each time it is
// enabled. One that was disabled in mid-play still has its state and just rejoins the list.
void ParticleSystem::OnEnable() {
    EnsureSystem();
    if (_desc.playOnAwake && !_playing) Play(false);
    else if (IsAlive()) Wake();
}

// Only list membership changes: particles, time and play flags stay frozen until OnEnable.
void ParticleSystem::OnDisable() {
    if (_awakeListed) {
        AwakeList().Remove(this);
        _awakeListed = false;
    }
}

// _awakeListed mirrors membership of the list and prevents adding an emitter twice. On an inactive
// emitter this does nothing, and OnEnable makes up for it later.
void ParticleSystem::Wake() {
    if (_awakeListed || !IsActiveAndEnabled()) return;
    EnsureSystem();
    AwakeList().Add(this);
    _awakeListed = true;
}

float ParticleSystem::Rand01() {
    // xorshift64*: cheap and good enough for sparks
    _rng ^= _rng >> 12;
    _rng ^= _rng << 25;
    _rng ^= _rng >> 27;
    // The shift leaves the top 24 bits, which a float holds exactly, and the factor is 2^-24. The
    // result is therefore in [0, 1) and never rounds up to 1.
    return float((_rng * 0x2545F4914F6CDD1Dull) >> 40) * (1.0f / 16777216.0f);
}

// Brings the buffers in line with the descriptor. Particles and billboards always get the same
// size, since Submit uses one index for both. A smaller maxParticles drops the live particles past
// the new end, and a negative one counts as 0.
void ParticleSystem::Reserve() {
    const size_t cap = size_t(std::max(0, _desc.maxParticles));
    if (_particles.size() != cap) {
        _particles.resize(cap);
        _billboards.resize(cap);
        if (_count > int(cap)) _count = int(cap);
    }
    if (_burstFired.size() != _desc.bursts.size()) _burstFired.assign(_desc.bursts.size(), 0);
}

template <typename Fn>
void ParticleSystem::ForTree(bool withChildren, Fn&& fn) {
    if (!withChildren || !gameObject()) {
        fn(this);
        return;
    }
    for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) fn(ps);
}

// On a paused emitter this only resumes, with time and bursts where they were. One that is already
// emitting is left alone. One whose emission has ended but whose particles still live starts a new
// run and keeps those particles.
void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem* ps) {
        if (ps->_paused) {
            ps->_paused = false;
            ps->Wake();
            return;
        }
        if (ps->_playing && !ps->_stopping) return;
        ps->Reserve();
        ps->_playing = true;
        ps->_stopping = false;
        ps->_time = 0.0f;
        ps->_delayLeft = ps->_desc.startDelay;
        ps->_emitAccumulator = 0.0f;
        std::fill(ps->_burstFired.begin(), ps->_burstFired.end(), 0);
        ps->Wake();
    });
}

// Without the clear behavior, live particles go on ageing in Step until they die. The pause flag
// is reset too, or they would stay frozen. The emitter remains in the awake list until Step finds
// it no longer alive.
void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForTree(withChildren, [behavior](ParticleSystem* ps) {
        ps->_playing = false;
        ps->_stopping = false;
        ps->_paused = false;
        ps->_time = 0.0f;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) ps->_count = 0;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem* ps) {
        if (ps->IsAlive()) ps->_paused = true;
    });
}

// Emission state is kept, so a playing emitter carries on. The count is zeroed first, leaving
// Reserve no particles to trim.
void ParticleSystem::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem* ps) {
        ps->_count = 0;
        ps->Reserve();
    });
}

// Works without Play: Step moves and ages particles whether or not the emitter is playing, so
// waking it is enough.
void ParticleSystem::Emit(int count) {
    Reserve();
    EmitCount(count);
    if (_count > 0) Wake();
}

// Requests beyond the free room in the pool are dropped, not saved for later. In World space the
// emitter's transform is applied here, once per particle, so particles stay behind when the
// emitter moves. In Local space the matrices stay identity and Submit applies the transform each
// frame.
void ParticleSystem::EmitCount(int count) {
    if (count <= 0 || _count >= int(_particles.size())) return;
    Transform* t = transform();
    Matrix4 toSim(1.0f);
    Quaternion rot(1.0f, 0.0f, 0.0f, 0.0f);
    if (_desc.simulationSpace == ParticleSimulationSpace::World && t) {
        toSim = t->LocalToWorldMatrix();
        rot = t->Rotation();
    }
    for (int i = 0; i < count && _count < int(_particles.size()); ++i) SpawnOne(toSim, rot);
}

// The caller must make sure a pool slot is free, as nothing is checked here. Shapes are built
// around the emitter's own origin with +Z as the forward direction.
void ParticleSystem::SpawnOne(const Matrix4& toSim, const Quaternion& rotToSim) {
    const ParticleShape& shape = _desc.shape;
    Vector3 pos(0.0f), dir(0.0f, 0.0f, 1.0f);
    // A uniform height z combined with a uniform angle spreads directions evenly over the sphere,
    // without crowding at the poles.
    auto randomUnit = [this]() {
        const float z = Rand01() * 2.0f - 1.0f;
        const float a = Rand01() * 2.0f * Mathf::PI;
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        return Vector3(r * std::cos(a), r * std::sin(a), z);
    };
    switch (shape.type) {
    case ParticleShapeType::Point:
        dir = randomUnit();
        break;
    case ParticleShapeType::Cone: {
        // A point on the base disc; the direction leans outwards with its distance from the
        // axis, up to the cone angle at the rim.
        const float a = Rand01() * 2.0f * Mathf::PI;
        // The square root spreads points evenly over the disc's area. A draw of 0.25 gives u =
        // 0.5, halfway to the rim, and with a 30 degree cone a lean of 15 degrees.
        const float u = std::sqrt(Rand01());
        const Vector2 radial(std::cos(a), std::sin(a));
        pos = Vector3(radial * (u * shape.radius), 0.0f);
        // With no radius all particles start at the same point, so the lean needs a draw of its
        // own.
        const float lean = (shape.radius > 0.0f ? u : Rand01()) * shape.angle * Mathf::Deg2Rad;
        dir = Vector3(radial * std::sin(lean), std::cos(lean));
        break;
    }
    case ParticleShapeType::Sphere: {
        dir = randomUnit();
        // Volume grows with the cube of the radius, so the cube root fills the sphere evenly: a
        // draw of 0.125 lands at half the radius. Otherwise all particles start on the surface.
        const float r = shape.fromVolume ? std::cbrt(Rand01()) : 1.0f;
        pos = dir * (r * shape.radius);
        break;
    }
    case ParticleShapeType::Box:
        // boxSize is the full edge length, and the direction stays +Z for every particle.
        pos = Vector3(Rand01() - 0.5f, Rand01() - 0.5f, Rand01() - 0.5f) * shape.boxSize;
        break;
    }
    Particle& p = _particles[size_t(_count++)];
    p.position = Vector3(toSim * Vector4(pos, 1.0f));
    // Only the rotation is applied to the velocity, so the emitter's position and scale do not
    // change the speed.
    p.velocity = (rotToSim * dir) * Pick(_desc.startSpeed);
    p.startColor = _desc.startColor;
    p.startSize = Pick(_desc.startSize);
    p.rotation = Pick(_desc.startRotation);
    p.spin = Pick(_desc.rotationSpeed);
    p.age = 0.0f;
    // The floor keeps the lifetime above zero, because Submit divides by it.
    p.lifetime = std::max(1e-4f, Pick(_desc.startLifetime));
}

// Advances the emitter at once without drawing the steps in between; 0.05 s becomes one step of
// 1/30 s and one of about 0.0167 s. It does not start emission, so call Play first if that is
// wanted. A paused emitter does not advance.
void ParticleSystem::Simulate(float seconds) {
    Reserve();
    // Whole frames at most this long keep the result close to a real run.
    const float step = 1.0f / 30.0f;
    _submitting = false;
    while (seconds > 0.0f && !_paused) {
        const float dt = std::min(step, seconds);
        seconds -= dt;
        Step(dt);
    }
    _submitting = true;
}

void ParticleSystem::Step(float dt) {
    // Paused particles are still submitted, so they freeze in place instead of vanishing.
    if (_paused) {
        Submit();
        return;
    }
    if (dt < 0.0f) dt = 0.0f;

    // 1. Move and age the live particles; the dead are replaced by the last one.
    Vector3 gravity(0.0f, -9.81f * _desc.gravityModifier, 0.0f);
    // Local particles are stored in the emitter's axes, so world-down has to be turned into those
    // axes to keep pulling downwards when the emitter is rotated.
    if (_desc.simulationSpace == ParticleSimulationSpace::Local && _desc.gravityModifier != 0.0f && transform())
        gravity = transform()->InverseTransformDirection(gravity);
    const Vector3 dv = gravity * dt;
    for (int i = 0; i < _count;) {
        Particle& p = _particles[size_t(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The index is not advanced here, because the particle moved into this slot has yet to
            // be aged itself.
            p = _particles[size_t(--_count)];
            continue;
        }
        p.velocity += dv;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        ++i;
    }

    // 2. Emit.
    if (_burstFired.size() != _desc.bursts.size()) _burstFired.assign(_desc.bursts.size(), 0);
    if (_playing && !_stopping) {
        float emitDt = dt;
        if (_delayLeft > 0.0f) {
            _delayLeft -= dt;
            // The part of the frame left after the delay still emits: with 0.1 s of delay and a dt
            // of 0.25 s, emission runs for 0.15 s.
            emitDt = _delayLeft < 0.0f ? -_delayLeft : 0.0f;
            if (_delayLeft < 0.0f) _delayLeft = 0.0f;
        }
        float remaining = emitDt;
        const float duration = std::max(1e-3f, _desc.duration);
        while (remaining > 0.0f && _playing && !_stopping) {
            const float t0 = _time;
            // Chunks end at the end of the cycle, so a long frame can span a loop. With a duration
            // of 1, _time at 0.9 and 0.3 s remaining, the first chunk covers 0.1 s and the next
            // 0.2 s from the start of the new cycle.
            const float chunk = std::min(remaining, duration - t0);
            const float t1 = t0 + chunk;
            remaining -= chunk;

            // The fraction is carried over, so low rates still emit. At 10 per second, a chunk of
            // 0.25 s adds 2.5: two particles now, and 0.5 kept for later.
            _emitAccumulator += _desc.rateOverTime * chunk;
            const int n = int(_emitAccumulator);
            _emitAccumulator -= float(n);
            EmitCount(n);

            for (size_t b = 0; b < _desc.bursts.size(); ++b) {
                const ParticleBurst& burst = _desc.bursts[b];
                for (;;) {
                    const int k = _burstFired[b];
                    // With cycles at 0 or below, the burst repeats until the end of the duration.
                    // The minimum interval below guarantees that this loop then ends.
                    if (burst.cycles > 0 && k >= burst.cycles) break;
                    const float at = burst.time + float(k) * std::max(1e-3f, burst.interval);
                    // A burst exactly at the end of a chunk waits for the next one, except at the
                    // end of the duration, where no later chunk of this cycle would fire it. With
                    // time 0, interval 0.5, duration 1 and endless cycles, it fires at 0, 0.5 and
                    // 1.
                    if (at >= t1 && !(t1 >= duration && at <= duration)) break;
                    if (at > duration) break;
                    EmitCount(burst.count);
                    ++_burstFired[b];
                }
            }

            _time = t1;
            if (_time >= duration) {
                if (_desc.loop) {
                    _time = 0.0f;
                    std::fill(_burstFired.begin(), _burstFired.end(), 0);
                } else {
                    _stopping = true;  // the last particles live out their lives
                }
            }
            if (chunk <= 0.0f) break;
        }
    }
    // A one-shot emitter counts as playing until its last particle has died; only then are the
    // flags reset.
    if (_stopping && _count == 0) {
        _playing = false;
        _stopping = false;
    }

    Submit();

    if (!IsAlive() && _awakeListed) {
        AwakeList().Remove(this);
        _awakeListed = false;
    }
}

// Step removes particles once their age reaches their lifetime, so life stays below 1 here. The
// curves multiply the start size and start colour rather than replacing them.
void ParticleSystem::Submit() {
    if (_count == 0 || !_submitting) return;
    const bool local = _desc.simulationSpace == ParticleSimulationSpace::Local && transform();
    const Matrix4 toWorld = local ? transform()->LocalToWorldMatrix() : Matrix4(1.0f);
    const bool sizeCurve = !_desc.sizeOverLifetime.empty();
    const bool colorCurve = !_desc.colorOverLifetime.Empty();
    for (int i = 0; i < _count; ++i) {
        const Particle& p = _particles[size_t(i)];
        const float life = p.age / p.lifetime;
        Billboard& b = _billboards[size_t(i)];
        // The transform affects only the position; size and rotation are passed on without the
        // emitter's scale or rotation.
        b.position = local ? Vector3(toWorld * Vector4(p.position, 1.0f)) : p.position;
        const float size = p.startSize * (sizeCurve ? EvaluateKeys(_desc.sizeOverLifetime, life, 1.0f) : 1.0f);
        b.size = Vector2(size);
        b.color = colorCurve ? p.startColor * _desc.colorOverLifetime.Evaluate(life) : p.startColor;
        b.rotation = p.rotation;
    }
    // The buffer is overwritten by the next Submit and may be reallocated by Reserve, so the
    // receiver must not keep the pointer.
    SubmitTarget()(*this, _billboards.data(), size_t(_count));
}

// ---------------------------------------------------------------- settings from JSON

namespace {

using nlohmann::json;

// A number gives a single value and a two-element array a range; other forms silently keep the
// fallback. A non-numeric array element throws instead, which makes LoadDesc fail.
MinMax ReadMinMax(const json& j, MinMax fallback) {
    if (j.is_number()) return MinMax(j.get<float>());
    if (j.is_array() && j.size() == 2) return MinMax(j[0].get<float>(), j[1].get<float>());
    return fallback;
}

Color ReadColor(const json& j, Color fallback) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return fallback;
    return Color(j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f);
}

}  // namespace

// Edits a copy of the current settings, so keys absent from the JSON keep their values and a
// failed load leaves the emitter unchanged. A new maxParticles takes effect at the next Reserve,
// not here.
bool ParticleSystem::LoadDesc(std::string_view text, std::string* error) {
    json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        if (error) *error = "not a JSON object";
        return false;
    }
    ParticleSystemDesc d = _desc;
    try {
        d.duration = j.value("duration", d.duration);
        d.loop = j.value("loop", d.loop);
        d.playOnAwake = j.value("playOnAwake", d.playOnAwake);
        d.startDelay = j.value("startDelay", d.startDelay);
        if (j.contains("startLifetime")) d.startLifetime = ReadMinMax(j["startLifetime"], d.startLifetime);
        if (j.contains("startSpeed")) d.startSpeed = ReadMinMax(j["startSpeed"], d.startSpeed);
        if (j.contains("startSize")) d.startSize = ReadMinMax(j["startSize"], d.startSize);
        if (j.contains("startRotation")) d.startRotation = ReadMinMax(j["startRotation"], d.startRotation);
        if (j.contains("rotationSpeed")) d.rotationSpeed = ReadMinMax(j["rotationSpeed"], d.rotationSpeed);
        if (j.contains("startColor")) d.startColor = ReadColor(j["startColor"], d.startColor);
        d.gravityModifier = j.value("gravityModifier", d.gravityModifier);
        // Any value other than "World" selects Local, without an error.
        if (j.contains("simulationSpace"))
            d.simulationSpace = j["simulationSpace"] == "World" ? ParticleSimulationSpace::World : ParticleSimulationSpace::Local;
        d.maxParticles = j.value("maxParticles", d.maxParticles);
        d.rateOverTime = j.value("rateOverTime", d.rateOverTime);
        if (auto it = j.find("bursts"); it != j.end() && it->is_array()) {
            // The array replaces the old bursts instead of adding to them, so an empty one removes
            // them all.
            d.bursts.clear();
            for (const auto& b : *it)
                d.bursts.push_back({b.value("time", 0.0f), b.value("count", 10), b.value("cycles", 1), b.value("interval", 0.01f)});
        }
        if (auto it = j.find("shape"); it != j.end() && it->is_object()) {
            // A shape object without a type becomes a Cone whatever the current shape is, while
            // its other missing fields keep their current values.
            const std::string type = it->value("type", std::string("Cone"));
            if (type == "Point") d.shape.type = ParticleShapeType::Point;
            else if (type == "Cone") d.shape.type = ParticleShapeType::Cone;
            else if (type == "Sphere") d.shape.type = ParticleShapeType::Sphere;
            else if (type == "Box") d.shape.type = ParticleShapeType::Box;
            else {
                if (error) *error = "unknown shape '" + type + "'";
                return false;
            }
            d.shape.angle = it->value("angle", d.shape.angle);
            d.shape.radius = it->value("radius", d.shape.radius);
            if (it->contains("boxSize")) {
                const auto& b = (*it)["boxSize"];
                d.shape.boxSize = Vector3(b[0].get<float>(), b[1].get<float>(), b[2].get<float>());
            }
            d.shape.fromVolume = it->value("fromVolume", d.shape.fromVolume);
        }
        if (auto it = j.find("sizeOverLifetime"); it != j.end() && it->is_array()) {
            d.sizeOverLifetime.clear();
            // Keys are stored in file order without sorting, so the file must list them by rising
            // time for EvaluateKeys.
            for (const auto& k : *it) d.sizeOverLifetime.emplace_back(k[0].get<float>(), k[1].get<float>());
        }
        if (auto it = j.find("colorOverLifetime"); it != j.end() && it->is_object()) {
            // The whole gradient is replaced: giving only "alpha" also discards the earlier colour
            // keys. These keys may come in any order, since adding them sorts them.
            d.colorOverLifetime = ParticleGradient();
            for (const auto& k : it->value("color", json::array()))
                d.colorOverLifetime.AddColorKey(k[0].get<float>(), Vector3(k[1].get<float>(), k[2].get<float>(), k[3].get<float>()));
            for (const auto& k : it->value("alpha", json::array()))
                d.colorOverLifetime.AddAlphaKey(k[0].get<float>(), k[1].get<float>());
        }
        if (j.contains("texture")) d.texture = Texture::Load(j["texture"].get<std::string>());
        if (j.contains("blend")) d.blend = j["blend"] == "Additive" ? ParticleBlend::Additive : ParticleBlend::Alpha;
        d.layer = j.value("layer", d.layer);
    } catch (const json::exception& e) {
        if (error) *error = e.what();
        return false;
    }
    _desc = std::move(d);
    return true;
}

}  // namespace engine
