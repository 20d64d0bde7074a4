#pragma once
// Queries and settings of the 2D physics world (the x-y plane). It steps once per fixed step
// after the 3D world; callbacks follow the same rules and order as in 3D:
// exits, enters, stays; older collider first; handlers on active objects, enabled or not.
//
// Trigger callbacks fire whenever one side has a Rigidbody2D of any type, including kinematic
// against static or kinematic (pairs the underlying solver would skip are tested here by
// hand). Contact callbacks need a dynamic body on one side.
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes2D.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace engine {

class Collider2D;

class Physics2D {
public:
    static constexpr uint32_t kAllLayers = 0xffffffffu;
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static Vector2 Gravity();
    static void SetGravity(const Vector2& gravity);
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    /// Nearest hit along the ray; a ray that starts inside a collider does not hit it.
    static RaycastHit2D Raycast(const Vector2& origin, const Vector2& direction, float distance = kInfinity,
                                uint32_t layerMask = kDefaultRaycastLayers);
    /// Every collider the ray hits (once each), nearest first.
    static std::vector<RaycastHit2D> RaycastAll(const Vector2& origin, const Vector2& direction,
                                                float distance = kInfinity,
                                                uint32_t layerMask = kDefaultRaycastLayers);

    /// The oldest collider containing the point, or nullptr; the All versions list them all, oldest first.
    static Collider2D* OverlapPoint(const Vector2& point, uint32_t layerMask = kAllLayers);
    static std::vector<Collider2D*> OverlapPointAll(const Vector2& point, uint32_t layerMask = kAllLayers);
    static Collider2D* OverlapCircle(const Vector2& center, float radius, uint32_t layerMask = kAllLayers);
    static std::vector<Collider2D*> OverlapCircleAll(const Vector2& center, float radius,
                                                     uint32_t layerMask = kAllLayers);
    /// A box of `size` turned `angle` degrees about its centre.
    static Collider2D* OverlapBox(const Vector2& center, const Vector2& size, float angle,
                                  uint32_t layerMask = kAllLayers);
    static std::vector<Collider2D*> OverlapBoxAll(const Vector2& center, const Vector2& size, float angle,
                                                  uint32_t layerMask = kAllLayers);

    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    static void SyncTransforms();
    static void Simulate(float seconds);
    static bool AutoSimulation();
    static void SetAutoSimulation(bool on);
};

}  // namespace engine
