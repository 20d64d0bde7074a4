#pragma once
// Position, rotation and scale of a game object, and the parent/child hierarchy.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string_view>
#include <vector>

namespace engine {

class Transform : public Component {
public:
    const char* TypeName() const override { return "Transform"; }

    // Local space
    const Vector3& LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& p);
    const Quaternion& LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);
    const Vector3& LocalScale() const { return _localScale; }
    void SetLocalScale(const Vector3& s);

    // World space
    Vector3 Position() const;
    void SetPosition(const Vector3& p);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 EulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    Vector3 LossyScale() const;

    Vector3 Forward() const;  ///< +z
    Vector3 Right() const;    ///< +x
    Vector3 Up() const;       ///< +y

    const Matrix4& LocalToWorldMatrix() const;
    Matrix4 WorldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;
    Vector3 InverseTransformDirection(const Vector3& d) const;

    void Translate(const Vector3& delta, bool worldSpace = false);
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3(0, 1, 0));

    /// True for a RectTransform (a cheap test for the layout code).
    bool IsRect() const { return _isRect; }

    // Hierarchy
    Transform* Parent() const { return _parent; }
    /// Reparents; with worldPositionStays the world pose is kept. A null parent makes a root.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const { return _children.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& Children() const { return _children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    /// Descendant by relative path ("Shelf/Key"), or nullptr.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;
    Transform* Root();

    /// Increases whenever this transform's world matrix may have changed (for caches).
    uint64_t WorldVersion() const;
    /// The newest version handed out to any transform: unchanged means nothing moved anywhere.
    static uint64_t LatestVersion();

protected:
    bool _isRect = false;
    /// Called after the parent changed (a RectTransform re-lays itself out in the new parent).
    virtual void OnParentChanged() {}

private:
    friend class GameObject;
    friend class Scene;
    friend class Runtime;
    void MarkDirty();
    void AttachChild(Transform* child, int index);
    void DetachChild(Transform* child);

    Vector3 _localPosition{0.0f};
    Quaternion _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 _localScale{1.0f};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    mutable Matrix4 _world{1.0f};
    mutable bool _dirty = true;
    uint64_t _version = 1;
};

}  // namespace engine
