/*
 * Mirrors colliders and rigidbodies into a Bullet world, steps it, and turns the resulting
 * contacts into enter, stay and exit callbacks. Solid colliders under a body become children of
 * that body's shape; triggers and colliders without a body get a collision object of their own. A
 * step runs in a fixed order: transforms are pulled in, Bullet advances, awake poses are written
 * back, then contact pairs are compared with those of the previous step. Transform versions tell
 * code-made moves from the world's own writes. Rays, sweeps and overlaps use the same objects,
 * after pulling in transforms that changed since the last sync.
 */
#include "engine/physics/internal/World3D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <map>

// Contents: shapes · placing colliders · bodies · sync and step · contacts and callbacks · queries

namespace engine::physics::detail {

namespace {

// Contacts closer than this count as touching (resting contacts hover around zero).
constexpr float kContactOffset = 0.01f;
// Rays longer than this are clipped to the world's bounds so float hit fractions stay precise.
constexpr float kLongRay = 1000.0f;

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const btTransform& t) {
    const btVector3& o = t.getOrigin();
    btQuaternion q = t.getRotation();
    return std::isfinite(o.x()) && std::isfinite(o.y()) && std::isfinite(o.z()) && std::isfinite(q.x()) &&
           std::isfinite(q.y()) && std::isfinite(q.z()) && std::isfinite(q.w());
}

// Shapes are built from the size of the scale without its sign, so a mirrored transform still
// yields positive extents: a scale of (-2, 1, 1) builds the same shape as (2, 1, 1).
Vector3 AbsScale(const Transform* t) {
    return glm::abs(t->LossyScale());
}

Vector3 CenterOf(const Collider* c) {
    switch (c->ShapeKind()) {
        case Collider::Kind::Box:
            return static_cast<const BoxCollider*>(c)->Center();
        case Collider::Kind::Sphere:
            return static_cast<const SphereCollider*>(c)->Center();
        case Collider::Kind::Capsule:
            return static_cast<const CapsuleCollider*>(c)->Center();
        case Collider::Kind::Mesh:
            return Vector3(0.0f);
    }
    return Vector3(0.0f);
}

// World pose of a collider's shape (its transform, moved to the collider's center).
btTransform ShapePose(const Collider* c) {
    // The scale moves the center through TransformPoint but does not enter the pose itself, since
    // a Bullet transform holds only rotation and origin here. The shape carries the scale instead,
    // put there by BuildShape.
    Transform* t = c->transform();
    btTransform out;
    out.setOrigin(ToBt(t->TransformPoint(CenterOf(c))));
    out.setRotation(ToBt(t->Rotation()));
    return out;
}

btTransform PoseOf(const Transform* t) {
    btTransform out;
    out.setOrigin(ToBt(t->Position()));
    out.setRotation(ToBt(t->Rotation()));
    return out;
}

bool PositiveFinite(float v) {
    return std::isfinite(v) && v > 0.0f;
}

// Once a filter callback is set, Bullet asks it instead of comparing the group and mask bits of
// the proxies. That is why objects enter the world with the default group and the all-filter mask:
// the real rules live in BroadphasePairAllowed and PairAllowed.
struct FilterCallback final : btOverlapFilterCallback {
    const World3D* world;
    explicit FilterCallback(const World3D* w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        return world->BroadphasePairAllowed(static_cast<const btCollisionObject*>(a->m_clientObject),
                                            static_cast<const btCollisionObject*>(b->m_clientObject));
    }
};

// Layer and kind rules are checked every step here (layers and kinds may change after the pair
// was made); a pair that may no longer meet forgets its old contacts so the solver ignores them.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (World3D::Get().PairAllowed(a, b)) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    // The algorithm and its manifolds outlive the refusal, because the boxes still overlap and the
    // pair stays in the cache. Emptying the manifolds leaves zero points, which the solver has
    // nothing to do with and CollectAndDispatch skips, so a pair that was touching gets its exit
    // event.
    if (pair.m_algorithm) {
        btManifoldArray manifolds;
        pair.m_algorithm->getAllContactManifolds(manifolds);
        for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
    }
}

// What the pair rules need to know about one Bullet object. A null rb means a static collider. The
// body flag tells a rigidbody's own object from a trigger that merely belongs to one: both carry
// the same rb, but dynamic is set for the body object alone.
struct ObjInfo {
    bool body = false;
    bool trigger = false;
    bool dynamic = false;
    const Rigidbody* rb = nullptr;
    int layer = 0;
};

// Reads the current state on each call, so a changed layer, trigger flag or kinematic flag counts
// from the next pair test on. A body is filtered by the layer of its own object, while queries
// look at the layer of the single collider. An object with neither user index comes back with the
// defaults, as if it were static.
ObjInfo InfoOf(const btCollisionObject* o) {
    ObjInfo info;
    if (o->getUserIndex() == kUserBody) {
        auto* bs = static_cast<const BodyState*>(o->getUserPointer());
        info.body = true;
        info.rb = bs->rb;
        info.dynamic = !bs->rb->IsKinematic();
        info.layer = bs->go->Layer();
    } else if (o->getUserIndex() == kUserCollider) {
        auto* cs = static_cast<const ColliderState*>(o->getUserPointer());
        info.trigger = cs->collider->IsTrigger();
        info.rb = cs->attached;
        info.layer = cs->collider->gameObject()->Layer();
    }
    return info;
}

// Remembers the last reason, so a collider rebuilt again and again with the same problem logs
// once, while a new reason logs again. BuildShape clears the text when a later build succeeds,
// which re-arms the message.
void LogRejected(ColliderState& cs, const std::string& why) {
    if (cs.rejected == why) return;
    cs.rejected = why;
    GameObject* go = cs.collider->gameObject();
    Log::Error("{} on '{}' ignored: {}", cs.collider->TypeName(), go ? go->Path() : std::string("?"), why);
}

}  // namespace

// --- world ----------------------------------------------------------------------------------

World3D& World3D::Get() {
    // Immortal like the runtime: nothing at exit depends on static destruction order.
    static World3D* world = [] {
        // The registered function fetches the world through Get when it runs, not while this
        // initializer is still running; entering Get again from inside the initialization of its
        // own static would be an error. Being part of the initializer also means the system is
        // registered once.
        auto* w = new World3D;
        Runtime::Get().AddSystem(FramePhase::FixedStep, 0, "physics3d", [] {
            World3D& self = World3D::Get();
            if (self.autoSimulation) self.Step(Time::fixedDeltaTime());
        });
        return w;
    }();
    return *world;
}

// Bullet's world keeps raw pointers to the dispatcher, broadphase, solver and configuration, so
// they are created first and owned by members beside it. The filter must be in place before the
// first object enters, since pairs are judged as soon as boxes overlap.
World3D::World3D() {
    _config = std::make_unique<btDefaultCollisionConfiguration>();
    _dispatcher = std::make_unique<btCollisionDispatcher>(_config.get());
    _dispatcher->setNearCallback(&NearCallback);
    _broadphase = std::make_unique<btDbvtBroadphase>();
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _world = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                       _config.get());
    _filter = std::make_unique<FilterCallback>(this);
    _world->getPairCache()->setOverlapFilterCallback(_filter.get());
    // Static colliders are re-boxed by hand when they move; only awake bodies are re-boxed each step.
    _world->setForceUpdateAllAabbs(false);
    _world->setGravity(ToBt(_gravity));
}

void World3D::SetGravity(const Vector3& g) {
    if (!Finite(g)) {
        Log::Error("Physics gravity must be finite");
        return;
    }
    _gravity = g;
    _world->setGravity(ToBt(g));
    // Bodies that opted out of gravity are put back to zero after the world has handed the new
    // value to its bodies. Bodies outside the world are left alone, because AddBodyToWorld sets
    // their gravity on entry.
    for (auto& bs : _bodies)
        if (bs->inWorld && !bs->rb->UseGravity()) bs->body->setGravity(btVector3(0, 0, 0));
}

// Keeps the matrix symmetric, which lets LayersIgnored read a single row. Ignoring layers 3 and 8
// sets bit 8 in row 3 and bit 3 in row 8; writing one half would make the answer depend on the
// order of the pair. The change reaches existing pairs at the next step through NearCallback.
void World3D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("Physics layer out of range: {} / {}", a, b);
        return;
    }
    if (ignore) {
        _ignoreMatrix[a] |= 1u << b;
        _ignoreMatrix[b] |= 1u << a;
    } else {
        _ignoreMatrix[a] &= ~(1u << b);
        _ignoreMatrix[b] &= ~(1u << a);
    }
}

bool World3D::LayersIgnored(int a, int b) const {
    // Out-of-range layers count as not ignored, and the test also keeps the array index and the
    // shift below in range.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (_ignoreMatrix[a] >> b) & 1u;
}

