#pragma once
// The Box2D world behind the 2D components. Internal to the physics module.
//
// A static collider gets a static Box2D body of its own; the colliders of a Rigidbody2D are
// fixtures of its body (shapes in the body's frame). Overlaps are read from the contact list
// after each step, plus a hand-made pass for trigger pairs Box2D does not test (no dynamic
// body on either side).
#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::physics::detail {

struct BodyState2D;

struct ColliderState2D {
    Collider2D* collider = nullptr;
    uint64_t serial = 0;
    uint64_t epoch = 0;
    size_t slot = 0;
    Rigidbody2D* attached = nullptr;
    b2Body* ownBody = nullptr;  // static colliders
    b2Body* host = nullptr;     // ownBody or the attached body's
    std::vector<b2Fixture*> fixtures;
    uint64_t version = 0;
    Vector2 builtScale{-1.0f};
    b2Transform relative;  // pose relative to the host body when fixtures were made
    std::string rejected;
    bool warnedPose = false;
};

struct BodyState2D {
    Rigidbody2D* rb = nullptr;
    GameObject* go = nullptr;
    b2Body* body = nullptr;
    std::vector<ColliderState2D*> colliders;
    uint64_t version = 0;
    bool hasMove = false, hasTurn = false;
    b2Vec2 movePosition{0, 0};
    float moveAngle = 0;
    bool movedThisStep = false;
    b2Vec2 preVelocity{0, 0};
    b2Vec2 frozenPosition{0, 0};
    b2Transform lastGood;
    bool warnedNan = false;
};

class World2D {
public:
    static World2D& Get();

    void AddCollider(Collider2D* c);
    void RemoveCollider(Collider2D* c);
    void ColliderChanged(Collider2D* c);
    void AddBody(Rigidbody2D* rb);
    void RemoveBody(Rigidbody2D* rb);
    void ApplyBodySettings(BodyState2D& bs);

    void Step(float dt);
    void SyncTransforms();
    void SyncForQuery();

    std::vector<RaycastHit2D> Raycast(const Vector2& origin, const Vector2& direction, float distance,
                                      uint32_t mask, bool all);
    /// The same into `out` (cleared first), which keeps its storage from call to call.
    void Raycast(const Vector2& origin, const Vector2& direction, float distance, uint32_t mask, bool all,
                 std::vector<RaycastHit2D>& out);
    std::vector<Collider2D*> Overlap(const b2Shape& shape, const b2Transform& xf, uint32_t mask,
                                     bool firstOnly);
    std::vector<Collider2D*> OverlapPoint(const Vector2& p, uint32_t mask, bool firstOnly);
    bool ColliderContains(const ColliderState2D& cs, const Vector2& p) const;

    Vector2 Gravity() const;
    void SetGravity(const Vector2& g);
    bool queriesHitTriggers = true;
    bool autoSimulation = true;
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool LayersIgnored(int a, int b) const;
    bool FixturesMeet(const b2Fixture* a, const b2Fixture* b) const;

private:
    World2D();
    void Build(ColliderState2D& cs);
    void Place(ColliderState2D& cs);
    void Unplace(ColliderState2D& cs);
    void DestroyFixtures(ColliderState2D& cs);
    void WakeTouching(ColliderState2D& cs);
    void SyncCollider(ColliderState2D& cs);
    void SyncBody(BodyState2D& bs);
    Rigidbody2D* FindBody(const Collider2D* c) const;
    void UpdateMass(BodyState2D& bs);
    void WriteBack();
    struct Touch;  // one touching collider pair seen in a sub-step
    void CollectTouches(std::vector<Touch>& out, int substep);
    void Dispatch(std::vector<Touch>& touches);

    std::unique_ptr<b2World> _world;
    std::unique_ptr<b2ContactFilter> _filter;
    std::unique_ptr<b2ContactListener> _listener;
    std::vector<std::unique_ptr<ColliderState2D>> _colliders;
    std::vector<std::unique_ptr<BodyState2D>> _bodies;
    std::unordered_map<const GameObject*, BodyState2D*> _bodyByObject;
    std::array<uint32_t, 32> _ignoreMatrix{};
    uint64_t _epochCounter = 0;
    uint64_t _syncedVersion = 0;  // Transform::LatestVersion() when the world last matched the transforms
    bool _stepping = false;

    struct PairRecord {
        uint64_t sa, sb;
        bool trigger;
        Ref<Collider2D> a, b;
        uint64_t ea, eb;
    };
    std::vector<PairRecord> _pairs;
    std::vector<PairRecord> _nextPairs;  // the step's new pairs, swapped with _pairs: kept storage
    static std::vector<ContactPoint2D>& TouchPoints();  // the step's touches' contact points

    struct RayHit {
        b2Fixture* fixture;
        float fraction;
        b2Vec2 point, normal;
    };
    std::vector<RayHit> _rayHits;  // the fixtures the last ray met, kept: a ray allocates nothing
};

}  // namespace engine::physics::detail
