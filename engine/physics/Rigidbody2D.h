#pragma once
// A 2D body in the x-y plane. After each step it writes its position (x, y; z kept) and its
// rotation about z back to the transform; moving the transform from code teleports it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes2D.h"

#include <cstdint>

namespace engine {

namespace physics::detail {
class World2D;
struct BodyState2D;
}  // namespace physics::detail

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

enum class RigidbodyConstraints2D : uint32_t {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezeRotation = 4,
    FreezePosition = 3,
    FreezeAll = 7,
};
inline RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return RigidbodyConstraints2D(uint32_t(a) | uint32_t(b));
}

namespace physics {
void RegisterTypes();
}  // namespace physics

class Rigidbody2D : public Component {
    friend void physics::RegisterTypes();

public:
    Rigidbody2D();
    ~Rigidbody2D() override;
    const char* TypeName() const override { return "Rigidbody2D"; }

    RigidbodyType2D BodyType() const { return _bodyType; }
    void SetBodyType(RigidbodyType2D type);
    bool IsKinematic() const { return _bodyType == RigidbodyType2D::Kinematic; }
    float Mass() const { return _mass; }
    void SetMass(float mass);
    float GravityScale() const { return _gravityScale; }
    void SetGravityScale(float scale);
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    RigidbodyConstraints2D Constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints2D constraints);

    Vector2 Velocity() const;
    void SetVelocity(const Vector2& v);
    /// Degrees per second, counter-clockwise.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    Vector2 Position() const;
    /// Degrees about z.
    float Rotation() const;

    void AddForce(const Vector2& force, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    /// Moves the body there during the next step (a kinematic body sweeps; others are placed).
    void MovePosition(const Vector2& position);
    void MoveRotation(float degrees);

    void Sleep();
    void WakeUp();
    bool IsAwake() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class physics::detail::World2D;
    void Push();

    RigidbodyType2D _bodyType = RigidbodyType2D::Dynamic;
    float _mass = 1.0f;
    float _gravityScale = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    RigidbodyConstraints2D _constraints = RigidbodyConstraints2D::None;
    Vector2 _velocity{0.0f};
    float _angularVelocity = 0.0f;
    physics::detail::BodyState2D* _state = nullptr;
};

}  // namespace engine