// Holds just the ownership rules, because a pair refused here is not asked about again while the
// boxes go on overlapping. Ownership is fit for this: when a collider changes its body it is taken
// out and placed anew, which makes Bullet ask again. Layers and the kinematic flag can change in
// place, so PairAllowed tests those.
bool World3D::BroadphasePairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
    ObjInfo ia = InfoOf(a), ib = InfoOf(b);
    if (!ia.rb && !ib.rb) return false;  // two static colliders never meet
    // Colliders of the same body never meet each other, so a body does not collide with or trigger
    // its own triggers. A static collider against a body passes, as one side is null and the other
    // is not.
    return ia.rb != ib.rb;
}

// The full rule, asked for each pair in a step and again when contacts are collected. A trigger
// pair needs a body on at least one side, and a kinematic one will do. A solid pair needs a
// dynamic body, so a kinematic body against a static wall, or against another kinematic body,
// yields no contact.
bool World3D::PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
    ObjInfo ia = InfoOf(a), ib = InfoOf(b);
    if (ia.rb && ia.rb == ib.rb) return false;
    if (LayersIgnored(ia.layer, ib.layer)) return false;
    if (ia.trigger || ib.trigger) return ia.rb || ib.rb;
    return ia.dynamic || ib.dynamic;
}

// Maps a Bullet object and the child index from a contact or hit to one collider. An object of its
// own names its collider directly. For a body the index selects from compoundOrder, which is kept
// in the same order as the compound's children.
ColliderState* World3D::Resolve(const btCollisionObject* o, int childIndex) const {
    if (o->getUserIndex() == kUserCollider) return static_cast<ColliderState*>(o->getUserPointer());
    if (o->getUserIndex() != kUserBody) return nullptr;
    auto* bs = static_cast<const BodyState*>(o->getUserPointer());
    if (childIndex >= 0 && size_t(childIndex) < bs->compoundOrder.size())
        return bs->compoundOrder[childIndex];
    // A body with a single collider may use that shape without a compound, and then Bullet reports
    // no usable child index. With one candidate the answer is still certain; with several, or
    // none, the result is null and callers drop the contact.
    return bs->compoundOrder.size() == 1 ? bs->compoundOrder.front() : nullptr;
}

// Walks from the collider's own object up to the root, so the nearest body wins. With a body on a
// car and another on its door, a collider under the door belongs to the door. Null means the
// collider is static.
Rigidbody* World3D::FindBody(const Collider* c) const {
    for (Transform* t = c->transform(); t; t = t->Parent()) {
        auto it = _bodyByObject.find(t->gameObject());
        if (it != _bodyByObject.end()) return it->second->rb;
    }
    return nullptr;
}

// --- shapes ---------------------------------------------------------------------------------

bool World3D::BuildShape(ColliderState& cs) {
    Collider* c = cs.collider;
    Vector3 s = AbsScale(c->transform());
    // Recorded even when the build is refused below, so SyncCollider does not retry a rejected
    // collider for a mere move; it does when the scale changes.
    cs.builtScale = s;
    // The order matters: a scaled shape refers to the inner tree shape, and that refers to the
    // triangle data. Users are freed before what they use. Callers must have taken the collider
    // out of the world first, since a Bullet object or compound may still point at the old shape.
    cs.shape.reset();
    cs.inner.reset();
    cs.mesh.reset();
    if (auto problem = c->ShapeProblem()) {
        LogRejected(cs, problem->message);
        return false;
    }
    switch (c->ShapeKind()) {
        case Collider::Kind::Box: {
            Vector3 size = static_cast<BoxCollider*>(c)->Size();
            Vector3 half = size * s * 0.5f;
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // Bullet keeps the margin inside the box; thin boxes need a thin margin.
            box->setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
            // Takes the margin off the core so that core plus margin gives the wanted half extent.
            // For a half height of 0.05 the margin is 0.0125, the core 0.0375, and their sum 0.05
            // again. AnalyticRay relies on this when it asks for the extents with margin.
            box->setImplicitShapeDimensions(ToBt(half) -
                                            btVector3(box->getMargin(), box->getMargin(), box->getMargin()));
            cs.shape = std::move(box);
            break;
        }
        case Collider::Kind::Sphere: {
            float r = static_cast<SphereCollider*>(c)->Radius();
            // Bullet spheres cannot be stretched, so the largest axis decides: radius 0.5 under a
            // scale of (1, 3, 2) becomes 1.5.
            cs.shape = std::make_unique<btSphereShape>(r * std::max({s.x, s.y, s.z}));
            break;
        }
        case Collider::Kind::Capsule: {
            auto* cap = static_cast<CapsuleCollider*>(c);
            float r = cap->Radius(), h = cap->Height();
            int axis = int(cap->GetDirection());
            float axisScale = s[axis];
            // The two axes across the capsule share one radius, so the larger scale of the two is
            // used. For axis 1 these are axes 2 and 0.
            float sideScale = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            float radius = r * sideScale;
            // The collider's height includes both round ends, while Bullet wants just the straight
            // part between them. Height 2 and radius 0.5 leave 1. A height below twice the radius
            // would go negative, so it is held at zero and the capsule becomes a sphere.
            float straight = std::max(0.0f, h * axisScale - 2.0f * radius);
            if (axis == 0)
                cs.shape = std::make_unique<btCapsuleShapeX>(radius, straight);
            else if (axis == 2)
                cs.shape = std::make_unique<btCapsuleShapeZ>(radius, straight);
            else
                cs.shape = std::make_unique<btCapsuleShape>(radius, straight);
            break;
        }
        case Collider::Kind::Mesh: {
            auto* mc = static_cast<MeshCollider*>(c);
            std::vector<Vector3> drawnVertices;
            std::vector<uint32_t> drawnIndices;
            // Indices set on the collider win; otherwise the registered mesh source, if there is
            // one, fills the two local vectors. With neither, the index list stays empty and the
            // build is refused below. The local vectors may die with this call, because Bullet's
            // shapes receive copies of the points.
            bool own = !mc->Indices().empty();
            if (!own && MeshCollider::GetMeshSource())
                MeshCollider::GetMeshSource()(*mc, drawnVertices, drawnIndices);
            const auto& v = own ? mc->Vertices() : drawnVertices;
            const auto& idx = own ? mc->Indices() : drawnIndices;
            if (idx.empty() || idx.size() % 3 != 0) {
                LogRejected(cs, fmt::format("mesh needs whole triangles ({} indices)", idx.size()));
                return false;
            }
            // The indices must be checked before the loops below, which use them to address the
            // vertices without a test of their own.
            for (uint32_t i : idx)
                if (i >= v.size()) {
                    LogRejected(cs, fmt::format("mesh index {} out of range ({} vertices)", i, v.size()));
                    return false;
                }
            for (const Vector3& p : v)
                if (!Finite(p)) {
                    LogRejected(cs, "mesh has a vertex that is not finite");
                    return false;
                }
            // A triangle mesh serves static colliders only; under a body the mesh turns into its
            // convex hull. The answer depends on FindBody, so the shape must be rebuilt when a
            // body appears above the collider or goes away. AddBody, RemoveBody and SyncCollider
            // do that.
            bool convex = mc->Convex() || FindBody(c) != nullptr;
            if (convex) {
                auto hull = std::make_unique<btConvexHullShape>();
                // Points are taken through the indices, so vertices that no triangle uses do not
                // widen the hull. Passing false puts off the box update, which is then done once
                // after the loop instead of for each point.
                for (uint32_t i : idx) hull->addPoint(ToBt(v[i]), false);
                hull->recalcLocalAabb();
                hull->setLocalScaling(ToBt(s));
                hull->setMargin(0.0f);
                btVector3 mn, mx;
                hull->getAabb(btTransform::getIdentity(), mn, mx);
                btVector3 ext = mx - mn;
                if (!(ext.x() > 0 || ext.y() > 0 || ext.z() > 0)) {
                    LogRejected(cs, "mesh has no extent");
                    return false;
                }
                cs.shape = std::move(hull);
            } else {
                auto tm = std::make_unique<btTriangleMesh>(true, false);
                for (size_t i = 0; i < idx.size(); i += 3)
                    tm->addTriangle(ToBt(v[idx[i]]), ToBt(v[idx[i + 1]]), ToBt(v[idx[i + 2]]), false);
                auto bvh = std::make_unique<btBvhTriangleMeshShape>(tm.get(), true, true);
                // The tree shape reads its triangles from this object and does not copy them, so
                // the triangle data is owned by the collider state for as long as the shape lives.
                // Moving the owner does not move the data, and the pointer given to the tree stays
                // valid.
                cs.mesh = std::move(tm);
                if (s == Vector3(1.0f)) {
                    cs.shape = std::move(bvh);
                } else {
                    // The scaled shape is a thin wrapper around the tree and does not own it,
                    // hence the separate owner in inner. At a scale of exactly one the wrapper is
                    // left out.
                    cs.shape = std::make_unique<btScaledBvhTriangleMeshShape>(bvh.get(), ToBt(s));
                    cs.inner = std::move(bvh);
                }
            }
            break;
        }
    }
    cs.shape->setUserPointer(&cs);
    if (!cs.rejected.empty()) {
        GameObject* go = c->gameObject();
        Log::Info("{} on '{}' accepted again", c->TypeName(), go ? go->Path() : std::string("?"));
        cs.rejected.clear();
    }
    return true;
}

