#pragma once
// The Bullet world behind the 3D components. Internal to the physics module: only its .cpp
// files include this header.
//
// Every collider without a body, and every trigger, is a collision object of its own (static,
// or kinematic when it belongs to a body). The solid colliders of a body are the children of
// that body's compound shape. Overlaps are read from the dispatcher's contact manifolds after
// each step and turned into enter/stay/exit callbacks.
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::physics::detail {

enum UserKind : int { kUserCollider = 1, kUserBody = 2 };

struct BodyState;

struct ColliderState {
    Collider* collider = nullptr;
    uint64_t serial = 0;
    uint64_t epoch = 0;             // registration number; events of an older registration are dropped
    size_t slot = 0;                // index in World3D::_colliders
    Rigidbody* attached = nullptr;  // nearest body up the hierarchy
    BodyState* body = nullptr;      // set while this is a child of the body's compound
    int childIndex = -1;
    btTransform childLocal = btTransform::getIdentity();  // pose in its body's frame
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btStridingMeshInterface> mesh;  // triangle data under a mesh shape
    std::unique_ptr<btCollisionShape> inner;        // unscaled mesh under a scaled wrapper
    std::unique_ptr<btCollisionObject> object;      // own collision object (static colliders, triggers)
    bool inWorld = false;
    uint64_t version = 0;
    Vector3 builtScale{-1.0f};
    std::string rejected;  // why the last build failed (logged once per reason)
    bool warnedPose = false;
};

struct BodyState {
    Rigidbody* rb = nullptr;
    GameObject* go = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    std::vector<ColliderState*> children;       // solid colliders of this body
    std::vector<ColliderState*> compoundOrder;  // compound child index -> collider
    bool direct = false;  // one collider at the body's origin is the body's shape itself (swept tests need a
                          // convex shape)
    std::vector<ColliderState*> triggers;  // triggers that follow this body
    bool inWorld = false;
    bool removing = false;
    bool kinematicInWorld = false;
    uint64_t version = 0;
    bool hasMove = false, hasTurn = false;
    btVector3 movePosition{0, 0, 0};
    btQuaternion moveRotation = btQuaternion::getIdentity();
    bool movedThisStep = false;
    btVector3 preVelocity{0, 0, 0};
    btTransform lastGood = btTransform::getIdentity();
    float dampingStep = -1.0f;  // fixed step the damping was converted for
    bool warnedNan = false;
};

class World3D {
public:
    static World3D& Get();

    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    /// A size, trigger flag or mesh changed: rebuild and re-place the collider.
    void ColliderChanged(Collider* c);

    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    /// Mass, kind, drag, gravity, constraints or detection mode changed.
    void ApplyBodySettings(BodyState& bs);

    void Step(float dt);
    void SyncTransforms();
    void SyncForQuery();

    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, uint32_t mask,
                                      QueryTriggerInteraction q);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, uint32_t mask,
                                       QueryTriggerInteraction q);
    std::optional<RaycastHit> SphereCast(const Ray& ray, float radius, float maxDistance, uint32_t mask,
                                         QueryTriggerInteraction q);
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, uint32_t mask,
                                         QueryTriggerInteraction q);

    Vector3 Gravity() const { return _gravity; }
    void SetGravity(const Vector3& g);
    bool queriesHitTriggers = true;
    bool autoSimulation = true;
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool LayersIgnored(int a, int b) const;

    // Used by the Bullet callbacks.
    bool BroadphasePairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;
    bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;
    ColliderState* Resolve(const btCollisionObject* o, int childIndex) const;

    size_t ColliderCount() const { return _colliders.size(); }

private:
    World3D();
    bool BuildShape(ColliderState& cs);
    void Place(ColliderState& cs);
    void Unplace(ColliderState& cs);
    void RebuildCompound(BodyState& bs);
    void AddBodyToWorld(BodyState& bs);
    void RemoveBodyFromWorld(BodyState& bs);
    void UpdateMass(BodyState& bs);
    void SyncCollider(ColliderState& cs);
    void SyncBody(BodyState& bs);
    void PlaceStandalone(ColliderState& cs);
    btTransform ChildLocal(const BodyState& bs, const ColliderState& cs) const;
    Rigidbody* FindBody(const Collider* c) const;
    void WriteBack();
    void CollectAndDispatch();
    bool HitsTriggers(QueryTriggerInteraction q) const;
    void CastRay(const Ray& ray, float maxDistance, uint32_t mask, QueryTriggerInteraction q, bool all,
                 std::vector<RaycastHit>& out);
    float ClipRay(const btVector3& from, const btVector3& dir, float maxDistance) const;

    std::unique_ptr<btDefaultCollisionConfiguration> _config;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btDbvtBroadphase> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::unique_ptr<btOverlapFilterCallback> _filter;

    std::vector<std::unique_ptr<ColliderState>> _colliders;
    std::vector<std::unique_ptr<BodyState>> _bodies;
    std::unordered_map<const GameObject*, BodyState*> _bodyByObject;
    std::array<uint32_t, 32> _ignoreMatrix{};  // bit b of row a: layers a and b do not meet
    Vector3 _gravity{0.0f, -9.81f, 0.0f};
    uint64_t _epochCounter = 0;
    uint64_t _syncedVersion = 0;  // Transform::LatestVersion() when the world last matched the transforms
    bool _stepping = false;
    std::vector<ColliderState*> _movedStatics;  // awake for the next step so sleeping bodies meet them

    struct PairRecord {
        uint64_t sa, sb;
        bool trigger;
        Ref<Collider> a, b;
        uint64_t ea, eb;
    };
    std::vector<PairRecord> _pairs;  // overlaps after the last step, sorted by (sa, sb, trigger)
};

inline btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vector3 FromBt(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

}  // namespace engine::physics::detail
