/*
 * Registers 2D colliders with World2D and checks their values: enabling adds them, disabling
 * removes them, and setters store a value and notify the world through ShapeChanged if _state is
 * set. Checks run on request, in a fixed order: ShapeProblem tests scale, then offset, then passes
 * the absolute scale to the subclass's SizeProblem. Boxes and circles test their own fields,
 * polygons also weigh their area against the scale, and edges measure their points after the
 * transform.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/internal/Polygon2D.h"
#include "engine/physics/internal/ScaleProblem.h"
#include "engine/physics/internal/World2D.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace engine {

using physics::detail::World2D;

namespace {
uint64_t gCollider2DSerial = 0;

bool Finite(const Vector2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Stops at the first bad point; an empty list passes, so callers must check the number of points
// themselves.
std::optional<FieldProblem> PointsProblem(const GameObject* go, const char* key,
                                          const std::vector<Vector2>& points) {
    for (const Vector2& p : points)
        if (!Finite(p)) return FieldProblem{go, key, "a point is not finite"};
    return std::nullopt;
}
}  // namespace

Collider2D::Collider2D() : _serial(++gCollider2DSerial) {}

Collider2D::~Collider2D() {
    if (_state) World2D::Get().RemoveCollider(this);
}

void Collider2D::OnEnable() {
    World2D::Get().AddCollider(this);
}
void Collider2D::OnDisable() {
    World2D::Get().RemoveCollider(this);
}

void Collider2D::ShapeChanged() {
    if (_state) World2D::Get().ColliderChanged(this);
}

void Collider2D::SetIsTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    ShapeChanged();
}

void Collider2D::SetOffset(const Vector2& offset) {
    _offset = offset;
    ShapeChanged();
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
    if (_state) return _state->attached;
    return gameObject() ? gameObject()->GetComponentInParent<Rigidbody2D>() : nullptr;
}

bool Collider2D::HasShape() const {
    return _state && !_state->fixtures.empty();
}

bool Collider2D::OverlapPoint(const Vector2& point) const {
    if (!_state) return false;
    // Synchronises before the containment test, so that the answer does not come from a stale
    // world.
    World2D::Get().SyncForQuery();
    return World2D::Get().ColliderContains(*_state, point);
}

std::optional<FieldProblem> Collider2D::ShapeProblem() const {
    const Vector3 s3 = transform()->LossyScale();
    // Only x and y count, so a z scale of 0 is accepted here; the sign is dropped, so (-1, 2) is
    // judged as (1, 2).
    const Vector2 scale(std::fabs(s3.x), std::fabs(s3.y));
    if (!Finite(scale) || scale.x <= 0 || scale.y <= 0)
        return physics::detail::DegenerateScale(transform(),
                                                fmt::format("scale ({}, {}) is degenerate", scale.x, scale.y), 2);
    if (!Finite(_offset)) return FieldProblem{gameObject(), std::string(TypeName()) + ".offset", "offset is not finite"};
    return SizeProblem(scale);
}

void Collider2D::CheckFields(std::vector<FieldProblem>& out) const {
    if (auto problem = ShapeProblem()) {
        problem->message = fmt::format("{} ignored: {}", TypeName(), problem->message);
        out.push_back(std::move(*problem));
    }
}

std::optional<FieldProblem> BoxCollider2D::SizeProblem(const Vector2&) const {
    if (Finite(_size) && _size.x > 0 && _size.y > 0) return std::nullopt;
    return FieldProblem{gameObject(), "BoxCollider2D.size",
                        fmt::format("size ({}, {}) must be positive and finite", _size.x, _size.y)};
}

std::optional<FieldProblem> CircleCollider2D::SizeProblem(const Vector2&) const {
    if (std::isfinite(_radius) && _radius > 0) return std::nullopt;
    return FieldProblem{gameObject(), "CircleCollider2D.radius",
                        fmt::format("radius {} must be positive and finite", _radius)};
}

std::optional<FieldProblem> PolygonCollider2D::SizeProblem(const Vector2& scale) const {
    using namespace physics::detail;
    if (auto problem = PointsProblem(gameObject(), "PolygonCollider2D.points", _points)) return problem;
    const float area = _points.size() >= 3 ? SignedArea(_points) : 0.0f;
    // Area grows with the product of the two scales: a unit square at scale (2, 3) is tested as 6.
    // The limit is the square of Box2D's slop length, and fewer than three points count as area 0.
    if (std::fabs(area) * scale.x * scale.y < b2_linearSlop * b2_linearSlop)
        return FieldProblem{gameObject(), "PolygonCollider2D.points",
                            fmt::format("polygon of {} points has no area", _points.size())};
    std::vector<Vector2> ccw = _points;
    // A negative signed area marks the opposite winding; the reversal is done on a copy, so
    // _points keeps the order it was given in.
    if (area < 0) std::reverse(ccw.begin(), ccw.end());
    // Convex outlines within Box2D's vertex limit pass at once; concave or larger ones must be
    // free of crossings and yield at least one triangle.
    if (ccw.size() <= size_t(b2_maxPolygonVertices) && IsConvex(ccw)) return std::nullopt;
    if (SelfCrossing(ccw) || Triangulate(ccw).empty())
        return FieldProblem{gameObject(), "PolygonCollider2D.points", "polygon crosses itself"};
    return std::nullopt;
}

std::optional<FieldProblem> EdgeCollider2D::SizeProblem(const Vector2&) const {
    if (auto problem = PointsProblem(gameObject(), "EdgeCollider2D.points", _points)) return problem;
    // Box2D needs the points of a chain apart, measured where they end up.
    const Transform* t = transform();
    const Vector2 off = Offset();
    size_t distinct = 0;
    Vector3 last(0.0f);
    for (const Vector2& p : _points) {
        const Vector3 w = t->TransformPoint(Vector3(off + p, 0.0f));
        const Vector2 d(w.x - last.x, w.y - last.y);
        // Compares with the last kept point, not the previous one: with slop s, points at 0, 0.6s
        // and 1.2s count as two, since the third is 1.2s from the first. The first point is kept
        // whatever its distance from the origin.
        if (distinct > 0 && d.x * d.x + d.y * d.y < b2_linearSlop * b2_linearSlop) continue;
        last = w;
        ++distinct;
    }
    if (distinct >= 2) return std::nullopt;
    return FieldProblem{gameObject(), "EdgeCollider2D.points", "edge needs two distinct points"};
}

void BoxCollider2D::SetSize(const Vector2& size) {
    _size = size;
    ShapeChanged();
}

void CircleCollider2D::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    _points = std::move(points);
    ShapeChanged();
}

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
    _points = std::move(points);
    ShapeChanged();
}

}  // namespace engine