// --- placing colliders ----------------------------------------------------------------------

void World3D::AddCollider(Collider* c) {
    // A collider that already has a state is in the world, so a repeated call does nothing.
    if (c->_state) return;
    auto cs = std::make_unique<ColliderState>();
    cs->collider = c;
    cs->serial = c->_serial;
    // The serial stays with the collider and gives a stable order. The epoch is new for each stay
    // in the world, so an event prepared before a collider was removed and added again does not
    // match the later stay.
    cs->epoch = ++_epochCounter;
    cs->slot = _colliders.size();
    c->_state = cs.get();
    ColliderState& ref = *cs;
    _colliders.push_back(std::move(cs));
    Transform* t = c->transform();
    t->LocalToWorldMatrix();
    // Remembers the version of the pose that Place is about to use, so the next SyncCollider finds
    // nothing to do until the transform changes.
    ref.version = t->WorldVersion();
    // The result is not needed: a refused collider has no shape, and Place then records its body
    // and stops. It stays registered and can be accepted later by ColliderChanged or a change of
    // scale.
    BuildShape(ref);
    Place(ref);
}

void World3D::RemoveCollider(Collider* c) {
    ColliderState* cs = c->_state;
    if (!cs) return;
    // Must come before the state is freed, because the body's lists, the moved list and Bullet's
    // object hold raw pointers to it.
    Unplace(*cs);
    uint64_t s = cs->serial;
    // Forgetting the pairs means a removed collider gets no exit event. If it is added again while
    // still touching, the pair is not in the list and counts as an enter.
    std::erase_if(_pairs, [s](const PairRecord& p) { return p.sa == s || p.sb == s; });
    c->_state = nullptr;
    size_t slot = cs->slot;
    // Removal swaps the last entry into the gap instead of shifting the rest, so the moved entry
    // must learn its new slot. Removing slot 1 of four puts the state from slot 3 there and sets
    // its slot to 1.
    if (slot != _colliders.size() - 1) {
        std::swap(_colliders[slot], _colliders.back());
        _colliders[slot]->slot = slot;
    }
    _colliders.pop_back();
}

// The order is take out, rebuild, put back, since the old shape is freed in BuildShape. Serial and
// epoch stay the same, so a pair that still touches goes on as a stay. If the trigger flag was
// switched, the pair key differs, and the next step reports an exit of the old kind and an enter
// of the new one.
void World3D::ColliderChanged(Collider* c) {
    ColliderState* cs = c->_state;
    if (!cs) return;
    Unplace(*cs);
    BuildShape(*cs);
    Place(*cs);
}

