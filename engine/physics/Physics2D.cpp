/*
 * Static entry points for 2D physics that hand their work to the World2D returned by
 * World2D::Get(), where gravity, the layer matrix and the two flags are kept. Overlap queries
 * first check their numbers and build a Box2D shape with a transform; ray and point queries pass
 * their arguments straight on. The single-result forms take the first entry of a result list, so
 * they depend on the order in which World2D fills it.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/internal/World2D.h"

#include <cmath>

namespace engine {

using physics::detail::World2D;

// A missed ray leaves collider null, so this gives nullptr for a miss and callers need not test
// the hit first.
GameObject* RaycastHit2D::gameObject() const {
    return collider ? collider->gameObject() : nullptr;
}
Transform* RaycastHit2D::transform() const {
    return collider ? collider->transform() : nullptr;
}

Vector2 Physics2D::Gravity() {
    return World2D::Get().Gravity();
}
void Physics2D::SetGravity(const Vector2& gravity) {
    World2D::Get().SetGravity(gravity);
}
bool Physics2D::QueriesHitTriggers() {
    return World2D::Get().queriesHitTriggers;
}
void Physics2D::SetQueriesHitTriggers(bool hit) {
    World2D::Get().queriesHitTriggers = hit;
}

RaycastHit2D Physics2D::Raycast(const Vector2& origin, const Vector2& direction, float distance,
                                uint32_t layerMask) {
    // One buffer serves all calls, so two threads must not run Raycast at once. The hit is
    // returned by value, so a later ray cannot change it.
    static std::vector<RaycastHit2D> hits;  // kept from ray to ray: a ray allocates nothing
    World2D::Get().Raycast(origin, direction, distance, layerMask, false, hits);
    // A miss returns a default hit, whose null collider makes it convert to false.
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(const Vector2& origin, const Vector2& direction,
                                                float distance, uint32_t layerMask) {
    return World2D::Get().Raycast(origin, direction, distance, layerMask, true);
}

Collider2D* Physics2D::OverlapPoint(const Vector2& point, uint32_t layerMask) {
    auto found = World2D::Get().OverlapPoint(point, layerMask, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(const Vector2& point, uint32_t layerMask) {
    return World2D::Get().OverlapPoint(point, layerMask, false);
}

namespace {
// The radius must be above zero; OverlapBoxAll passes a dummy radius of 1 to test just its centre.
bool ValidCircle(const Vector2& c, float r) {
    return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(r) && r > 0;
}
}  // namespace

Collider2D* Physics2D::OverlapCircle(const Vector2& center, float radius, uint32_t layerMask) {
    auto all = ValidCircle(center, radius) ? OverlapCircleAll(center, radius, layerMask)
                                           : std::vector<Collider2D*>{};
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(const Vector2& center, float radius,
                                                     uint32_t layerMask) {
    if (!ValidCircle(center, radius)) return {};
    b2CircleShape circle;
    circle.m_radius = radius;
    // The shape keeps its own centre at the origin, so this transform alone places the circle.
    b2Transform xf(b2Vec2(center.x, center.y), b2Rot(0));
    return World2D::Get().Overlap(circle, xf, layerMask, false);
}

Collider2D* Physics2D::OverlapBox(const Vector2& center, const Vector2& size, float angle,
                                  uint32_t layerMask) {
    auto all = OverlapBoxAll(center, size, angle, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(const Vector2& center, const Vector2& size, float angle,
                                                  uint32_t layerMask) {
    // The size test is negated as a whole; a NaN side fails its comparison and gives an empty
    // result, as zero or negative sides do.
    if (!ValidCircle(center, 1.0f) || !std::isfinite(angle) ||
        !(size.x > 0 && size.y > 0 && std::isfinite(size.x) && std::isfinite(size.y)))
        return {};
    b2PolygonShape box;
    // SetAsBox takes half extents: a size of 4 by 2 passes 2 and 1.
    box.SetAsBox(size.x * 0.5f, size.y * 0.5f);
    // b2Rot expects radians, so 90 degrees becomes about 1.571.
    b2Transform xf(b2Vec2(center.x, center.y), b2Rot(angle * Mathf::Deg2Rad));
    return World2D::Get().Overlap(box, xf, layerMask, false);
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    World2D::Get().IgnoreLayerCollision(layerA, layerB, ignore);
}
bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    return World2D::Get().LayersIgnored(layerA, layerB);
}
void Physics2D::SyncTransforms() {
    World2D::Get().SyncTransforms();
}
void Physics2D::Simulate(float seconds) {
    // The autoSimulation flag is not consulted here.
    World2D::Get().Step(seconds);
}
bool Physics2D::AutoSimulation() {
    return World2D::Get().autoSimulation;
}
void Physics2D::SetAutoSimulation(bool on) {
    World2D::Get().autoSimulation = on;
}

}  // namespace engine
