#pragma once
// Results and callbacks of 2D physics (the x-y plane of the transforms).
#include "engine/core/Math.h"

#include <vector>

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

enum class ForceMode2D { Force, Impulse };

/// One hit of a 2D ray cast; converts to false when nothing was hit.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point{0.0f};
    Vector2 normal{0.0f};
    float distance = 0.0f;
    /// Distance as a fraction of the cast's length (0 for an unlimited cast).
    float fraction = 0.0f;
    Rigidbody2D* rigidbody = nullptr;

    explicit operator bool() const { return collider != nullptr; }
    GameObject* gameObject() const;
    Transform* transform() const;
};

struct ContactPoint2D {
    Vector2 point{0.0f};
    /// Points from the other collider towards this one.
    Vector2 normal{0.0f};
    float separation = 0.0f;
};

struct Collision2D {
    Collider2D* collider = nullptr;       ///< the other collider
    Collider2D* otherCollider = nullptr;  ///< this side's collider
    Rigidbody2D* rigidbody = nullptr;     ///< the other collider's body
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    /// The other side's velocity minus this side's, before the step that made contact.
    Vector2 relativeVelocity{0.0f};
    std::vector<ContactPoint2D> contacts;
};

class ITriggerHandler2D {
public:
    virtual ~ITriggerHandler2D() = default;
    virtual void OnTriggerEnter2D(Collider2D* other) {}
    virtual void OnTriggerStay2D(Collider2D* other) {}
    virtual void OnTriggerExit2D(Collider2D* other) {}
};

class ICollisionHandler2D {
public:
    virtual ~ICollisionHandler2D() = default;
    virtual void OnCollisionEnter2D(const Collision2D& collision) {}
    virtual void OnCollisionStay2D(const Collision2D& collision) {}
    virtual void OnCollisionExit2D(const Collision2D& collision) {}
};

}  // namespace engine