// Has three outcomes. A solid collider under a body joins the body's compound and has no object of
// its own. A trigger under a body gets a kinematic object that WriteBack moves along. Without a
// body, solid or trigger, it gets a static object. The collider must not be placed already, so
// callers run Unplace first.
void World3D::Place(ColliderState& cs) {
    Rigidbody* rb = FindBody(cs.collider);
    cs.attached = rb;
    // Listed even without a shape, so WriteBack keeps its recorded version current;
    // PlaceStandalone ignores it as long as it is not in the world.
    if (rb && cs.collider->IsTrigger()) rb->_state->triggers.push_back(&cs);
    if (!cs.shape) return;
    if (rb && !cs.collider->IsTrigger()) {
        cs.body = rb->_state;
        cs.body->children.push_back(&cs);
        RebuildCompound(*cs.body);
        return;
    }
    if (!cs.object) {
        cs.object = std::make_unique<btCollisionObject>();
        cs.object->setUserPointer(&cs);
        cs.object->setUserIndex(kUserCollider);
    }
    btCollisionObject* o = cs.object.get();
    o->setCollisionShape(cs.shape.get());
    int flags = cs.collider->IsTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    flags |= rb ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    o->setCollisionFlags(flags);
    // Static colliders sleep so resting bodies stop testing against them (after one awake step,
    // so bodies already resting inside a new one meet it); triggers of a body stay awake.
    o->forceActivationState(rb ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    // Step puts the listed colliders to sleep after the next simulation, which ends the one awake
    // step.
    if (!rb) _movedStatics.push_back(&cs);
    o->setWorldTransform(ShapePose(cs.collider));
    o->setInterpolationWorldTransform(o->getWorldTransform());
    _world->addCollisionObject(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    cs.inWorld = true;
}

// Undoes Place from what was recorded then, not from the collider's present trigger flag or
// parents, since these may be what has just changed. Erasing from lists it is not in does nothing,
// so one path serves the different kinds of placement, and a second call is harmless.
void World3D::Unplace(ColliderState& cs) {
    std::erase(_movedStatics, &cs);
    if (cs.attached && cs.attached->_state) std::erase(cs.attached->_state->triggers, &cs);
    if (cs.body) {
        BodyState* bs = cs.body;
        std::erase(bs->children, &cs);
        cs.body = nullptr;
        cs.childIndex = -1;
        // A body on its way out skips the rebuild; otherwise it would be rebuilt and put back into
        // the world for each collider that leaves it.
        if (!bs->removing) RebuildCompound(*bs);
    }
    if (cs.inWorld) {
        _world->removeCollisionObject(cs.object.get());
        cs.inWorld = false;
    }
    cs.attached = nullptr;
}

void World3D::PlaceStandalone(ColliderState& cs) {
    if (!cs.inWorld) return;
    btTransform pose = ShapePose(cs.collider);
    if (!Finite(pose)) {
        if (!cs.warnedPose) {
            GameObject* go = cs.collider->gameObject();
            Log::Error("{} on '{}': transform is not finite; the collider stays where it was",
                       cs.collider->TypeName(), go ? go->Path() : std::string("?"));
        }
        cs.warnedPose = true;
        return;
    }
    cs.warnedPose = false;
    cs.object->setWorldTransform(pose);
    // Needed because the world re-boxes awake bodies alone; without it the broadphase would keep
    // the old box, and both contacts and queries would miss the collider at its new place.
    _world->updateSingleAabb(cs.object.get());
    // Two sleeping objects are never tested against each other; a static collider that moved
    // stays awake for one step so resting bodies notice it.
    if (!cs.attached && cs.object->getActivationState() == ISLAND_SLEEPING) {
        cs.object->forceActivationState(ACTIVE_TAG);
        _movedStatics.push_back(&cs);
    }
}

// The collider's pose in the body's frame, worked out from the transforms and not from Bullet's
// copy of the pose. With an unrotated body at x = 10 and a collider center at x = 12 the local
// origin is x = 2. Moving the whole body leaves the result the same, apart from rounding.
btTransform World3D::ChildLocal(const BodyState& bs, const ColliderState& cs) const {
    return PoseOf(bs.rb->transform()).inverse() * ShapePose(cs.collider);
}

// --- bodies ---------------------------------------------------------------------------------

void World3D::AddBody(Rigidbody* rb) {
    if (rb->_state) return;
    auto owned = std::make_unique<BodyState>();
    BodyState& bs = *owned;
    bs.rb = rb;
    bs.go = rb->gameObject();
    rb->_state = &bs;
    _bodies.push_back(std::move(owned));
    // Must be entered before the colliders below are placed again, because Place finds the body
    // through this map.
    _bodyByObject[bs.go] = &bs;

    Transform* t = rb->transform();
    btTransform pose = PoseOf(t);
    if (!Finite(pose)) {
        Log::Error("Rigidbody on '{}': transform is not finite; placed at the origin", bs.go->Path());
        pose = btTransform::getIdentity();
    }
    btRigidBody::btRigidBodyConstructionInfo info(rb->Mass(), nullptr, &bs.empty);
    info.m_startWorldTransform = pose;
    bs.body = std::make_unique<btRigidBody>(info);
    bs.body->setUserPointer(&bs);
    bs.body->setUserIndex(kUserBody);
    bs.body->setSleepingThresholds(0.05f, 0.05f);
    bs.lastGood = pose;
    t->LocalToWorldMatrix();
    bs.version = t->WorldVersion();
    // Velocities come from the component, where RemoveBody stored them, so a body taken out and
    // added again goes on with its old motion. A kinematic body loses them in AddBodyToWorld.
    bs.body->setLinearVelocity(ToBt(rb->_velocity));
    bs.body->setAngularVelocity(ToBt(rb->_angularVelocity));
    AddBodyToWorld(bs);

    // Colliders below now move with this body (unless a nearer body owns them); a mesh among
    // them becomes its convex hull.
    for (Collider* c : bs.go->GetComponentsInChildren<Collider>())
        if (c->_state) {
            Unplace(*c->_state);
            if (c->ShapeKind() == Collider::Kind::Mesh) BuildShape(*c->_state);
            Place(*c->_state);
        }
}

void World3D::RemoveBody(Rigidbody* rb) {
    BodyState* bs = rb->_state;
    if (!bs) return;
    rb->_velocity = FromBt(bs->body->getLinearVelocity());
    rb->_angularVelocity = FromBt(bs->body->getAngularVelocity());
    // Set before the colliders leave, so that Unplace does not rebuild the compound of a body that
    // is about to be destroyed.
    bs->removing = true;
    std::vector<ColliderState*> affected;
    for (auto& cs : _colliders)
        if (cs->attached == rb) affected.push_back(cs.get());
    for (ColliderState* cs : affected) Unplace(*cs);
    RemoveBodyFromWorld(*bs);
    // The map entry has to go before the colliders are placed again; FindBody then finds a body
    // higher up or none, which makes them static. The list of affected colliders was gathered
    // earlier for the same reason, as Unplace clears the attached pointer it is chosen by.
    _bodyByObject.erase(bs->go);
    rb->_state = nullptr;
    auto it = std::find_if(_bodies.begin(), _bodies.end(), [bs](const auto& p) { return p.get() == bs; });
    _bodies.erase(it);
    for (ColliderState* cs : affected) {
        // A mesh under a body is a hull; on its own it is exact again.
        if (cs->collider->ShapeKind() == Collider::Kind::Mesh) BuildShape(*cs);
        Place(*cs);
    }
}

// Reads the component's settings and enters the body. Flags, mass and the gravity flag are set
// before addRigidBody, because Bullet looks at them on entry. Drag, by contrast, is left to the
// next step.
void World3D::AddBodyToWorld(BodyState& bs) {
    if (bs.inWorld) return;
    Rigidbody* rb = bs.rb;
    btRigidBody* body = bs.body.get();
    bool kinematic = rb->IsKinematic();
    // Both bits are cleared first, since Bullet marks a body of zero mass as static and a former
    // kinematic body would keep that mark.
    int flags = body->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body->setCollisionFlags(flags);
    UpdateMass(bs);
    int bodyFlags = body->getFlags();
    if (rb->UseGravity() && !kinematic)
        bodyFlags &= ~BT_DISABLE_WORLD_GRAVITY;
    else
        bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
    body->setFlags(bodyFlags);
    _world->addRigidBody(body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    body->setGravity(rb->UseGravity() && !kinematic ? ToBt(_gravity) : btVector3(0, 0, 0));
    if (kinematic) {
        body->forceActivationState(DISABLE_DEACTIVATION);
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
    } else if (body->getActivationState() == DISABLE_DEACTIVATION) {
        body->forceActivationState(ACTIVE_TAG);
    }
    body->activate(true);
    bs.kinematicInWorld = kinematic;
    // A step length cannot be negative, so this makes the next step work out the damping again and
    // pick up changed drag values.
    bs.dampingStep = -1.0f;

    uint32_t c = uint32_t(rb->Constraints());
    // Turns a constraint bit into a factor of 0 or 1 per axis. The velocities are multiplied by
    // the same factors further down, because the factor alone would not remove speed the body
    // already has along an axis that has just been frozen.
    auto freeze = [c](RigidbodyConstraints f) { return (c & uint32_t(f)) ? 0.0f : 1.0f; };
    body->setLinearFactor(btVector3(freeze(RigidbodyConstraints::FreezePositionX),
                                    freeze(RigidbodyConstraints::FreezePositionY),
                                    freeze(RigidbodyConstraints::FreezePositionZ)));
    body->setAngularFactor(btVector3(freeze(RigidbodyConstraints::FreezeRotationX),
                                     freeze(RigidbodyConstraints::FreezeRotationY),
                                     freeze(RigidbodyConstraints::FreezeRotationZ)));
    body->setLinearVelocity(body->getLinearVelocity() * body->getLinearFactor());
    body->setAngularVelocity(body->getAngularVelocity() * body->getAngularFactor());
    if (rb->GetCollisionDetectionMode() == CollisionDetectionMode::Continuous) {
        btVector3 center;
        btScalar radius = 0;
        body->getCollisionShape()->getBoundingSphere(center, radius);
        // Bullet sweeps the body in steps where it travels farther than the threshold. With a
        // bounding radius of 1 that is more than 0.5 in one step, tested with a sphere of radius
        // 0.4. The radius comes from the current shape, and RebuildCompound re-enters the body so
        // that it follows shape changes.
        body->setCcdMotionThreshold(radius * 0.5f);
        body->setCcdSweptSphereRadius(radius * 0.4f);
    } else {
        body->setCcdMotionThreshold(0);
        body->setCcdSweptSphereRadius(0);
    }
    bs.inWorld = true;
}

void World3D::RemoveBodyFromWorld(BodyState& bs) {
    if (!bs.inWorld) return;
    _world->removeRigidBody(bs.body.get());
    bs.inWorld = false;
}

void World3D::ApplyBodySettings(BodyState& bs) {
    // Kind, mass and filters are read when a body enters the world, so re-enter it.
    RemoveBodyFromWorld(bs);
    AddBodyToWorld(bs);
}

void World3D::UpdateMass(BodyState& bs) {
    btRigidBody* body = bs.body.get();
    if (bs.rb->IsKinematic()) {
        body->setMassProps(0, btVector3(0, 0, 0));
    } else {
        float mass = bs.rb->Mass();
        // Used as it stands when the body has no collider, since the empty shape offers no
        // inertia: a mass of 2 gives (2, 2, 2). With colliders the shape overwrites it.
        btVector3 inertia(mass, mass, mass);
        btCollisionShape* shape = body->getCollisionShape();
        if (!bs.compoundOrder.empty()) shape->calculateLocalInertia(mass, inertia);
        body->setMassProps(mass, inertia);
    }
    body->updateInertiaTensor();
}

// Builds the body's shape anew from its children. The body leaves the world meanwhile and returns
// if it was in, which also refreshes its mass, inertia, sweep radius and box. Child indices are
// handed out again here, so an index from before the call must not be used afterwards.
void World3D::RebuildCompound(BodyState& bs) {
    bool wasIn = bs.inWorld;
    RemoveBodyFromWorld(bs);
    // Stable child order: older colliders first.
    std::sort(bs.children.begin(), bs.children.end(),
              [](const ColliderState* a, const ColliderState* b) { return a->serial < b->serial; });
    auto compound = std::make_unique<btCompoundShape>(true, int(bs.children.size()));
    bs.compoundOrder.clear();
    for (ColliderState* cs : bs.children) {
        if (!cs->shape) continue;
        cs->childIndex = int(bs.compoundOrder.size());
        cs->childLocal = ChildLocal(bs, *cs);
        compound->addChildShape(cs->childLocal, cs->shape.get());
        bs.compoundOrder.push_back(cs);
    }
    bs.direct = false;
    btCollisionShape* shape = &bs.empty;
    if (bs.compoundOrder.size() == 1 && bs.compoundOrder[0]->shape->isConvex()) {
        const btTransform& local = bs.compoundOrder[0]->childLocal;
        // One convex child lying on the body's origin without rotation needs no compound, and the
        // body uses the shape directly. The limits allow an offset of about 0.00001 units. A
        // quaternion and its negative are the same rotation, hence the absolute value of w.
        if (local.getOrigin().length2() < 1e-10f && std::fabs(local.getRotation().w()) > 1.0f - 1e-7f) {
            bs.direct = true;
            shape = bs.compoundOrder[0]->shape.get();
        }
    }
    if (!bs.direct && !bs.compoundOrder.empty()) shape = compound.get();
    // The body is pointed at the new shape before the next line frees the old compound; the other
    // order would leave it with a dangling pointer for a moment.
    bs.body->setCollisionShape(shape);
    bs.compound = std::move(compound);
    if (wasIn) AddBodyToWorld(bs);
}

// --- sync and step --------------------------------------------------------------------------

void World3D::SyncBody(BodyState& bs) {
    Transform* t = bs.rb->transform();
    t->LocalToWorldMatrix();
    uint64_t v = t->WorldVersion();
    if (v == bs.version) return;
    // Stored before the pose is checked, so a broken transform is reported once per change and not
    // at each sync.
    bs.version = v;
    btTransform pose = PoseOf(t);
    if (!Finite(pose)) {
        Log::Error("Rigidbody on '{}': transform is not finite; the body stays where it was", bs.go->Path());
        return;
    }
    // Moved from code: a teleport (a kinematic body gets no sweep velocity from it).
    bs.body->setWorldTransform(pose);
    bs.body->setInterpolationWorldTransform(pose);
    bs.lastGood = pose;
    if (bs.inWorld) {
        bs.body->activate(true);
        _world->updateSingleAabb(bs.body.get());
    }
}

void World3D::SyncCollider(ColliderState& cs) {
    Transform* t = cs.collider->transform();
    t->LocalToWorldMatrix();
    uint64_t v = t->WorldVersion();
    if (v == cs.version) return;
    cs.version = v;
    // The recorded body is compared with the one found now, because a new parent shows up here
    // merely as a changed version. The shape is rebuilt as well, since a mesh is a hull under a
    // body and exact without one.
    if (FindBody(cs.collider) != cs.attached) {  // reparented under or out of a body
        Unplace(cs);
        BuildShape(cs);
        Place(cs);
        return;
    }
    Vector3 s = AbsScale(t);
    // The scale is part of the shape, so a change needs a rebuild. Comparisons with a value that
    // is not a number are false, which is why the finite test stands beside the difference.
    if (glm::any(glm::greaterThan(glm::abs(s - cs.builtScale), Vector3(1e-6f))) || !Finite(s)) {
        Unplace(cs);
        BuildShape(cs);
        Place(cs);
        return;
    }
    if (cs.inWorld) {
        PlaceStandalone(cs);
    } else if (cs.body && cs.childIndex >= 0) {
        btTransform local = ChildLocal(*cs.body, cs);
        if (!Finite(local)) return;
        const btTransform& old = cs.childLocal;
        // When the whole body moves, its children's versions change too, but their local poses do
        // not, and this test keeps that common case free of work. The limits are about a millionth
        // of a unit and a rotation dot product close to one; its sign is dropped because q and -q
        // turn alike.
        if ((old.getOrigin() - local.getOrigin()).length2() > 1e-12f ||
            std::fabs(old.getRotation().dot(local.getRotation())) < 1.0f - 1e-7f) {
            // Without a compound in use there is no child transform to change, and the child has
            // just left the body's origin, so the shape must be chosen again.
            if (cs.body->direct) {
                RebuildCompound(*cs.body);
                return;
            }
            cs.childLocal = local;
            cs.body->compound->updateChildTransform(cs.childIndex, local, true);
            if (cs.body->inWorld) _world->updateSingleAabb(cs.body->body.get());
        }
    }
}

void World3D::SyncTransforms() {
    for (auto& bs : _bodies) SyncBody(*bs);
    // A sync may re-place colliders (which can reorder nothing here: slots only change on removal).
    for (size_t i = 0; i < _colliders.size(); ++i) SyncCollider(*_colliders[i]);
    _syncedVersion = Transform::LatestVersion();
}

void World3D::SyncForQuery() {
    // Any transform anywhere moving bumps the latest version; when it is unchanged nothing moved.
    if (Transform::LatestVersion() != _syncedVersion) SyncTransforms();
}

void World3D::Step(float dt) {
    // Written as a negated comparison so that a step length that is not a number is refused along
    // with zero and negative ones.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    if (_stepping) {
        Log::Warning("Physics step asked for from inside a physics callback; ignored");
        return;
    }
    // Stays set through the callbacks at the end, so a handler that asks for another step is
    // turned away before it can change the contact lists in use.
    _stepping = true;
    SyncTransforms();
    for (auto& owned : _bodies) {
        BodyState& bs = *owned;
        if (!bs.inWorld) continue;
        btRigidBody* body = bs.body.get();
        if (bs.dampingStep != dt) {
            // Per-second drag as Bullet's per-step damping: v *= 1 / (1 + drag * dt) each step.
            auto toDamping = [dt](float drag) {
                if (!(drag > 0)) return 0.0f;
                // Bullet multiplies velocity by (1 - damping) to the power dt, so the formula is
                // turned around to land on the wanted factor. With drag 1 and dt 0.02 the damping
                // is 1 - 1.02^-50, about 0.63, and Bullet's power brings back 1 / 1.02, about
                // 0.98, for the step.
                return Mathf::Clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
            };
            body->setDamping(toDamping(bs.rb->Drag()), toDamping(bs.rb->AngularDrag()));
            bs.dampingStep = dt;
        }
        bs.movedThisStep = bs.hasMove || bs.hasTurn;
        if (bs.movedThisStep) {
            btTransform target = body->getWorldTransform();
            if (bs.hasMove) target.setOrigin(bs.movePosition);
            if (bs.hasTurn) target.setRotation(bs.moveRotation);
            body->setWorldTransform(target);
            // A kinematic body sweeps from where it was (Bullet derives its velocity); a dynamic one is
            // placed.
            if (!bs.rb->IsKinematic()) body->setInterpolationWorldTransform(target);
            body->activate(true);
            bs.hasMove = bs.hasTurn = false;
        }
        // Taken before the solver changes it. Callbacks report the speed at which two bodies met,
        // and after the step that speed has already been absorbed by the contact.
        bs.preVelocity = body->getLinearVelocity();
    }
    // Zero substeps makes Bullet advance by exactly dt in one go, with no leftover time kept and
    // no interpolation between steps. The caller is responsible for a steady dt.
    _world->stepSimulation(dt, 0, dt);
    // Their one awake step is over. Asleep again, they are no longer tested against resting
    // bodies, while awake bodies still meet them.
    for (ColliderState* cs : _movedStatics)
        if (cs->object) cs->object->forceActivationState(ISLAND_SLEEPING);
    _movedStatics.clear();
    WriteBack();
    _syncedVersion = Transform::LatestVersion();  // the write-back's own moves are already in the world
    CollectAndDispatch();
    _stepping = false;
}

void World3D::WriteBack() {
    for (auto& owned : _bodies) {
        BodyState& bs = *owned;
        if (!bs.inWorld) continue;
        btRigidBody* body = bs.body.get();
        bool kinematic = bs.rb->IsKinematic();
        // Sleeping bodies have not moved. A kinematic body is moved by its transform, so it is
        // written back only when a requested move or turn was carried out in this step.
        if (kinematic ? !bs.movedThisStep : !body->isActive()) continue;
        btTransform pose = body->getWorldTransform();
        if (!Finite(pose)) {
            if (!bs.warnedNan) {
                Log::Error("Rigidbody on '{}' left the finite range; put back at its last pose",
                           bs.go->Path());
                bs.warnedNan = true;
            }
            // The last good pose is restored with zero velocity and cleared forces; otherwise the
            // same values would carry the body out of range again at the next step. The pose then
            // goes on to the transform as usual.
            pose = bs.lastGood;
            body->setWorldTransform(pose);
            body->setInterpolationWorldTransform(pose);
            body->setLinearVelocity(btVector3(0, 0, 0));
            body->setAngularVelocity(btVector3(0, 0, 0));
            body->clearForces();
        }
        bs.lastGood = pose;
        Transform* t = bs.rb->transform();
        t->SetPosition(FromBt(pose.getOrigin()));
        t->SetRotation(FromBt(pose.getRotation()));
        t->LocalToWorldMatrix();
        // Recording the version marks the move as the world's own. Without it the next SyncBody
        // would take it for a teleport and wake the body, so nothing could come to rest.
        bs.version = t->WorldVersion();
        // Their world poses changed with the parent, but their place in the body did not, so the
        // new versions are noted and the next sync passes them by.
        for (ColliderState* cs : bs.children) {
            Transform* ct = cs->collider->transform();
            ct->LocalToWorldMatrix();
            cs->version = ct->WorldVersion();
        }
        // Triggers are separate objects that Bullet does not carry with the body, so they are
        // moved here after it. They follow the pose the body has just reached.
        for (ColliderState* cs : bs.triggers) {
            Transform* ct = cs->collider->transform();
            PlaceStandalone(*cs);
            cs->version = ct->WorldVersion();
        }
    }
}

// --- contacts and callbacks -----------------------------------------------------------------

namespace {

// One touching collider pair of this step, with a holding the lower serial so that the same pair
// has the same key in each step. The raw state pointers are good only until handlers run, as a
// handler may remove a collider; the events made from it carry references and epochs instead.
struct PairNow {
    uint64_t sa, sb;
    bool trigger;
    ColliderState* a;
    ColliderState* b;
    std::vector<ContactPoint> contacts;  // as seen from a (normals point from b to a)
    btVector3 impulse{0, 0, 0};          // on a
    btVector3 relVelocity{0, 0, 0};      // b minus a, before the step
};

enum class EventKind { Exit, Enter, Stay };

struct PendingEvent {
    EventKind kind;
    bool trigger;
    Ref<Collider> a, b;
    uint64_t ea, eb;
    std::vector<ContactPoint> contacts;
    Vector3 impulse{0.0f};
    Vector3 relVelocity{0.0f};
};

// Orders by first serial, then second, then solid before trigger. The merge against the previous
// step's pairs works only if both lists are sorted by this one rule.
bool KeyLess(uint64_t sa1, uint64_t sb1, bool t1, uint64_t sa2, uint64_t sb2, bool t2) {
    if (sa1 != sa2) return sa1 < sa2;
    if (sb1 != sb2) return sb1 < sb2;
    return t1 < t2;
}

}  // namespace

// Works in four stages: gather touching manifolds as pairs, sort and merge them, walk them beside
// the previous step's pairs to sort out events, then deliver. No handler runs before the last
// stage, so the contact data and states read earlier cannot change underneath.
void World3D::CollectAndDispatch() {
    std::vector<PairNow> now;
    int n = _dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* oa = m->getBody0();
        const btCollisionObject* ob = m->getBody1();
        if (!PairAllowed(oa, ob)) continue;
        const btManifoldPoint* first = nullptr;
        for (int p = 0; p < points; ++p)
            if (m->getContactPoint(p).getDistance() <= kContactOffset) {
                first = &m->getContactPoint(p);
                break;
            }
        if (!first) continue;
        // The first touching point speaks for the whole manifold, whose points belong to one pair
        // of child shapes. An object that cannot be resolved to a collider is left out.
        ColliderState* ca = Resolve(oa, first->m_index0);
        ColliderState* cb = Resolve(ob, first->m_index1);
        if (!ca || !cb || ca == cb) continue;
        PairNow pair;
        pair.trigger = ca->collider->IsTrigger() || cb->collider->IsTrigger();
        // Bullet may list the two objects in either order. With serial 7 as its first body and 3
        // as its second, the sides are swapped, a becomes 3, and the sign below turns normals and
        // impulses around so they still point towards a.
        bool swap = ca->serial > cb->serial;
        pair.a = swap ? cb : ca;
        pair.b = swap ? ca : cb;
        pair.sa = pair.a->serial;
        pair.sb = pair.b->serial;
        if (!pair.trigger) {
            float sign = swap ? -1.0f : 1.0f;
            for (int p = 0; p < points; ++p) {
                const btManifoldPoint& pt = m->getContactPoint(p);
                if (pt.getDistance() > kContactOffset) continue;
                ContactPoint cp;
                cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                cp.normal = FromBt(pt.m_normalWorldOnB) * sign;
                cp.separation = pt.getDistance();
                cp.thisCollider = pair.a->collider;
                cp.otherCollider = pair.b->collider;
                pair.contacts.push_back(cp);
                // Bullet's normal points at its first body, so the applied impulse along it is
                // what that body received. The sum covers the normal push and leaves friction out.
                pair.impulse += pt.m_normalWorldOnB * (pt.getAppliedImpulse() * sign);
            }
            auto velocityOf = [](const btCollisionObject* o) {
                // Colliders with an object of their own count as standing still, so the relative
                // speed against a static wall is just the body's own speed.
                if (o->getUserIndex() != kUserBody) return btVector3(0, 0, 0);
                return static_cast<const BodyState*>(o->getUserPointer())->preVelocity;
            };
            btVector3 va = velocityOf(swap ? ob : oa), vb = velocityOf(swap ? oa : ob);
            pair.relVelocity = vb - va;
        }
        now.push_back(std::move(pair));
    }
    std::sort(now.begin(), now.end(), [](const PairNow& x, const PairNow& y) {
        return KeyLess(x.sa, x.sb, x.trigger, y.sa, y.sb, y.trigger);
    });
    // One collider pair may come from several manifolds (compound children, mesh parts).
    std::vector<PairNow> merged;
    // Equal keys are neighbours after the sort, so looking at the last merged entry is enough.
    // Contacts and impulses add up, while the relative velocity is taken from the first, being the
    // same for the same two bodies.
    for (auto& p : now) {
        if (!merged.empty() && merged.back().sa == p.sa && merged.back().sb == p.sb &&
            merged.back().trigger == p.trigger) {
            auto& m = merged.back();
            m.contacts.insert(m.contacts.end(), p.contacts.begin(), p.contacts.end());
            m.impulse += p.impulse;
            continue;
        }
        merged.push_back(std::move(p));
    }

    std::vector<PendingEvent> exits, enters, stays;
    std::vector<PairRecord> next;
    next.reserve(merged.size());
    size_t i = 0, j = 0;
    auto toEvent = [](EventKind kind, const PairNow& p) {
        PendingEvent e{kind,
                       p.trigger,
                       Ref<Collider>(p.a->collider),
                       Ref<Collider>(p.b->collider),
                       p.a->epoch,
                       p.b->epoch,
                       p.contacts,
                       FromBt(p.impulse),
                       FromBt(p.relVelocity)};
        return e;
    };
    // Walks two sorted lists like a merge. With old pairs (1,2) and (3,4) and new pairs (1,2) and
    // (5,6), the first is in both and becomes a stay, (3,4) an exit and (5,6) an enter. When
    // neither key is less they are equal, and both flags come out true.
    while (i < _pairs.size() || j < merged.size()) {
        bool takeOld, takeNew;
        if (i >= _pairs.size()) {
            takeOld = false;
            takeNew = true;
        } else if (j >= merged.size()) {
            takeOld = true;
            takeNew = false;
        } else {
            const PairRecord& o = _pairs[i];
            const PairNow& c = merged[j];
            bool oldFirst = KeyLess(o.sa, o.sb, o.trigger, c.sa, c.sb, c.trigger);
            bool newFirst = KeyLess(c.sa, c.sb, c.trigger, o.sa, o.sb, o.trigger);
            takeOld = !newFirst;
            takeNew = !oldFirst;
        }
        if (takeOld && !takeNew) {
            const PairRecord& o = _pairs[i++];
            // A pair that has parted has no manifold to read, so an exit carries no contacts, no
            // impulse and no relative velocity.
            exits.push_back(PendingEvent{
                EventKind::Exit, o.trigger, o.a, o.b, o.ea, o.eb, {}, Vector3(0.0f), Vector3(0.0f)});
            continue;
        }
        const PairNow& c = merged[j++];
        if (takeOld) {
            ++i;
            stays.push_back(toEvent(EventKind::Stay, c));
        } else {
            enters.push_back(toEvent(EventKind::Enter, c));
        }
        next.push_back(PairRecord{c.sa, c.sb, c.trigger, Ref<Collider>(c.a->collider),
                                  Ref<Collider>(c.b->collider), c.a->epoch, c.b->epoch});
    }
    // Replaced before any handler runs. A handler that removes a collider erases its pairs from
    // this list, and storing the new list afterwards would bring them back.
    _pairs = std::move(next);

    // Yields the collider if it still exists and is in the same stay in the world as when the
    // event was made. One that was removed and added again has a new epoch and is treated as gone.
    auto alive = [](const Ref<Collider>& r, uint64_t epoch) -> Collider* {
        Collider* c = r.Get();
        if (!c || !c->_state || c->_state->epoch != epoch) return nullptr;
        return c;
    };
    auto deliver = [&](const PendingEvent& e, bool sideA) {
        Collider* self = alive(sideA ? e.a : e.b, sideA ? e.ea : e.eb);
        Collider* other = alive(sideA ? e.b : e.a, sideA ? e.eb : e.ea);
        if (!self || !other) return;
        // Receivers: the collider's object, and its body's object when that is another one.
        std::vector<Ref<Component>> receivers;
        auto gather = [&](GameObject* go) {
            for (auto& comp : go->Components())
                if (e.trigger ? dynamic_cast<ITriggerHandler*>(comp.get()) != nullptr
                              : dynamic_cast<ICollisionHandler*>(comp.get()) != nullptr)
                    receivers.emplace_back(comp.get());
        };
        gather(self->gameObject());
        if (Rigidbody* rb = self->AttachedRigidbody(); rb && rb->gameObject() != self->gameObject())
            gather(rb->gameObject());
        for (auto& ref : receivers) {
            // Looked up again before each handler, since the one before may have removed either
            // collider; the rest of the event is then dropped.
            self = alive(sideA ? e.a : e.b, sideA ? e.ea : e.eb);
            other = alive(sideA ? e.b : e.a, sideA ? e.eb : e.ea);
            if (!self || !other) return;
            Component* comp = ref.Get();
            if (!comp || comp->IsDestroyPending() || !comp->gameObject()->ActiveInHierarchy()) continue;
            if (e.trigger) {
                auto* h = dynamic_cast<ITriggerHandler*>(comp);
                if (e.kind == EventKind::Enter)
                    h->OnTriggerEnter(other);
                else if (e.kind == EventKind::Stay)
                    h->OnTriggerStay(other);
                else
                    h->OnTriggerExit(other);
            } else {
                Collision col;
                col.collider = other;
                col.rigidbody = other->AttachedRigidbody();
                col.gameObject = other->gameObject();
                col.transform = other->transform();
                // Events are stored as seen from a, so the b side gets them reversed. Relative
                // velocity thus reads as other minus self on both sides: a body falling at 5 onto
                // a floor sees the floor come up at 5, and the floor sees the body come down at 5.
                float sign = sideA ? 1.0f : -1.0f;
                col.relativeVelocity = e.relVelocity * sign;
                col.impulse = e.impulse * sign;
                col.contacts = e.contacts;
                for (ContactPoint& cp : col.contacts) {
                    cp.normal *= sign;
                    cp.thisCollider = self;
                    cp.otherCollider = other;
                }
                auto* h = dynamic_cast<ICollisionHandler*>(comp);
                if (e.kind == EventKind::Enter)
                    h->OnCollisionEnter(col);
                else if (e.kind == EventKind::Stay)
                    h->OnCollisionStay(col);
                else
                    h->OnCollisionExit(col);
            }
        }
    };
    // Exits go out first, then enters, then stays, each list in serial order, so the sequence does
    // not depend on Bullet's manifold order. The a side hears of an event before the b side.
    for (auto* list : {&exits, &enters, &stays})
        for (const PendingEvent& e : *list) {
            deliver(e, true);
            deliver(e, false);
        }
}

// --- queries --------------------------------------------------------------------------------

bool World3D::HitsTriggers(QueryTriggerInteraction q) const {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
}

// Returns how far a long ray needs to go, or -1 when it misses the world's bounds. Expects a unit
// direction. With bounds from -50 to 50, widened to 51, an endless ray along x from -100 is cut at
// 151. The start is kept, so distances still count from the origin.
float World3D::ClipRay(const btVector3& from, const btVector3& dir, float maxDistance) const {
    if (maxDistance <= kLongRay) return maxDistance;
    btVector3 mn, mx;
    _broadphase->getBroadphaseAabb(mn, mx);
    mn -= btVector3(1, 1, 1);
    mx += btVector3(1, 1, 1);
    float t0 = 0.0f, t1 = std::isfinite(maxDistance) ? maxDistance : std::numeric_limits<float>::max();
    for (int a = 0; a < 3; ++a) {
        float o = from[a], d = dir[a];
        // A ray parallel to this pair of planes does not cross them; it either lies between them
        // all the way or misses. Handling it here also avoids a division by zero.
        if (std::fabs(d) < 1e-12f) {
            if (o < mn[a] || o > mx[a]) return -1.0f;
            continue;
        }
        float ta = (mn[a] - o) / d, tb = (mx[a] - o) / d;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return -1.0f;
    }
    return t1;
}

namespace {

bool QueryAccepts(const ColliderState* cs, uint32_t mask, bool triggers) {
    if (!cs) return false;
    if (cs->collider->IsTrigger() && !triggers) return false;
    int layer = cs->collider->gameObject()->Layer();
    // The range test comes first because shifting a 32-bit mask by a negative amount or by 32 and
    // more is undefined. A collider on such a layer is found by no mask.
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
}

// Gathers ray hits from both Bullet's tests and AnalyticRay. In single mode the closest fraction
// shrinks with each hit, which lets the traversal skip farther boxes. In all mode it is left
// unchanged, so that nothing behind a hit is cut off.
struct RayCallback final : btCollisionWorld::RayResultCallback {
    const World3D& world;
    uint32_t mask;
    bool triggers;
    bool all;
    struct Hit {
        ColliderState* cs;
        float fraction;
        btVector3 normal;
    };
    std::vector<Hit>& hits;

    RayCallback(const World3D& w, uint32_t m, bool t, bool a, std::vector<Hit>& into)
        : world(w), mask(m), triggers(t), all(a), hits(into) {
        hits.clear();
        // Front faces only, and the GJK cast: the default sub-simplex cast is off by centimetres.
        m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces |
                   btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == kUserCollider)
            return QueryAccepts(static_cast<const ColliderState*>(o->getUserPointer()), mask, triggers);
        // A body is let through unseen, because its colliders may differ in layer. Which child was
        // struck is known only with the result, and addSingleResult applies the filter then.
        return o->getUserIndex() == kUserBody;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* cs = world.Resolve(r.m_collisionObject, child);
        // A refused hit hands back the old fraction, so a filtered collider does not hide one
        // behind it.
        if (!QueryAccepts(cs, mask, triggers)) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        m_collisionObject = r.m_collisionObject;
        if (all) {
            hits.push_back({cs, float(r.m_hitFraction), normal});
            return m_closestHitFraction;
        }
        hits.assign(1, {cs, float(r.m_hitFraction), normal});
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

// Exact ray tests for the common static shapes (boxes and spheres), far cheaper than Bullet's
// general convex cast. Returns false when the object needs the general test.
bool AnalyticRay(const btCollisionObject* obj, const btVector3& from, const btVector3& dir, float len,
                 btCollisionWorld::RayResultCallback& cb) {
    // Bodies go to the general test, since their shape may be a compound and needs a child index
    // to find the collider.
    if (obj->getUserIndex() != kUserCollider) return false;
    const btCollisionShape* shape = obj->getCollisionShape();
    const btTransform& pose = obj->getWorldTransform();
    float limit = cb.m_closestHitFraction * len;
    float t = 0;
    btVector3 normal;
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        // The pose is a rotation without scale, so the transpose is its inverse. In the box's own
        // frame the faces line up with the axes, and each axis can be handled as a pair of planes.
        btMatrix3x3 toLocal = pose.getBasis().transpose();
        btVector3 o = toLocal * (from - pose.getOrigin());
        btVector3 d = toLocal * dir;
        float tEnter = -BT_LARGE_FLOAT, tExit = BT_LARGE_FLOAT;
        int axis = -1;
        float sign = 0;
        for (int a = 0; a < 3; ++a) {
            if (std::fabs(d[a]) < 1e-12f) {
                if (o[a] < -h[a] || o[a] > h[a]) return true;
                continue;
            }
            float inv = 1.0f / d[a];
            float t1 = (-h[a] - o[a]) * inv, t2 = (h[a] - o[a]) * inv;
            float s = -1.0f;
            if (t1 > t2) {
                std::swap(t1, t2);
                s = 1.0f;
            }
            // The latest entry among the axes is where the ray truly enters, and that axis gives
            // the face. For a half extent of 1 and a ray from x = -5 along +x, entry is at 4, exit
            // at 6 and the normal is -x. True without a reported hit means the object was tested
            // and missed.
            if (t1 > tEnter) {
                tEnter = t1;
                axis = a;
                sign = s;
            }
            tExit = std::min(tExit, t2);
            if (tEnter > tExit) return true;
        }
        if (axis < 0 || tEnter <= 0 || tEnter > limit) return true;  // starts inside, or beyond the best hit
        t = tEnter;
        btVector3 n(0, 0, 0);
        n[axis] = sign;
        normal = pose.getBasis() * n;
    } else if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        float r = static_cast<const btSphereShape*>(shape)->getRadius();
        btVector3 oc = from - pose.getOrigin();
        // With a unit direction the quadratic loses its leading factor. A center 5 ahead and
        // radius 1 give b = -5, c = 24 and a root of 1, so the near hit is at 4. A negative value
        // under the root is a miss, and a t of zero or less puts the sphere behind the start.
        float b = oc.dot(dir), c = oc.length2() - r * r;
        if (c <= 0) return true;  // starts inside
        float disc = b * b - c;
        if (disc < 0) return true;
        t = -b - std::sqrt(disc);
        if (t <= 0 || t > limit) return true;
        normal = (oc + dir * t) / r;
    } else {
        return false;
    }
    btCollisionWorld::LocalRayResult result(obj, nullptr, normal, t / len);
    cb.addSingleResult(result, true);
    return true;
}

// Walks the broadphase trees nearest box first and skips boxes beyond the best hit so far
// (Bullet's own walk tests everything along the whole ray).
void TraverseRay(btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& to,
                 btCollisionWorld::RayResultCallback& cb, bool prune) {
    btVector3 delta = to - from;
    float len = delta.length();
    btVector3 dir = delta / len;
    btVector3 inv;
    // Components near zero are replaced by a tiny positive one to avoid dividing by zero. The huge
    // inverse then sends the planes of that axis far off to either side of the start, or both to
    // one side when the ray runs past the box.
    for (int a = 0; a < 3; ++a) inv[a] = 1.0f / (std::fabs(dir[a]) < 1e-20f ? 1e-20f : dir[a]);
    // Distance at which the ray enters a node's box, 0 when it starts inside, or -1 when it misses
    // or enters beyond the limit.
    auto enter = [&](const btDbvtNode* n, float limit) {
        const btVector3& mn = n->volume.Mins();
        const btVector3& mx = n->volume.Maxs();
        float t0 = 0.0f, t1 = limit;
        for (int a = 0; a < 3; ++a) {
            float ta = (mn[a] - from[a]) * inv[a], tb = (mx[a] - from[a]) * inv[a];
            if (ta > tb) std::swap(ta, tb);
            t0 = std::max(t0, ta);
            t1 = std::min(t1, tb);
            if (t0 > t1) return -1.0f;
        }
        return t0;
    };
    btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
    struct Entry {
        const btDbvtNode* node;
        float t;
    };
    // Depth stays near the tree's height, so the reserve keeps the walk free of allocations.
    static thread_local std::vector<Entry> stack;
    stack.clear();
    stack.reserve(128);
    for (const btDbvt& set : broadphase.m_sets)
        if (set.m_root) stack.push_back({set.m_root, 0.0f});
    while (!stack.empty()) {
        Entry e = stack.back();
        stack.pop_back();
        float limit = prune ? cb.m_closestHitFraction * len : len;
        // Tested again on the way out of the stack, as a hit found since the push may have moved
        // the limit closer than this box.
        if (e.t > limit) continue;
        const btDbvtNode* node = e.node;
        if (node->isleaf()) {
            auto* proxy = static_cast<btBroadphaseProxy*>(node->data);
            if (!cb.needsCollision(proxy)) continue;
            auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (!AnalyticRay(obj, from, dir, len, cb))
                btCollisionWorld::rayTestSingle(fromT, toT, obj, obj->getCollisionShape(),
                                                obj->getWorldTransform(), cb);
            continue;
        }
        float ta = enter(node->childs[0], limit), tb = enter(node->childs[1], limit);
        // Push the farther child first so the nearer one is walked first.
        if (ta >= 0 && tb >= 0) {
            if (ta < tb) {
                stack.push_back({node->childs[1], tb});
                stack.push_back({node->childs[0], ta});
            } else {
                stack.push_back({node->childs[0], ta});
                stack.push_back({node->childs[1], tb});
            }
        } else if (ta >= 0) {
            stack.push_back({node->childs[0], ta});
        } else if (tb >= 0) {
            stack.push_back({node->childs[1], tb});
        }
    }
}

// The point is rebuilt from the ray, so the direction must be of unit length for distance and
// point to agree.
RaycastHit MakeHit(ColliderState* cs, const Ray& ray, float distance, const btVector3& normal) {
    RaycastHit hit;
    hit.collider = cs->collider;
    hit.distance = distance;
    hit.point = ray.origin + ray.direction * distance;
    hit.normal = glm::normalize(FromBt(normal));
    hit.rigidbody = cs->attached;
    return hit;
}

}  // namespace

