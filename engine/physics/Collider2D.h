#pragma once
// Base of the 2D colliders: shapes in the x-y plane of the object's transform (position,
// rotation about z and scale). Colliders under a Rigidbody2D move with it; the others are
// static. Degenerate shapes are rejected with a log line, as in 3D; disabling a collider drops
// its overlaps without exit callbacks.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class Rigidbody2D;
namespace physics::detail {
class World2D;
struct ColliderState2D;
}  // namespace physics::detail

namespace physics {
void RegisterTypes();
}  // namespace physics

class Collider2D : public Component {
    friend void physics::RegisterTypes();

public:
    enum class Kind { Box, Circle, Polygon, Edge };

    Collider2D();
    ~Collider2D() override;
    const char* TypeName() const override { return "Collider2D"; }
    virtual Kind ShapeKind() const = 0;

    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    /// Shift of the shape in the object's local x-y plane.
    const Vector2& Offset() const { return _offset; }
    void SetOffset(const Vector2& offset);

    Rigidbody2D* AttachedRigidbody() const;
    bool HasShape() const;
    /// Whether a world point lies inside this collider.
    bool OverlapPoint(const Vector2& point) const;

    /// The first value that leaves this collider without a shape (a degenerate scale here or
    /// above, an offset, size or point that is not usable), or none; the physics world refuses
    /// the collider for it.
    std::optional<FieldProblem> ShapeProblem() const;
    void CheckFields(std::vector<FieldProblem>& out) const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void ShapeChanged();
    /// The shape's own fields (size, radius, points) under the given absolute scale.
    virtual std::optional<FieldProblem> SizeProblem(const Vector2& scale) const = 0;

private:
    friend class physics::detail::World2D;
    bool _isTrigger = false;
    Vector2 _offset{0.0f};
    physics::detail::ColliderState2D* _state = nullptr;
    uint64_t _serial = 0;
};

class BoxCollider2D : public Collider2D {
    friend void physics::RegisterTypes();

public:
    const char* TypeName() const override { return "BoxCollider2D"; }
    Kind ShapeKind() const override { return Kind::Box; }
    const Vector2& Size() const { return _size; }
    void SetSize(const Vector2& size);

protected:
    std::optional<FieldProblem> SizeProblem(const Vector2& scale) const override;

private:
    Vector2 _size{1.0f};
};

class CircleCollider2D : public Collider2D {
    friend void physics::RegisterTypes();

public:
    const char* TypeName() const override { return "CircleCollider2D"; }
    Kind ShapeKind() const override { return Kind::Circle; }
    /// Under a non-uniform scale the radius follows the larger of x and y.
    float Radius() const { return _radius; }
    void SetRadius(float radius);

protected:
    std::optional<FieldProblem> SizeProblem(const Vector2& scale) const override;

private:
    float _radius = 0.5f;
};

/// A simple polygon (convex or not, either winding); non-convex ones are split into triangles.
class PolygonCollider2D : public Collider2D {
    friend void physics::RegisterTypes();

public:
    const char* TypeName() const override { return "PolygonCollider2D"; }
    Kind ShapeKind() const override { return Kind::Polygon; }
    const std::vector<Vector2>& Points() const { return _points; }
    void SetPoints(std::vector<Vector2> points);

protected:
    std::optional<FieldProblem> SizeProblem(const Vector2& scale) const override;

private:
    std::vector<Vector2> _points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

/// An open line through its points; it has no inside (OverlapPoint never hits it).
class EdgeCollider2D : public Collider2D {
    friend void physics::RegisterTypes();

public:
    const char* TypeName() const override { return "EdgeCollider2D"; }
    Kind ShapeKind() const override { return Kind::Edge; }
    const std::vector<Vector2>& Points() const { return _points; }
    void SetPoints(std::vector<Vector2> points);

protected:
    std::optional<FieldProblem> SizeProblem(const Vector2& scale) const override;

private:
    std::vector<Vector2> _points{{-0.5f, 0.0f}, {0.5f, 0.0f}};
};

}  // namespace engine
