/*
 * Keeps a box's centre and size as plain members; the setters are declared apart from the getters
 * because a change must also reach the physics world, and SizeProblem lets the base class judge
 * the size on request.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// An axis-aligned box in the object's local space.
namespace physics {
void RegisterTypes();
}  // namespace physics

class BoxCollider : public Collider {
    friend void physics::RegisterTypes();

public:
    const char* TypeName() const override { return "BoxCollider"; }
    Kind ShapeKind() const override { return Kind::Box; }

    const Vector3& Center() const { return _center; }
    void SetCenter(const Vector3& center);
    const Vector3& Size() const { return _size; }
    void SetSize(const Vector3& size);

protected:
    std::optional<FieldProblem> SizeProblem() const override;

private:
    Vector3 _center{0.0f};
    Vector3 _size{1.0f};
};

}  // namespace engine
