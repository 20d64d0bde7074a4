/*
 * Keeps 3D colliders in step with the physics world. Enabling adds a collider to World3D and
 * disabling removes it, while _state tells whether the world currently holds data for it. Setters
 * store the new value first and then call ShapeChanged(), which passes the change on if that data
 * exists.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/internal/World3D.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {
uint64_t gColliderSerial = 0;
}

using physics::detail::World3D;

// Pre-increment makes the first serial 1, and later colliders get larger ones, so serials follow
// construction order.
Collider::Collider() : _serial(++gColliderSerial) {}

Collider::~Collider() {
    // The derived part is already destroyed here, so nothing reached from this call may use
    // ShapeKind().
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
    // The body recorded by the world wins; the hierarchy is searched just for a collider without
    // state.
    if (_state) return _state->attached;
    return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

bool Collider::HasShape() const {
    return _state && _state->shape;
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
    // Both arrays are replaced before the single notification, so the world is never told of new
    // vertices paired with old indices.
    _vertices = std::move(vertices);
    _indices = std::move(indices);
    ShapeChanged();
}
namespace {
MeshCollider::MeshSource gMeshSource = nullptr;
}
void MeshCollider::SetMeshSource(MeshSource source) {
    // One source serves all mesh colliders; installing it notifies none of them.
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
