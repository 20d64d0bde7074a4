#pragma once
// Base of the 3D colliders. A collider takes part in physics while it is enabled and its object
// is active; it follows its transform (position, rotation and scale). Colliders under a
// Rigidbody (on its object or below it) move with that body; the others are static.
//
// A collider whose size is degenerate (zero, negative or not finite, after scale) is rejected
// with a log line and catches nothing until its size is fixed.
//
// Disabling or destroying a collider drops its overlaps without exit callbacks; enabling it
// again reports enter afresh.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <optional>

namespace engine {

class Rigidbody;
namespace physics::detail {
class World3D;
struct ColliderState;
}  // namespace physics::detail

namespace physics {
void RegisterTypes();
}  // namespace physics

class Collider : public Component {
    friend void physics::RegisterTypes();

public:
    enum class Kind { Box, Sphere, Capsule, Mesh };

    Collider();
    ~Collider() override;

    const char* TypeName() const override { return "Collider"; }
    virtual Kind ShapeKind() const = 0;

    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);

    /// The body this collider moves with (nearest Rigidbody up the hierarchy), or nullptr.
    Rigidbody* AttachedRigidbody() const;
    /// True while the collider is in the physics world with a valid shape.
    bool HasShape() const;

    /// The first value that leaves this collider without a shape (a degenerate scale here or
    /// above, a size that is not positive and finite), or none. The physics world refuses the
    /// collider for it; meshes are checked there, once their triangles are known.
    std::optional<FieldProblem> ShapeProblem() const;
    void CheckFields(std::vector<FieldProblem>& out) const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Subclasses call this after changing a size-like field.
    void ShapeChanged();
    /// The shape's own fields, before scale: a message and the field's key, or none.
    virtual std::optional<FieldProblem> SizeProblem() const { return std::nullopt; }

    bool _isTrigger = false;

private:
    friend class physics::detail::World3D;
    physics::detail::ColliderState* _state = nullptr;
    uint64_t _serial = 0;
};

}  // namespace engine
