#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A capsule along a local axis; height is end to end (caps included) and never less than
/// the diameter.
namespace physics {
void RegisterTypes();
}  // namespace physics

class CapsuleCollider : public Collider {
    friend void physics::RegisterTypes();

public:
    enum class Direction { X = 0, Y = 1, Z = 2 };

    const char* TypeName() const override { return "CapsuleCollider"; }
    Kind ShapeKind() const override { return Kind::Capsule; }

    const Vector3& Center() const { return _center; }
    void SetCenter(const Vector3& center);
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    Direction GetDirection() const { return _direction; }
    void SetDirection(Direction direction);

protected:
    std::optional<FieldProblem> SizeProblem() const override;

private:
    Vector3 _center{0.0f};
    float _radius = 0.5f;
    float _height = 2.0f;
    Direction _direction = Direction::Y;
};

}  // namespace engine