void World3D::CastRay(const Ray& rayIn, float maxDistance, uint32_t mask, QueryTriggerInteraction q, bool all,
                      std::vector<RaycastHit>& out) {
    // Cleared before the checks, so a refused ray leaves an empty result and not the hits of the
    // previous call.
    out.clear();
    SyncForQuery();
    float len = glm::length(rayIn.direction);
    // The length test is negated so that a length that is not a number fails too. An infinite
    // maximum distance is allowed and is cut by ClipRay.
    if (!(len > 1e-12f) || !Finite(rayIn.direction) || !Finite(rayIn.origin) || !(maxDistance > 0)) return;
    Ray ray{rayIn.origin, rayIn.direction / len};
    btVector3 from = ToBt(ray.origin), dir = ToBt(ray.direction);
    float reach = ClipRay(from, dir, maxDistance);
    if (!(reach > 0)) return;
    // Kept from ray to ray, like the traversal's stack: a ray allocates nothing.
    static thread_local std::vector<RayCallback::Hit> hits;
    RayCallback cb(*this, mask, HitsTriggers(q), all, hits);
    // Hit fractions refer to the clipped reach, not to the distance asked for, so they are
    // multiplied by reach below. With a reach of 151, a fraction of 0.5 is a distance of 75.5.
    TraverseRay(*_broadphase, from, from + dir * reach, cb, !all);
    if (!all) {
        for (auto& h : cb.hits) out.push_back(MakeHit(h.cs, ray, h.fraction * reach, h.normal));
        return;
    }
    // A collider may report several surfaces (compound parts, mesh triangles): keep its nearest.
    std::sort(cb.hits.begin(), cb.hits.end(), [](const RayCallback::Hit& a, const RayCallback::Hit& b) {
        // Equal fractions fall back to the serial, which keeps the order of results the same from
        // call to call.
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.cs->serial < b.cs->serial;
    });
    for (auto& h : cb.hits) {
        if (std::any_of(out.begin(), out.end(), [&](const RaycastHit& o) { return o.collider == h.cs->collider; }))
            continue;
        out.push_back(MakeHit(h.cs, ray, h.fraction * reach, h.normal));
    }
}

