/*
 * Keeps a 3D body's settings in its own members and mirrors them into a Bullet body while the
 * component is in the physics world. _state is the link between the two: it is null while the body
 * is out of the world, and nearly every method branches on it. Nothing here assigns it; World3D, a
 * friend class, owns that side through AddBody and RemoveBody. Setters store the value first and
 * then push it, so a setting made while disabled is still there when the body is added. Moves are
 * only recorded here and are carried out by the world's step.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/internal/World3D.h"

#include <cmath>

namespace engine {

using physics::detail::FromBt;
using physics::detail::ToBt;
using physics::detail::World3D;

namespace {
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Logs and returns false on NaN or infinity, so that callers can leave the body as it was. One
// such value in the solver would spread to whatever the body touches.
bool CheckFinite(const Rigidbody* rb, const char* what, const Vector3& v) {
    if (Finite(v)) return true;
    Log::Error("Rigidbody on '{}': {} is not finite; ignored",
               rb->gameObject() ? rb->gameObject()->Path() : "?", what);
    return false;
}
}  // namespace

Rigidbody::Rigidbody() = default;

// Covers destruction while still linked to the world, which would otherwise keep simulating a body
// whose component is gone.
Rigidbody::~Rigidbody() {
    if (_state) World3D::Get().RemoveBody(this);
}

void Rigidbody::OnEnable() {
    World3D::Get().AddBody(this);
}
void Rigidbody::OnDisable() {
    World3D::Get().RemoveBody(this);
}

void Rigidbody::Push() {
    if (_state) World3D::Get().ApplyBodySettings(*_state);
}

void Rigidbody::SetMass(float mass) {
    // NaN fails the isfinite test, and zero must not pass because Bullet treats a mass of 0 as a
    // static body. A bad mass is replaced, not ignored: SetMass(0) stores 1e-7.
    if (!std::isfinite(mass) || mass <= 0) {
        Log::Error("Rigidbody on '{}': mass {} must be positive; using 1e-7",
                   gameObject() ? gameObject()->Path() : "?", mass);
        mass = 1e-7f;
    }
    _mass = mass;
    Push();
}

void Rigidbody::SetDrag(float drag) {
    // Negative, NaN and infinite drag all become 0 without a log line; -0.5 gives 0.
    _drag = std::isfinite(drag) && drag > 0 ? drag : 0.0f;
    // Writes -1, which no real step length equals, instead of calling Push as the other settings
    // do.
    if (_state) _state->dampingStep = -1.0f;
}

void Rigidbody::SetAngularDrag(float drag) {
    _angularDrag = std::isfinite(drag) && drag > 0 ? drag : 0.0f;
    if (_state) _state->dampingStep = -1.0f;
}

void Rigidbody::SetUseGravity(bool use) {
    if (_useGravity == use) return;
    _useGravity = use;
    Push();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (_isKinematic == kinematic) return;
    _isKinematic = kinematic;
    Push();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    _constraints = constraints;
    Push();
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    _detection = mode;
    Push();
}

Vector3 Rigidbody::Velocity() const {
    return _state ? FromBt(_state->body->getLinearVelocity()) : _velocity;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (!CheckFinite(this, "velocity", v)) return;
    _velocity = v;
    if (_state && !_isKinematic) {
        // Bullet does not apply the linear factor in this call, so it is done here. With a factor
        // of (0, 1, 1), a velocity of (3, 2, 0) reaches the body as (0, 2, 0), while _velocity
        // keeps the full value.
        _state->body->setLinearVelocity(ToBt(v) * _state->body->getLinearFactor());
        // Setting a velocity does not wake a Bullet body; without this a sleeping one would stay
        // put.
        _state->body->activate(true);
    }
}

Vector3 Rigidbody::AngularVelocity() const {
    return _state ? FromBt(_state->body->getAngularVelocity()) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!CheckFinite(this, "angular velocity", w)) return;
    _angularVelocity = w;
    if (_state && !_isKinematic) {
        _state->body->setAngularVelocity(ToBt(w) * _state->body->getAngularFactor());
        _state->body->activate(true);
    }
}

Vector3 Rigidbody::Position() const {
    return _state ? FromBt(_state->body->getWorldTransform().getOrigin()) : transform()->Position();
}

Quaternion Rigidbody::Rotation() const {
    return _state ? FromBt(_state->body->getWorldTransform().getRotation()) : transform()->Rotation();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    // The finite check comes first, so a bad vector is logged even when the body is out of the
    // world or kinematic and the force would be dropped anyway.
    if (!CheckFinite(this, "force", force) || !_state || _isKinematic) return;
    btRigidBody* body = _state->body.get();
    btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            body->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Multiplying by the mass cancels the solver's division by it. An acceleration of 3 on
            // a mass of 2 becomes a force of 6, which yields 3 again.
            body->applyCentralForce(f * _mass);
            break;
        case ForceMode::Impulse:
            body->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            body->applyCentralImpulse(f * _mass);
            break;
    }
    body->activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!CheckFinite(this, "torque", torque) || !_state || _isKinematic) return;
    btRigidBody* body = _state->body.get();
    btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            body->applyTorque(t);
            break;
        case ForceMode::Impulse:
            body->applyTorqueImpulse(t);
            break;
        // Acceleration-like modes scale by the inertia so the mass drops out.
        case ForceMode::Acceleration:
            // The inverse of the inverse inertia is the world-space inertia itself; Bullet
            // multiplies by the inverse later, leaving the requested angular acceleration.
            body->applyTorque(body->getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::VelocityChange:
            body->applyTorqueImpulse(body->getInvInertiaTensorWorld().inverse() * t);
            break;
    }
    body->activate(true);
}

void Rigidbody::MovePosition(const Vector3& position) {
    if (!CheckFinite(this, "move target", position)) return;
    if (!_state) {
        transform()->SetPosition(position);
        return;
    }
    // Only a request is stored, so a second call before the step replaces the first. Position and
    // turn have separate flags and can be requested independently.
    _state->hasMove = true;
    _state->movePosition = ToBt(position);
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    Quaternion q = rotation;
    // The length test rejects a quaternion too near zero to have a direction. Other lengths are
    // accepted and normalised below: (0, 0, 0, 2) becomes (0, 0, 0, 1).
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w) ||
        glm::length(glm::vec4(q.x, q.y, q.z, q.w)) < 1e-6f) {
        Log::Error("Rigidbody on '{}': move rotation is not a rotation; ignored",
                   gameObject() ? gameObject()->Path() : "?");
        return;
    }
    q = glm::normalize(q);
    if (!_state) {
        transform()->SetRotation(q);
        return;
    }
    _state->hasTurn = true;
    _state->moveRotation = ToBt(q);
}

void Rigidbody::Sleep() {
    if (!_state || _isKinematic) return;
    // Velocities are cleared before sleeping so that a later WakeUp does not resume the old
    // motion.
    _state->body->setLinearVelocity(btVector3(0, 0, 0));
    _state->body->setAngularVelocity(btVector3(0, 0, 0));
    // The forced variant is needed because setActivationState leaves a body alone when its
    // deactivation has been disabled.
    _state->body->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (_state) _state->body->activate(true);
}

// False for a body out of the world, so false does not prove that it is being simulated.
bool Rigidbody::IsSleeping() const {
    return _state && !_state->body->isActive();
}

}  // namespace engine
