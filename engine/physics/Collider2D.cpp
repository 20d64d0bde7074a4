/*
 * Connects 2D colliders to World2D: enabling and disabling add and remove them, and setters store
 * a value before reporting it through ShapeChanged(). Without _state a change just stays in the
 * fields, and shape and point tests answer false.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/internal/World2D.h"

namespace engine {

using physics::detail::World2D;

namespace {
uint64_t gCollider2DSerial = 0;
}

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
    // Setting the same value again returns early and spares the world a change report; the other
    // setters report even an equal value.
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
    // One collider can own several fixtures, so having a shape means the list is not empty.
    return _state && !_state->fixtures.empty();
}

bool Collider2D::OverlapPoint(const Vector2& point) const {
    if (!_state) return false;
    // Syncing comes first so that the test sees transforms moved since the last step.
    World2D::Get().SyncForQuery();
    return World2D::Get().ColliderContains(*_state, point);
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
