#pragma once
// Queries and settings of the 3D physics world. The world steps once per fixed step
// (Time::fixedDeltaTime) after components' FixedUpdate; trigger and collision callbacks of a
// step go out right after it, in a deterministic order: exits, then enters, then stays, each
// ordered by the pair's colliders (older collider first), and within a pair the older
// collider's side first.
//
// Callbacks go to every component implementing ITriggerHandler / ICollisionHandler on the
// collider's object and on its body's object, enabled or not, as long as the object is active.
// Trigger callbacks need a Rigidbody (any kind) on one side; collision callbacks need a
// dynamic body on one side.
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace engine {

class Collider;

class Physics {
public:
    static constexpr uint32_t kAllLayers = 0xffffffffu;
    static constexpr int kIgnoreRaycastLayer = 2;
    /// Every layer but "ignore ray cast".
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static Vector3 Gravity();
    static void SetGravity(const Vector3& gravity);
    /// Whether queries see triggers when they ask for QueryTriggerInteraction::UseGlobal.
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    /// Nearest hit along the ray within maxDistance on the layers in layerMask. A ray that
    /// starts inside a collider does not hit that collider.
    static std::optional<RaycastHit> Raycast(
        const Ray& ray, float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every collider the ray hits (once each), nearest first.
    static std::vector<RaycastHit> RaycastAll(
        const Ray& ray, float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Nearest hit of a sphere swept along the ray (point and normal on the hit surface).
    static std::optional<RaycastHit> SphereCast(
        const Ray& ray, float radius, float maxDistance = kInfinity,
        uint32_t layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Colliders touching or inside the sphere, in a stable order (older colliders first).
    static std::vector<Collider*> OverlapSphere(
        const Vector3& center, float radius, uint32_t layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Layer collision matrix: colliders on ignored layer pairs pass through each other and
    /// raise no callbacks. Bodies use their own object's layer for all their colliders.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    /// Pushes transform changes into the world now (queries and steps do this on their own when
    /// any transform moved).
    static void SyncTransforms();
    /// Runs one step of `seconds` at once (tools and tests; the frame loop steps on its own).
    static void Simulate(float seconds);
    /// When false the frame loop does not step the world (Simulate still does).
    static bool AutoSimulation();
    static void SetAutoSimulation(bool on);
};

}  // namespace engine