std::optional<RaycastHit> World3D::Raycast(const Ray& ray, float maxDistance, uint32_t mask,
                                           QueryTriggerInteraction q) {
    static thread_local std::vector<RaycastHit> hits;  // kept from ray to ray
    CastRay(ray, maxDistance, mask, q, false, hits);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<RaycastHit> World3D::RaycastAll(const Ray& ray, float maxDistance, uint32_t mask,
                                            QueryTriggerInteraction q) {
    std::vector<RaycastHit> out;
    CastRay(ray, maxDistance, mask, q, true, out);
    return out;
}

namespace {

// Keeps the nearest accepted hit of a moving sphere. Bodies pass the first filter and are judged
// by the struck child, as for rays. Equal fractions do not replace an earlier hit, and a null cs
// at the end means nothing was met.
struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    const World3D& world;
    uint32_t mask;
    bool triggers;
    ColliderState* cs = nullptr;
    btVector3 point{0, 0, 0}, normal{0, 0, 0};

    SweepCallback(const World3D& w, uint32_t m, bool t) : world(w), mask(m), triggers(t) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == kUserCollider)
            return QueryAccepts(static_cast<const ColliderState*>(o->getUserPointer()), mask, triggers);
        return o->getUserIndex() == kUserBody;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* hit = world.Resolve(r.m_hitCollisionObject, child);
        if (!QueryAccepts(hit, mask, triggers) || r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        cs = hit;
        m_closestHitFraction = r.m_hitFraction;
        point = r.m_hitPointLocal;  // world space for sweeps
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    const World3D& world;
    const btCollisionObject* probe;
    uint32_t mask;
    bool triggers;
    std::vector<ColliderState*> found;

    OverlapCallback(const World3D& w, const btCollisionObject* p, uint32_t m, bool t)
        : world(w), probe(p), mask(m), triggers(t) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == kUserCollider)
            return QueryAccepts(static_cast<const ColliderState*>(o->getUserPointer()), mask, triggers);
        return o->getUserIndex() == kUserBody;
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports points that are merely close, with a positive distance. An overlap
        // needs contact or penetration.
        if (cp.getDistance() > 0) return 0;
        // Bullet may hand over the two objects in either order, so the probe is recognised by
        // address and the collider is looked up on the other side, with that side's child index.
        bool firstIsProbe = w0->getCollisionObject() == probe;
        ColliderState* cs = world.Resolve(firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject(),
                                          firstIsProbe ? index1 : index0);
        // One collider can produce several contact points, and this lists it once.
        if (QueryAccepts(cs, mask, triggers) && std::find(found.begin(), found.end(), cs) == found.end())
            found.push_back(cs);
        return 0;
    }
};

}  // namespace

