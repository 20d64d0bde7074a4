/*
 * Wraps a Box2D body in the same way as the 3D component: members hold the settings, _state links
 * to the live body, and Push copies settings across when that link exists. Angles are degrees at
 * this interface and radians inside Box2D, so each angle or angular velocity is converted on its
 * way in or out. Forces and velocities go straight to the body, while moves are recorded for the
 * next step. Out of the world, velocities are kept in members, moves act on the transform, and
 * forces are dropped.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/internal/World2D.h"

#include <cmath>

namespace engine {

using physics::detail::World2D;

namespace {
bool Finite(const Vector2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Takes the result of the test instead of the value, so one function serves both vectors and plain
// floats.
bool CheckFinite(const Rigidbody2D* rb, const char* what, bool ok) {
    if (!ok)
        Log::Error("Rigidbody2D on '{}': {} is not finite; ignored",
                   rb->gameObject() ? rb->gameObject()->Path() : "?", what);
    return ok;
}
}  // namespace

Rigidbody2D::Rigidbody2D() = default;

Rigidbody2D::~Rigidbody2D() {
    if (_state) World2D::Get().RemoveBody(this);
}

void Rigidbody2D::OnEnable() {
    World2D::Get().AddBody(this);
}
void Rigidbody2D::OnDisable() {
    World2D::Get().RemoveBody(this);
}

void Rigidbody2D::Push() {
    if (_state) World2D::Get().ApplyBodySettings(*_state);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    // Stored and pushed even when the type is unchanged; there is no early return as in the 3D
    // SetIsKinematic.
    _bodyType = type;
    Push();
}

void Rigidbody2D::SetMass(float mass) {
    if (!std::isfinite(mass) || mass <= 0) {
        Log::Error("Rigidbody2D on '{}': mass {} must be positive; using 1e-4",
                   gameObject() ? gameObject()->Path() : "?", mass);
        mass = 1e-4f;
    }
    _mass = mass;
    Push();
}

void Rigidbody2D::SetGravityScale(float scale) {
    // A bad scale is refused and the old one kept, whereas a bad mass is replaced and a bad drag
    // becomes 0. Negative scales are accepted.
    if (!CheckFinite(this, "gravity scale", std::isfinite(scale))) return;
    _gravityScale = scale;
    Push();
}

void Rigidbody2D::SetDrag(float drag) {
    _drag = std::isfinite(drag) && drag > 0 ? drag : 0.0f;
    Push();
}

void Rigidbody2D::SetAngularDrag(float drag) {
    _angularDrag = std::isfinite(drag) && drag > 0 ? drag : 0.0f;
    Push();
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D constraints) {
    _constraints = constraints;
    Push();
}

Vector2 Rigidbody2D::Velocity() const {
    if (!_state) return _velocity;
    b2Vec2 v = _state->body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(const Vector2& v) {
    if (!CheckFinite(this, "velocity", Finite(v))) return;
    _velocity = v;
    // No explicit wake is needed: Box2D wakes the body itself for a non-zero velocity and ignores
    // the call on a static one.
    if (_state) _state->body->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float Rigidbody2D::AngularVelocity() const {
    return _state ? _state->body->GetAngularVelocity() * Mathf::Rad2Deg : _angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!CheckFinite(this, "angular velocity", std::isfinite(degreesPerSecond))) return;
    _angularVelocity = degreesPerSecond;
    // Box2D wants radians per second, so 180 is passed as about 3.1416, while the member keeps
    // degrees.
    if (_state) _state->body->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

Vector2 Rigidbody2D::Position() const {
    if (!_state) return Vector2(transform()->Position());
    b2Vec2 p = _state->body->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::Rotation() const {
    // Box2D does not wrap its angle, so a body that has turned one and a quarter times reports
    // 450.
    if (_state) return _state->body->GetAngle() * Mathf::Rad2Deg;
    Vector3 r = transform()->Right();
    // Without a body, the angle is that of the transform's right axis projected on the x-y plane.
    // A right axis of (0, 1, 0) gives atan2(1, 0), or 90 degrees; results stay within -180 to 180.
    return std::atan2(r.y, r.x) * Mathf::Rad2Deg;
}

void Rigidbody2D::AddForce(const Vector2& force, ForceMode2D mode) {
    if (!CheckFinite(this, "force", Finite(force)) || !_state) return;
    b2Vec2 f(force.x, force.y);
    // A force acts over the next step, while an impulse changes velocity at once: 6 on a mass of 2
    // adds 3. Box2D applies either only to dynamic bodies, so no type check is needed; the true
    // argument wakes a sleeping body.
    if (mode == ForceMode2D::Force)
        _state->body->ApplyForceToCenter(f, true);
    else
        _state->body->ApplyLinearImpulseToCenter(f, true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!CheckFinite(this, "torque", std::isfinite(torque)) || !_state) return;
    if (mode == ForceMode2D::Force)
        _state->body->ApplyTorque(torque, true);
    else
        _state->body->ApplyAngularImpulse(torque, true);
}

void Rigidbody2D::MovePosition(const Vector2& position) {
    if (!CheckFinite(this, "move target", Finite(position))) return;
    if (!_state) {
        Vector3 p = transform()->Position();
        // The depth is carried over because the 2D position has no z to supply.
        transform()->SetPosition({position.x, position.y, p.z});
        return;
    }
    // Static bodies ignore moves once in the world. The check comes after the branch above, so out
    // of the world even a static body's transform is moved.
    if (_bodyType == RigidbodyType2D::Static) return;
    _state->hasMove = true;
    _state->movePosition = b2Vec2(position.x, position.y);
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!CheckFinite(this, "move rotation", std::isfinite(degrees))) return;
    if (!_state) {
        // Replaces the whole rotation with a pure turn about z, so a tilt about x or y is lost.
        transform()->SetRotation(glm::angleAxis(degrees * Mathf::Deg2Rad, Vector3(0, 0, 1)));
        return;
    }
    if (_bodyType == RigidbodyType2D::Static) return;
    _state->hasTurn = true;
    _state->moveAngle = degrees * Mathf::Deg2Rad;
}

void Rigidbody2D::Sleep() {
    // Box2D clears velocities and pending forces when a body is put to sleep, so they are not
    // zeroed by hand as in 3D.
    if (_state) _state->body->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
    if (_state) _state->body->SetAwake(true);
}

bool Rigidbody2D::IsAwake() const {
    return _state && _state->body->IsAwake();
}

}  // namespace engine
