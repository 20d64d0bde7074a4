/*
 * Forwards the static 3D physics interface to the single World3D instance, which holds the
 * settings and does the queries and stepping. Nothing is cached here, so each call acts on the
 * world's current state. Default arguments live in the header, and arguments are passed on
 * unchecked.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/internal/World3D.h"

#include "engine/core/GameObject.h"

namespace engine {

using physics::detail::World3D;

GameObject* RaycastHit::gameObject() const {
    // The object is looked up through the collider on each call, not stored in the hit; a hit
    // without a collider gives nullptr.
    return collider ? collider->gameObject() : nullptr;
}
Transform* RaycastHit::transform() const {
    return collider ? collider->transform() : nullptr;
}

Vector3 Physics::Gravity() {
    return World3D::Get().Gravity();
}
void Physics::SetGravity(const Vector3& gravity) {
    World3D::Get().SetGravity(gravity);
}
bool Physics::QueriesHitTriggers() {
    return World3D::Get().queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool hit) {
    // This is a global default: it matters to queries that pass
    // QueryTriggerInteraction::UseGlobal.
    World3D::Get().queriesHitTriggers = hit;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask,
                                           QueryTriggerInteraction triggers) {
    return World3D::Get().Raycast(ray, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
    return World3D::Get().RaycastAll(ray, maxDistance, layerMask, triggers);
}

std::optional<RaycastHit> Physics::SphereCast(const Ray& ray, float radius, float maxDistance,
                                              uint32_t layerMask, QueryTriggerInteraction triggers) {
    return World3D::Get().SphereCast(ray, radius, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    return World3D::Get().OverlapSphere(center, radius, layerMask, triggers);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // Passing false for ignore lifts an earlier exclusion, so IgnoreLayerCollision(3, 5, false)
    // lets layers 3 and 5 collide again.
    World3D::Get().IgnoreLayerCollision(layerA, layerB, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    return World3D::Get().LayersIgnored(layerA, layerB);
}

void Physics::SyncTransforms() {
    World3D::Get().SyncTransforms();
}
void Physics::Simulate(float seconds) {
    // Steps directly without looking at autoSimulation. Calling this while that flag is on
    // therefore adds a step to those of the frame loop.
    World3D::Get().Step(seconds);
}
bool Physics::AutoSimulation() {
    return World3D::Get().autoSimulation;
}
void Physics::SetAutoSimulation(bool on) {
    World3D::Get().autoSimulation = on;
}

}  // namespace engine