std::optional<RaycastHit> World3D::SphereCast(const Ray& rayIn, float radius, float maxDistance,
                                              uint32_t mask, QueryTriggerInteraction q) {
    SyncForQuery();
    float len = glm::length(rayIn.direction);
    if (!(len > 1e-12f) || !Finite(rayIn.direction) || !Finite(rayIn.origin) || !(maxDistance > 0) ||
        !PositiveFinite(radius))
        return std::nullopt;
    Ray ray{rayIn.origin, rayIn.direction / len};
    btVector3 from = ToBt(ray.origin), dir = ToBt(ray.direction);
    float reach = ClipRay(from, dir, maxDistance);
    if (!(reach > 0)) return std::nullopt;
    btSphereShape sphere(radius);
    SweepCallback cb(*this, mask, HitsTriggers(q));
    btTransform start(btQuaternion::getIdentity(), from),
        end(btQuaternion::getIdentity(), from + dir * reach);
    _world->convexSweepTest(&sphere, start, end, cb);
    if (!cb.cs) return std::nullopt;
    RaycastHit hit;
    hit.collider = cb.cs->collider;
    hit.rigidbody = cb.cs->attached;
    // This is how far the sphere's center travels, not the distance to the surface: a sphere of
    // radius 0.5 heading straight for a wall 5 away reports 4.5. The hit point is the place of
    // contact, so it does not lie at that distance along the ray.
    hit.distance = cb.m_closestHitFraction * reach;
    hit.point = FromBt(cb.point);
    hit.normal = glm::normalize(FromBt(cb.normal));
    return hit;
}

std::vector<Collider*> World3D::OverlapSphere(const Vector3& center, float radius, uint32_t mask,
                                              QueryTriggerInteraction q) {
    SyncForQuery();
    if (!Finite(center) || !PositiveFinite(radius)) return {};
    btSphereShape sphere(radius);
    // The probe lives on the stack and is not added to the world, so it meets no pair rules and
    // leaves no contacts behind for the next step. Which colliders count is decided by the
    // callback alone.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback cb(*this, &probe, mask, HitsTriggers(q));
    _world->contactTest(&probe, cb);
    // Found order follows the broadphase, which changes as things move; sorting by serial gives
    // callers a steady order.
    std::sort(cb.found.begin(), cb.found.end(),
              [](const ColliderState* a, const ColliderState* b) { return a->serial < b->serial; });
    std::vector<Collider*> out;
    out.reserve(cb.found.size());
    for (ColliderState* cs : cb.found) out.push_back(cs->collider);
    return out;
}

}  // namespace engine::physics::detail
