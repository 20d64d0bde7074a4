#pragma once
// Results and callbacks of 3D physics: ray hits, collisions and the handler interfaces that
// components implement to hear about triggers and collisions.
#include "engine/core/Math.h"
#include "engine/render/Ray.h"

#include <cstdint>
#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// Whether a query sees trigger colliders.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

/// How AddForce interprets its vector.
enum class ForceMode {
    Force,           ///< mass * distance / time^2, applied over the next step
    Acceleration,    ///< distance / time^2, mass ignored
    Impulse,         ///< mass * distance / time, at once
    VelocityChange,  ///< distance / time, at once, mass ignored
};

/// One hit of a ray or sphere cast. The pointers are valid until objects are next destroyed.
struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;
    /// The body the collider belongs to, or nullptr for a static collider.
    Rigidbody* rigidbody = nullptr;

    GameObject* gameObject() const;
    Transform* transform() const;
};

struct ContactPoint {
    Vector3 point{0.0f};
    /// Points from the other collider towards this one.
    Vector3 normal{0.0f};
    /// Negative when the shapes overlap.
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// What a collision handler hears about the other side of a contact.
struct Collision {
    Collider* collider = nullptr;    ///< the other collider
    Rigidbody* rigidbody = nullptr;  ///< the other collider's body (nullptr when static)
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    /// The other side's velocity minus this side's, measured before the step that made contact.
    Vector3 relativeVelocity{0.0f};
    /// Total impulse the solver applied to this side in the step.
    Vector3 impulse{0.0f};
    std::vector<ContactPoint> contacts;
};

/// Implemented by components that want to hear about trigger overlaps of their object's
/// colliders (or of the colliders of their object's body).
class ITriggerHandler {
public:
    virtual ~ITriggerHandler() = default;
    virtual void OnTriggerEnter(Collider* other) {}
    virtual void OnTriggerStay(Collider* other) {}
    virtual void OnTriggerExit(Collider* other) {}
};

/// Implemented by components that want to hear about contacts of their object's colliders.
class ICollisionHandler {
public:
    virtual ~ICollisionHandler() = default;
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionStay(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}
};

}  // namespace engine
