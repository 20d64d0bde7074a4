/*
 * Keeps the 3D colliders in step with the physics world and judges whether their values can form a
 * shape. Enabling adds a collider to World3D and disabling removes it; in between, setters store
 * the new value and go through ShapeChanged, which reaches the world only while _state is set.
 * Values are not checked when set: ShapeProblem looks at the scale first and then asks the
 * subclass through SizeProblem, and CheckFields turns the answer into a report entry.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/internal/ScaleProblem.h"
#include "engine/physics/internal/World3D.h"

#include "engine/core/GameObject.h"

#include <fmt/format.h>

#include <cmath>

namespace engine {

namespace {
uint64_t gColliderSerial = 0;

// NaN and infinity fail isfinite, and zero and negatives fail the comparison, so one call covers
// each bad size.
bool PositiveFinite(float v) {
    return std::isfinite(v) && v > 0.0f;
}
}  // namespace

using physics::detail::World3D;

Collider::Collider() : _serial(++gColliderSerial) {}

Collider::~Collider() {
    // Covers a collider destroyed while still registered, so that the world is not left with a
    // pointer to it.
    if (_state) World3D::Get().RemoveCollider(this);
}

void Collider::OnEnable() {
    World3D::Get().AddCollider(this);
}
void Collider::OnDisable() {
    World3D::Get().RemoveCollider(this);
}

void Collider::ShapeChanged() {
    if (_state) World3D::Get().ColliderChanged(this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    ShapeChanged();
}

Rigidbody* Collider::AttachedRigidbody() const {
    // While registered, the world's own record answers; otherwise the hierarchy is searched on
    // each call, and a component without an object yields null.
    if (_state) return _state->attached;
    return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

bool Collider::HasShape() const {
    return _state && _state->shape;
}

std::optional<FieldProblem> Collider::ShapeProblem() const {
    // Absolute values let mirrored objects through: a scale of (-2, 1, 1) is judged as (2, 1, 1),
    // while a 0 on one axis is refused.
    const Vector3 s = glm::abs(transform()->LossyScale());
    if (!std::isfinite(s.x) || !std::isfinite(s.y) || !std::isfinite(s.z) || s.x <= 0 || s.y <= 0 || s.z <= 0)
        return physics::detail::DegenerateScale(
            transform(), fmt::format("scale ({}, {}, {}) is degenerate", s.x, s.y, s.z), 3);
    return SizeProblem();
}

void Collider::CheckFields(std::vector<FieldProblem>& out) const {
    if (auto problem = ShapeProblem()) {
        problem->message = fmt::format("{} ignored: {}", TypeName(), problem->message);
        out.push_back(std::move(*problem));
    }
}

std::optional<FieldProblem> BoxCollider::SizeProblem() const {
    if (PositiveFinite(_size.x) && PositiveFinite(_size.y) && PositiveFinite(_size.z)) return std::nullopt;
    return FieldProblem{gameObject(), "BoxCollider.size",
                        fmt::format("size ({}, {}, {}) must be positive and finite", _size.x, _size.y, _size.z)};
}

std::optional<FieldProblem> SphereCollider::SizeProblem() const {
    if (PositiveFinite(_radius)) return std::nullopt;
    return FieldProblem{gameObject(), "SphereCollider.radius",
                        fmt::format("radius {} must be positive and finite", _radius)};
}

std::optional<FieldProblem> CapsuleCollider::SizeProblem() const {
    if (PositiveFinite(_radius) && std::isfinite(_height) && _height >= 0) return std::nullopt;
    // The radius takes precedence in the key: with both values bad it is named, while radius 0.5
    // with height -1 names the height.
    return FieldProblem{gameObject(), PositiveFinite(_radius) ? "CapsuleCollider.height" : "CapsuleCollider.radius",
                        fmt::format("radius {} / height {} must be positive and finite", _radius, _height)};
}

void BoxCollider::SetCenter(const Vector3& center) {
    _center = center;
    ShapeChanged();
}
void BoxCollider::SetSize(const Vector3& size) {
    _size = size;
    ShapeChanged();
}

void SphereCollider::SetCenter(const Vector3& center) {
    _center = center;
    ShapeChanged();
}
void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetCenter(const Vector3& center) {
    _center = center;
    ShapeChanged();
}
void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}
void CapsuleCollider::SetHeight(float height) {
    _height = height;
    ShapeChanged();
}
void CapsuleCollider::SetDirection(Direction direction) {
    _direction = direction;
    ShapeChanged();
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices) {
    _vertices = std::move(vertices);
    _indices = std::move(indices);
    ShapeChanged();
}
namespace {
MeshCollider::MeshSource gMeshSource = nullptr;
}
// Replaces one process-wide pointer and calls ShapeChanged on no collider.
void MeshCollider::SetMeshSource(MeshSource source) {
    gMeshSource = source;
}
MeshCollider::MeshSource MeshCollider::GetMeshSource() {
    return gMeshSource;
}

void MeshCollider::SetConvex(bool convex) {
    _convex = convex;
    ShapeChanged();
}

}  // namespace engine
