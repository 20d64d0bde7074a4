/*
 * Keeps each transform's local pose and derives world values from it through the parent chain. A
 * setter stores the local value and marks the subtree dirty; the world matrix is rebuilt only when
 * somebody asks for it. World-space setters convert their input into the parent's space and then
 * use the local setters. Reparenting keeps parent pointers, child lists and the scene's root list
 * in step, since an object without a parent is listed by its scene instead.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine {

namespace {
uint64_t gVersionCounter = 1;

// Yields translation * rotation * scale: scaling the columns of the rotation matrix applies the
// scale along the object's own axes, before it is turned.
Matrix4 Compose(const Vector3& p, const Quaternion& r, const Vector3& s) {
    Matrix4 m = glm::mat4_cast(r);
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vector4(p, 1.0f);
    return m;
}
}  // namespace

void Transform::MarkDirty() {
    if (_dirty) return;  // descendants of a dirty transform are already dirty
    _dirty = true;
    _version = ++gVersionCounter;
    for (Transform* c : _children) c->MarkDirty();
}

uint64_t Transform::WorldVersion() const { return _version; }
uint64_t Transform::LatestVersion() { return gVersionCounter; }

const Matrix4& Transform::LocalToWorldMatrix() const {
    if (_dirty) {
        Matrix4 local = Compose(_localPosition, _localRotation, _localScale);
        // The recursion cleans the ancestors first, keeping the rule that MarkDirty's early return
        // relies on: nothing below a dirty transform is clean.
        _world = _parent ? _parent->LocalToWorldMatrix() * local : local;
        _dirty = false;
    }
    return _world;
}

Matrix4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

void Transform::SetLocalPosition(const Vector3& p) {
    _localPosition = p;
    // Clears the flag first so MarkDirty does not return early: a second move before anybody reads
    // the matrix still gets a new version.
    _dirty = false;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    _localRotation = glm::normalize(q);
    _dirty = false;
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
    _localScale = s;
    _dirty = false;
    MarkDirty();
}

Vector3 Transform::LocalEulerAngles() const { return ToEulerDegrees(_localRotation); }
void Transform::SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(EulerDegrees(degrees)); }

Vector3 Transform::Position() const { return Vector3(LocalToWorldMatrix()[3]); }

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(_parent ? Vector3(_parent->WorldToLocalMatrix() * Vector4(p, 1.0f)) : p);
}

Quaternion Transform::Rotation() const {
    // Built from rotations alone, not from the matrix, whose columns also carry scale. Normalising
    // stops rounding error from growing along a deep chain.
    return _parent ? glm::normalize(_parent->Rotation() * _localRotation) : _localRotation;
}

void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * q : q);
}

Vector3 Transform::EulerAngles() const { return ToEulerDegrees(Rotation()); }
void Transform::SetEulerAngles(const Vector3& degrees) { SetRotation(EulerDegrees(degrees)); }

// Multiplies axis by axis and ignores rotation between the levels, so under a rotated parent with
// uneven scale it is only an approximation.
Vector3 Transform::LossyScale() const { return _parent ? _parent->LossyScale() * _localScale : _localScale; }

Vector3 Transform::Forward() const { return Rotation() * Vector3(0, 0, 1); }
Vector3 Transform::Right() const { return Rotation() * Vector3(1, 0, 0); }
Vector3 Transform::Up() const { return Rotation() * Vector3(0, 1, 0); }

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(LocalToWorldMatrix() * Vector4(p, 1.0f)); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(WorldToLocalMatrix() * Vector4(p, 1.0f));
}
Vector3 Transform::TransformDirection(const Vector3& d) const { return Rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return glm::inverse(Rotation()) * d; }

// A local delta is turned by the rotation but not scaled: (0, 0, 2) moves two world units along
// Forward even under a parent scaled by 3.
void Transform::Translate(const Vector3& delta, bool worldSpace) {
    if (worldSpace)
        SetPosition(Position() + delta);
    else
        SetPosition(Position() + TransformDirection(delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool worldSpace) {
    Quaternion r = EulerDegrees(eulerDegrees);
    if (worldSpace)
        SetRotation(r * Rotation());
    else
        SetLocalRotation(_localRotation * r);
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
    Vector3 dir = worldTarget - Position();
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    Vector3 up = worldUp;
    // With the default up, a target straight above or below leaves no sideways direction to build
    // a frame from, so z stands in.
    if (std::fabs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = Vector3(0, 0, 1);
    // quatLookAtLH looks down +z, as Forward() does.
    SetRotation(glm::quatLookAtLH(dir, up));
}

// Only links the two; the caller must already have unlinked the child from its old parent or the
// scene's roots, and must mark it dirty afterwards, as SetParent does.
void Transform::AttachChild(Transform* child, int index) {
    child->_parent = this;
    if (index < 0 || index >= static_cast<int>(_children.size()))
        _children.push_back(child);
    else
        _children.insert(_children.begin() + index, child);
}

void Transform::DetachChild(Transform* child) {
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it != _children.end()) _children.erase(it);
    child->_parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (parent && (parent == this || parent->IsChildOf(this))) {
        Log::Error("Cannot parent '{}' under its own descendant '{}'", gameObject()->Name(),
                   parent->gameObject()->Name());
        return;
    }
    // Read before the links change, because all three walk the current parent chain.
    Vector3 worldPos = Position();
    Quaternion worldRot = Rotation();
    Vector3 worldScale = LossyScale();

    GameObject* go = gameObject();
    Scene* oldScene = go->scene();
    if (_parent)
        _parent->DetachChild(this);
    else if (oldScene)
        oldScene->RemoveRoot(go);

    Scene* newScene = parent ? parent->gameObject()->scene() : oldScene;
    if (parent)
        parent->AttachChild(this, -1);
    else if (newScene)
        newScene->AddRoot(go);
    if (newScene != oldScene && newScene) Runtime::Get().MoveSubtreeToScene(go, newScene);

    if (worldPositionStays) {
        Quaternion parentRot = parent ? parent->Rotation() : Quaternion(1, 0, 0, 0);
        Vector3 parentScale = parent ? parent->LossyScale() : Vector3(1.0f);
        _localPosition = parent ? Vector3(parent->WorldToLocalMatrix() * Vector4(worldPos, 1.0f)) : worldPos;
        _localRotation = glm::normalize(glm::inverse(parentRot) * worldRot);
        // Undoes the parent's scale: a world scale of 6 under a parent scale of 2 stores 3. A
        // parent axis scaled to 0 cannot be undone, so that axis stores 0.
        _localScale = Vector3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                              parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                              parentScale.z != 0 ? worldScale.z / parentScale.z : 0);
    }
    // Marked dirty before the hook runs, so that world values read in OnParentChanged are computed
    // under the new parent.
    _dirty = false;
    MarkDirty();
    OnParentChanged();
    go->RefreshActiveInHierarchy();
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    std::vector<Transform*> roots;
    if (_parent) {
        list = &_parent->_children;
    } else if (Scene* s = gameObject()->scene()) {
        for (GameObject* g : s->RootObjects()) roots.push_back(g->transform());
        list = &roots;
    }
    if (!list) return 0;
    auto it = std::find(list->begin(), list->end(), this);
    return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
    if (index < 0) index = 0;
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
        // Clamped after the removal, so the index is the final place: moving A in A, B, C to 2
        // gives B, C, A.
        index = std::min(index, static_cast<int>(siblings.size()));
        siblings.insert(siblings.begin() + index, this);
    } else if (Scene* s = gameObject()->scene()) {
        s->RemoveRoot(gameObject());
        s->AddRoot(gameObject(), index);
    }
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// Takes the first child with a matching name at each level and never backtracks, so a later twin
// of that name is not searched. An empty path returns this transform, and "Shelf/" gives the same
// result as "Shelf".
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->_children)
            if (!c->gameObject()->IsDestroyPending() && c->gameObject()->Name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(current);
}

// A transform counts as its own child here, and null gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == other) return true;
    return false;
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

}  // namespace engine
