#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A sphere; under a non-uniform scale its radius follows the largest axis.
namespace physics {
void RegisterTypes();
}  // namespace physics

class SphereCollider : public Collider {
    friend void physics::RegisterTypes();

public:
    const char* TypeName() const override { return "SphereCollider"; }
    Kind ShapeKind() const override { return Kind::Sphere; }

    const Vector3& Center() const { return _center; }
    void SetCenter(const Vector3& center);
    float Radius() const { return _radius; }
    void SetRadius(float radius);

protected:
    std::optional<FieldProblem> SizeProblem() const override;

private:
    Vector3 _center{0.0f};
    float _radius = 0.5f;
};

}  // namespace engine
