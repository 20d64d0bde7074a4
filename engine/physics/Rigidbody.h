#pragma once
// A 3D body simulated in the fixed step. Its colliders are the ones on its object and below it
// (down to the next Rigidbody). After each step a dynamic body writes its pose back to its
// transform; moving the transform from code teleports the body (velocity kept).
// A kinematic body is moved only by code (MovePosition/MoveRotation or its transform) and
// pushes dynamic bodies out of its way.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

#include <cstdint>

namespace engine {

namespace physics::detail {
class World3D;
struct BodyState;
}  // namespace physics::detail

/// Axes a body may not move along or turn about (flags, combine with |).
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
    FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(uint32_t(a) | uint32_t(b));
}
inline bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (uint32_t(set) & uint32_t(flag)) == uint32_t(flag);
}

enum class CollisionDetectionMode {
    Discrete,
    /// Swept tests so fast small bodies do not pass through thin walls (for a body whose one
    /// collider sits at the body's origin; compound bodies step discretely).
    Continuous,
};

namespace physics {
void RegisterTypes();
}  // namespace physics

class Rigidbody : public Component {
    friend void physics::RegisterTypes();

public:
    Rigidbody();
    ~Rigidbody() override;
    const char* TypeName() const override { return "Rigidbody"; }

    float Mass() const { return _mass; }
    void SetMass(float mass);
    /// Linear drag per second (0 = none).
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints Constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints constraints);
    CollisionDetectionMode GetCollisionDetectionMode() const { return _detection; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);

    Vector3 Velocity() const;
    void SetVelocity(const Vector3& v);
    /// Radians per second about each world axis.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& w);

    /// The simulated pose (the transform's, until the body first steps).
    Vector3 Position() const;
    Quaternion Rotation() const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    /// Moves the body to `position` during the next step (a kinematic body sweeps there and
    /// pushes what is in the way; a dynamic one is placed there).
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class physics::detail::World3D;
    void Push();  // copies the settings into the simulated body

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    CollisionDetectionMode _detection = CollisionDetectionMode::Discrete;
    Vector3 _velocity{0.0f};  // kept while the body is out of the world
    Vector3 _angularVelocity{0.0f};
    physics::detail::BodyState* _state = nullptr;
};

}  // namespace engine
