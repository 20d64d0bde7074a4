/*
 * Runs 2D physics on a Box2D world and keeps it in step with the engine's transforms. A collider's
 * fixtures go on the nearest registered rigidbody up its parent chain, or on a static body of its
 * own, and point back at the collider's state. A step reads changed transforms in, applies
 * requested moves and frozen axes, runs Box2D in sub-steps, writes the poses back and then calls
 * the contact handlers. Queries read changed transforms in before they look. Stored transform
 * versions keep a written-back pose from being read in again as a move.
 */
#include "engine/physics/internal/World2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/internal/Polygon2D.h"

#include <algorithm>
#include <cmath>

// Contents: helpers · world · fixtures · bodies · sync and step · contacts and callbacks · queries

namespace engine::physics::detail {

namespace {

// Rays with no limit are cast this far, then measured again on the fixture they hit.
constexpr float kUnlimitedRay = 1.0e5f;
// Sub-steps of one fixed step at most (16 x 2 units a step: 1,920 units a second at 60 Hz).
constexpr int kMaxSubsteps = 16;

bool Finite(const Vector2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
bool Finite(const b2Vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
b2Vec2 ToB2(const Vector2& v) {
    return b2Vec2(v.x, v.y);
}
Vector2 FromB2(const b2Vec2& v) {
    return Vector2(v.x, v.y);
}

// Takes the plane angle, in radians, from where the right axis points in x and y: a right axis of
// (0, 1) gives a quarter turn.
float AngleOf(const Transform* t) {
    Vector3 r = t->Right();
    return std::atan2(r.y, r.x);
}

b2Transform PoseOf(const Transform* t) {
    Vector3 p = t->Position();
    return b2Transform(b2Vec2(p.x, p.y), b2Rot(AngleOf(t)));
}

// Place stores this pointer in each fixture it makes. The state must outlive its fixtures, which
// is why RemoveCollider unplaces a collider before its state is freed.
ColliderState2D* StateOf(const b2Fixture* f) {
    return reinterpret_cast<ColliderState2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// Box2D welds points closer than half a slop and falls back to a unit box when fewer than three
// remain; such pieces are refused here instead.
bool PolygonOk(const std::vector<b2Vec2>& p) {
    // Box2D's vertex limit is checked on the raw points, before near-duplicates are dropped,
    // because the raw list is what Place hands to the shape.
    if (p.size() < 3 || p.size() > size_t(b2_maxPolygonVertices)) return false;
    std::vector<b2Vec2> kept;
    for (const b2Vec2& v : p)
        if (std::none_of(kept.begin(), kept.end(), [&](const b2Vec2& k) {
                return b2DistanceSquared(k, v) < 0.25f * b2_linearSlop * b2_linearSlop;
            }))
            kept.push_back(v);
    if (kept.size() < 3) return false;
    float area = 0;
    // The triangles fan out from the first kept point. Each cross product is twice a triangle's
    // signed area, hence the half in the comparison with one square slop.
    for (size_t i = 1; i + 1 < kept.size(); ++i) area += b2Cross(kept[i] - kept[0], kept[i + 1] - kept[0]);
    return std::fabs(area) * 0.5f > b2_linearSlop * b2_linearSlop;
}

// What the pair rules need to know of one side. rb stays null for a collider on its own static
// body, and such a side counts as neither dynamic nor moved by a body.
struct Info2D {
    const Rigidbody2D* rb = nullptr;
    bool dynamic = false;
    bool trigger = false;
    int layer = 0;
};

// The layer is read from the object on each call, so a change takes effect without rebuilding
// fixtures. The trigger flag comes from the fixture, where Place fixed it at creation.
Info2D InfoOf(const b2Fixture* f) {
    const ColliderState2D* cs = StateOf(f);
    Info2D info;
    info.rb = cs->attached;
    info.dynamic = cs->attached && cs->attached->BodyType() == RigidbodyType2D::Dynamic;
    info.trigger = f->IsSensor();
    info.layer = cs->collider->gameObject()->Layer();
    return info;
}

// Box2D asks this before it makes a contact, so pairs on ignored layers cost nothing later. It
// does not settle the matter for good: Listener and CollectTouches ask FixturesMeet again.
struct Filter final : b2ContactFilter {
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return b2ContactFilter::ShouldCollide(a, b) &&
               !World2D::Get().LayersIgnored(InfoOf(a).layer, InfoOf(b).layer);
    }
};

// Layers may change after a contact was made; the rules are checked again before each solve.
struct Listener final : b2ContactListener {
    // Box2D enables a contact again at each update, so a veto holds for one solve and has to be
    // repeated here every time.
    void PreSolve(b2Contact* contact, const b2Manifold*) override {
        if (!World2D::Get().FixturesMeet(contact->GetFixtureA(), contact->GetFixtureB()))
            contact->SetEnabled(false);
    }
};

// A refused collider is tried again whenever its transform changes. Remembering the last reason
// keeps one that moves every frame from logging each time; Place clears the reason on success, so
// a later refusal is reported afresh.
void LogRejected(ColliderState2D& cs, const std::string& why) {
    if (cs.rejected == why) return;
    cs.rejected = why;
    GameObject* go = cs.collider->gameObject();
    Log::Error("{} on '{}' ignored: {}", cs.collider->TypeName(), go ? go->Path() : std::string("?"), why);
}

b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Dynamic:
            return b2_dynamicBody;
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
    }
    return b2_dynamicBody;
}

}  // namespace

// --- world ----------------------------------------------------------------------------------

World2D& World2D::Get() {
    // Built on first use and not deleted afterwards. The system is registered once, inside the
    // initialiser, and reads autoSimulation at each fixed step, so switching that off leaves
    // stepping to direct callers of Step.
    static World2D* world = [] {
        auto* w = new World2D;
        // After the 3D world: both read the transforms FixedUpdate left.
        Runtime::Get().AddSystem(FramePhase::FixedStep, 10, "physics2d", [] {
            World2D& self = World2D::Get();
            if (self.autoSimulation) self.Step(Time::fixedDeltaTime());
        });
        return w;
    }();
    return *world;
}

World2D::World2D() {
    // Box2D keeps plain pointers to the filter and the listener, so the members own them for as
    // long as the world steps.
    _world = std::make_unique<b2World>(b2Vec2(0.0f, -9.81f));
    _filter = std::make_unique<Filter>();
    _listener = std::make_unique<Listener>();
    _world->SetContactFilter(_filter.get());
    _world->SetContactListener(_listener.get());
}

Vector2 World2D::Gravity() const {
    return FromB2(_world->GetGravity());
}

void World2D::SetGravity(const Vector2& g) {
    if (!Finite(g)) {
        Log::Error("Physics2D gravity must be finite");
        return;
    }
    _world->SetGravity(ToB2(g));
    // Box2D does not apply gravity to sleeping bodies: without waking them, a resting body would
    // hang on under the old gravity until something touched it.
    for (auto& bs : _bodies) bs->body->SetAwake(true);
}

void World2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("Physics2D layer out of range: {} / {}", a, b);
        return;
    }
    // The matrix is kept symmetric so that a lookup reads a single row. Ignoring layers 3 and 5
    // sets bit 5 in row 3 and bit 3 in row 5; clearing undoes both.
    if (ignore) {
        _ignoreMatrix[a] |= 1u << b;
        _ignoreMatrix[b] |= 1u << a;
    } else {
        _ignoreMatrix[a] &= ~(1u << b);
        _ignoreMatrix[b] &= ~(1u << a);
    }
}

bool World2D::LayersIgnored(int a, int b) const {
    // A layer outside 0 to 31 counts as not ignored, which also keeps the index and the shift in
    // bounds.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (_ignoreMatrix[a] >> b) & 1u;
}

// The one place for the pair rules, shared by the solver's veto and the touch events. Colliders of
// the same body do not meet. A trigger pair needs a rigidbody of any type on at least one side; a
// solid pair needs a dynamic one. Two colliders without bodies therefore fail both tests, while a
// kinematic body meets a static trigger but not a static wall.
bool World2D::FixturesMeet(const b2Fixture* a, const b2Fixture* b) const {
    Info2D ia = InfoOf(a), ib = InfoOf(b);
    if (ia.rb && ia.rb == ib.rb) return false;
    if (LayersIgnored(ia.layer, ib.layer)) return false;
    if (ia.trigger || ib.trigger) return ia.rb || ib.rb;
    return ia.dynamic || ib.dynamic;
}

// Walks up from the collider's own object, so the nearest body wins. The map holds the bodies
// registered through AddBody; a Rigidbody2D that is not registered is passed over and one further
// up may be taken.
Rigidbody2D* World2D::FindBody(const Collider2D* c) const {
    for (Transform* t = c->transform(); t; t = t->Parent()) {
        auto it = _bodyByObject.find(t->gameObject());
        if (it != _bodyByObject.end()) return it->second->rb;
    }
    return nullptr;
}

// --- fixtures -------------------------------------------------------------------------------

void World2D::AddCollider(Collider2D* c) {
    if (c->_state) return;
    auto owned = std::make_unique<ColliderState2D>();
    ColliderState2D& cs = *owned;
    cs.collider = c;
    cs.serial = c->_serial;
    cs.epoch = ++_epochCounter;
    cs.slot = _colliders.size();
    c->_state = &cs;
    _colliders.push_back(std::move(owned));
    Place(cs);
}

void World2D::RemoveCollider(Collider2D* c) {
    ColliderState2D* cs = c->_state;
    if (!cs) return;
    Unplace(*cs);
    uint64_t s = cs->serial;
    // Forgetting the pairs means that no exit event is sent for a collider that is taken out.
    std::erase_if(_pairs, [s](const PairRecord& p) { return p.sa == s || p.sb == s; });
    c->_state = nullptr;
    size_t slot = cs->slot;
    // Removal in constant time: the last state moves into the gap and learns its new slot.
    // Removing slot 0 of three puts slot 2's state at 0. The order of _colliders thus means
    // nothing, and results that need an order sort by serial.
    if (slot != _colliders.size() - 1) {
        std::swap(_colliders[slot], _colliders.back());
        _colliders[slot]->slot = slot;
    }
    _colliders.pop_back();
}

// Rebuilds the fixtures but keeps the state, its serial and its epoch. A pair that still touches
// at the next step goes on as a stay. Changing the trigger flag alters the pair's key, so that
// gives an exit for the old kind and an enter for the new.
void World2D::ColliderChanged(Collider2D* c) {
    if (!c->_state) return;
    Unplace(*c->_state);
    Place(*c->_state);
}

void World2D::DestroyFixtures(ColliderState2D& cs) {
    if (cs.host)
        for (b2Fixture* f : cs.fixtures) cs.host->DestroyFixture(f);
    cs.fixtures.clear();
}

// Box2D never updates a contact between two sleeping or static bodies; a static collider that
// appears or moves wakes the bodies it may touch so they meet it.
void World2D::WakeTouching(ColliderState2D& cs) {
    struct Query final : b2QueryCallback {
        b2Body* self;
        bool ReportFixture(b2Fixture* g) override {
            b2Body* other = g->GetBody();
            if (other != self && other->GetType() != b2_staticBody && !other->IsAwake())
                other->SetAwake(true);
            return true;
        }
    } query;
    // Bounding boxes decide here, so a body that is merely close may be woken too. The collider's
    // own host is left out.
    query.self = cs.host;
    for (b2Fixture* f : cs.fixtures)
        for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child)
            _world->QueryAABB(&query, f->GetAABB(child));
}

// Takes the collider out of the Box2D world but leaves its state registered, with no host. The
// fixtures go first: the attached body's mass is then worked out without them, and destroying an
// own body would free them and leave the list pointing at nothing.
void World2D::Unplace(ColliderState2D& cs) {
    DestroyFixtures(cs);
    if (cs.attached && cs.attached->_state) {
        std::erase(cs.attached->_state->colliders, &cs);
        UpdateMass(*cs.attached->_state);
    }
    if (cs.ownBody) _world->DestroyBody(cs.ownBody);
    cs.ownBody = nullptr;
    cs.host = nullptr;
    cs.attached = nullptr;
}

// Builds the fixtures of a collider that is currently unplaced. The shape is gathered in world
// space, then moved into the frame of its host body. On refusal the state is left without a host,
// which makes SyncCollider try again once the transform changes.
void World2D::Place(ColliderState2D& cs) {
    Collider2D* c = cs.collider;
    Transform* t = c->transform();
    t->LocalToWorldMatrix();
    cs.version = t->WorldVersion();
    Vector3 s3 = t->LossyScale();
    // The sign of a mirrored scale is dropped because the points get their mirroring from
    // TransformPoint. These values serve for radii, for the sliver test and for noticing a later
    // change of scale.
    Vector2 scale(std::fabs(s3.x), std::fabs(s3.y));
    cs.builtScale = scale;
    cs.attached = FindBody(c);

    // Gather the shapes in world space first, so a rejected collider makes no body.
    std::vector<b2Vec2> worldPoints;
    auto toWorld = [t](const Vector2& p) {
        Vector3 w = t->TransformPoint(Vector3(p, 0.0f));
        return b2Vec2(w.x, w.y);
    };
    b2Transform pose = PoseOf(t);
    if (!Finite(pose.p) || !std::isfinite(pose.q.s) || !std::isfinite(pose.q.c)) {
        LogRejected(cs, "transform is not finite");
        return;
    }
    if (auto problem = c->ShapeProblem()) {
        LogRejected(cs, problem->message);
        return;
    }
    const Vector2 off = c->Offset();

    struct Piece {
        enum { Polygon, Circle, Chain } kind;
        std::vector<b2Vec2> points;  // world space
        float radius = 0;
    };
    std::vector<Piece> pieces;
    switch (c->ShapeKind()) {
        case Collider2D::Kind::Box: {
            Vector2 size = static_cast<BoxCollider2D*>(c)->Size();
            Vector2 h = size * 0.5f;
            // A mirrored transform turns these corners clockwise. That does no harm, as
            // b2PolygonShape::Set works out its own hull.
            pieces.push_back({Piece::Polygon,
                              {toWorld(off + Vector2(-h.x, -h.y)), toWorld(off + Vector2(h.x, -h.y)),
                               toWorld(off + Vector2(h.x, h.y)), toWorld(off + Vector2(-h.x, h.y))}});
            break;
        }
        case Collider2D::Kind::Circle: {
            float r = static_cast<CircleCollider2D*>(c)->Radius();
            // A circle stays a circle under uneven scale by taking the larger axis: radius 0.5 at
            // scale (2, 3) becomes 1.5.
            pieces.push_back({Piece::Circle, {toWorld(off)}, r * std::max(scale.x, scale.y)});
            break;
        }
        case Collider2D::Kind::Polygon: {
            std::vector<Vector2> pts = static_cast<PolygonCollider2D*>(c)->Points();
            // Clockwise points would make every convex corner look reflex to IsConvex and
            // Triangulate.
            if (SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
            std::vector<std::array<Vector2, 3>> tris;
            // An outline that is convex and within Box2D's vertex limit becomes one piece, and the
            // break skips the triangles. Any other outline is cut up, including a convex one with
            // too many points.
            if (pts.size() <= size_t(b2_maxPolygonVertices) && IsConvex(pts)) {
                Piece piece{Piece::Polygon, {}};
                for (const Vector2& p : pts) piece.points.push_back(toWorld(off + p));
                pieces.push_back(std::move(piece));
                break;
            }
            // An empty list covers both a crossing found here and ear clipping that got stuck, so
            // the two share one message.
            tris = SelfCrossing(pts) ? decltype(tris){} : Triangulate(pts);
            if (tris.empty()) {
                LogRejected(cs, "polygon crosses itself");
                return;
            }
            // The cross product is twice the triangle's local area, and scale.x * scale.y brings
            // it to world size, so triangles under two square slops are left out. If that drops
            // every one, the empty fixture list further down rejects the collider.
            for (auto& tri : tris) {
                // Slivers collapse inside the solver; a simple polygon's other triangles still cover it.
                if (std::fabs(Cross(tri[1] - tri[0], tri[2] - tri[0])) * scale.x * scale.y <
                    4 * b2_linearSlop * b2_linearSlop)
                    continue;
                pieces.push_back(
                    {Piece::Polygon, {toWorld(off + tri[0]), toWorld(off + tri[1]), toWorld(off + tri[2])}});
            }
            break;
        }
        case Collider2D::Kind::Edge: {
            const auto& pts = static_cast<EdgeCollider2D*>(c)->Points();
            Piece piece{Piece::Chain, {}};
            // Distance is measured from the last point kept, not the last one read, so a run of
            // tiny steps still adds up to a new point instead of vanishing.
            for (const Vector2& p : pts) {
                b2Vec2 w = toWorld(off + p);
                // Box2D needs the points of a chain apart.
                if (!piece.points.empty() &&
                    b2DistanceSquared(piece.points.back(), w) < b2_linearSlop * b2_linearSlop)
                    continue;
                piece.points.push_back(w);
            }
            if (piece.points.size() < 2) {
                LogRejected(cs, "edge needs two distinct points");
                return;
            }
            pieces.push_back(std::move(piece));
            break;
        }
    }

    b2Body* host = nullptr;
    if (cs.attached) {
        host = cs.attached->_state->body;
    } else {
        // Without a rigidbody the collider gets a static body at its own pose. SyncCollider can
        // then follow a plain move by moving this body, with no new fixtures.
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = pose.p;
        def.angle = AngleOf(t);
        cs.ownBody = _world->CreateBody(&def);
        host = cs.ownBody;
    }
    cs.host = host;
    const b2Transform& hostXf = host->GetTransform();
    // The pose as seen from the host is remembered, so SyncCollider can tell a collider that moved
    // within its body from one that was merely carried along.
    cs.relative = b2MulT(hostXf, pose);

    b2FixtureDef fd;
    fd.isSensor = c->IsTrigger();
    fd.friction = 0.4f;
    // The value of the density cancels out, since UpdateMass rescales to the rigidbody's mass.
    // What counts is that all fixtures share it, so that area alone decides the centre and the
    // spread.
    fd.density = 1.0f;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&cs);
    for (Piece& piece : pieces) {
        // Fixture shapes live in the frame of their body. A b2Transform has no scale, so the sizes
        // gathered in world space are kept.
        for (b2Vec2& p : piece.points) p = b2MulT(hostXf, p);
        if (piece.kind == Piece::Circle) {
            b2CircleShape circle;
            circle.m_p = piece.points[0];
            circle.m_radius = piece.radius;
            fd.shape = &circle;
            cs.fixtures.push_back(host->CreateFixture(&fd));
        } else if (piece.kind == Piece::Polygon) {
            b2PolygonShape poly;
            // A piece that is too small is skipped rather than refusing the whole collider; the
            // others still make fixtures.
            if (!PolygonOk(piece.points)) continue;
            poly.Set(piece.points.data(), int32(piece.points.size()));
            fd.shape = &poly;
            cs.fixtures.push_back(host->CreateFixture(&fd));
        } else {
            // Two-sided segments: Box2D's chains collide from one side only.
            for (size_t k = 0; k + 1 < piece.points.size(); ++k) {
                b2EdgeShape edge;
                edge.SetTwoSided(piece.points[k], piece.points[k + 1]);
                fd.shape = &edge;
                cs.fixtures.push_back(host->CreateFixture(&fd));
            }
        }
    }
    // Every piece was dropped. Unplace also destroys the static body that may just have been made
    // and clears the host, so the next change of the transform brings another try.
    if (cs.fixtures.empty()) {
        LogRejected(cs, "shape is too small");
        Unplace(cs);
        return;
    }
    // Adding fixtures with a density makes Box2D work out the body's mass anew, so the rigidbody's
    // own mass has to be put back. A collider on a static body has no mass to mend but may need to
    // wake its neighbours.
    if (cs.attached) {
        cs.attached->_state->colliders.push_back(&cs);
        UpdateMass(*cs.attached->_state);
    } else {
        WakeTouching(cs);
    }
    if (!cs.rejected.empty()) {
        GameObject* go = c->gameObject();
        Log::Info("{} on '{}' accepted again", c->TypeName(), go ? go->Path() : std::string("?"));
        cs.rejected.clear();
    }
}

// --- bodies ---------------------------------------------------------------------------------

void World2D::AddBody(Rigidbody2D* rb) {
    if (rb->_state) return;
    auto owned = std::make_unique<BodyState2D>();
    BodyState2D& bs = *owned;
    bs.rb = rb;
    bs.go = rb->gameObject();
    rb->_state = &bs;
    _bodies.push_back(std::move(owned));
    _bodyByObject[bs.go] = &bs;

    Transform* t = rb->transform();
    b2Transform pose = PoseOf(t);
    if (!Finite(pose.p) || !std::isfinite(pose.q.s)) {
        Log::Error("Rigidbody2D on '{}': transform is not finite; placed at the origin", bs.go->Path());
        // The body is created even so, at the origin, because later code relies on each registered
        // state having one.
        pose.SetIdentity();
    }
    b2BodyDef def;
    def.type = ToB2(rb->BodyType());
    def.position = pose.p;
    def.angle = pose.q.GetAngle();
    def.linearVelocity = ToB2(rb->_velocity);
    def.angularVelocity = rb->_angularVelocity * Mathf::Deg2Rad;
    bs.body = _world->CreateBody(&def);
    bs.lastGood = bs.body->GetTransform();
    t->LocalToWorldMatrix();
    bs.version = t->WorldVersion();
    ApplyBodySettings(bs);

    // Colliders below may sit on static bodies of their own or on a body further up. Placing them
    // again lets FindBody choose; one under a nearer rigidbody goes back to that one.
    for (Collider2D* c : bs.go->GetComponentsInChildren<Collider2D>())
        if (c->_state) {
            Unplace(*c->_state);
            Place(*c->_state);
        }
}

// Undoes AddBody and hands the colliders on. The velocities are saved first, the angular one in
// degrees, so that adding the body again resumes its motion.
void World2D::RemoveBody(Rigidbody2D* rb) {
    BodyState2D* bs = rb->_state;
    if (!bs) return;
    rb->_velocity = FromB2(bs->body->GetLinearVelocity());
    rb->_angularVelocity = bs->body->GetAngularVelocity() * Mathf::Rad2Deg;
    // A copy, because Unplace erases from the body's own list while this loop runs.
    std::vector<ColliderState2D*> affected = bs->colliders;
    for (ColliderState2D* cs : affected) Unplace(*cs);
    _world->DestroyBody(bs->body);
    _bodyByObject.erase(bs->go);
    rb->_state = nullptr;
    auto it = std::find_if(_bodies.begin(), _bodies.end(), [bs](const auto& p) { return p.get() == bs; });
    _bodies.erase(it);
    // Placed once the map entry is gone, so each collider finds the next body up the chain or gets
    // a static one.
    for (ColliderState2D* cs : affected) Place(*cs);
}

// Changing the type or the fixed rotation makes Box2D reset the mass from density, so UpdateMass
// has to come after both. The body is woken so that new settings act on one that was at rest.
void World2D::ApplyBodySettings(BodyState2D& bs) {
    Rigidbody2D* rb = bs.rb;
    b2Body* body = bs.body;
    if (body->GetType() != ToB2(rb->BodyType())) body->SetType(ToB2(rb->BodyType()));
    body->SetGravityScale(rb->GravityScale());
    body->SetLinearDamping(rb->Drag());  // Box2D damps by 1 / (1 + dt * drag), as designers expect
    body->SetAngularDamping(rb->AngularDrag());
    body->SetFixedRotation((uint32_t(rb->Constraints()) & uint32_t(RigidbodyConstraints2D::FreezeRotation)) !=
                           0);
    UpdateMass(bs);
    body->SetAwake(true);
}

// Replaces the mass but keeps the shape's centre and spread. Box2D gives the inertia about the
// body's origin, so the part due to the centre's offset is removed, the rest is scaled and the
// offset is added back. With mass 2, centre (1, 0) and inertia 3, a wanted mass of 6 gives (3 - 2)
// * 3 + 6 = 9.
void World2D::UpdateMass(BodyState2D& bs) {
    b2Body* body = bs.body;
    body->ResetMassData();
    if (body->GetType() != b2_dynamicBody) return;
    // Box2D derives mass from density; the designer's mass wins, with the shape's distribution.
    float mass = bs.rb->Mass();
    b2MassData md;
    body->GetMassData(&md);
    if (md.mass > 0) {
        float c2 = b2Dot(md.center, md.center);
        float centralI = (md.I - md.mass * c2) * (mass / md.mass);
        md.I = centralI + mass * c2;
    } else {
        md.center.SetZero();
        md.I = 0;
    }
    md.mass = mass;
    body->SetMassData(&md);
}

// --- sync and step --------------------------------------------------------------------------

void World2D::SyncBody(BodyState2D& bs) {
    Transform* t = bs.rb->transform();
    t->LocalToWorldMatrix();
    uint64_t v = t->WorldVersion();
    if (v == bs.version) return;
    // Stored before the pose is checked, so a transform that is not finite is reported once per
    // change and not at every sync.
    bs.version = v;
    b2Transform pose = PoseOf(t);
    if (!Finite(pose.p) || !std::isfinite(pose.q.s) || !std::isfinite(pose.q.c)) {
        Log::Error("Rigidbody2D on '{}': transform is not finite; the body stays where it was",
                   bs.go->Path());
        return;
    }
    // A moved transform places the body outright, without a sweep. Its velocity is left alone.
    bs.body->SetTransform(pose.p, pose.q.GetAngle());
    bs.lastGood = bs.body->GetTransform();
    bs.body->SetAwake(true);
}

// Brings one collider up to date by the cheapest means that will do: nothing if the version
// matches, moving its own static body for a plain move, nothing again if its rigidbody merely
// carried it, and a rebuild otherwise.
void World2D::SyncCollider(ColliderState2D& cs) {
    Transform* t = cs.collider->transform();
    t->LocalToWorldMatrix();
    uint64_t v = t->WorldVersion();
    if (v == cs.version) return;
    cs.version = v;
    Vector3 s3 = t->LossyScale();
    Vector2 scale(std::fabs(s3.x), std::fabs(s3.y));
    // A turning parent leaves the scale read back from the matrix a rounding away from the one
    // built: only a real change rebuilds the shapes (a rebuild also ends and restarts contacts).
    auto rescaled = [](float now, float built) { return std::fabs(now - built) > 1e-5f * std::max(now, built); };
    // A different owner, a missing host after a refusal, or a new scale calls for new fixtures.
    // The tolerance is relative: a built scale of 2 may drift by 0.00002 before it counts.
    bool rebuild = FindBody(cs.collider) != cs.attached || !cs.host || rescaled(scale.x, cs.builtScale.x) ||
                   rescaled(scale.y, cs.builtScale.y);
    b2Transform pose = PoseOf(t);
    if (!Finite(pose.p) || !std::isfinite(pose.q.s) || !std::isfinite(pose.q.c)) {
        // The flag keeps this to one message until a finite pose comes back, even if the transform
        // goes on changing.
        if (!cs.warnedPose) {
            Log::Error("{} on '{}': transform is not finite; the collider stays where it was",
                       cs.collider->TypeName(), cs.collider->gameObject()->Path());
        }
        cs.warnedPose = true;
        return;
    }
    cs.warnedPose = false;
    if (!rebuild && cs.ownBody) {
        cs.ownBody->SetTransform(pose.p, pose.q.GetAngle());
        WakeTouching(cs);
        return;
    }
    if (!rebuild) {
        // Read back through a turning body, the pose relative to it wobbles by a rounding (more
        // far from the body's origin): a hundredth of the solver's slop is a real move.
        constexpr float kMoved = 0.01f * b2_linearSlop;
        b2Transform rel = b2MulT(cs.host->GetTransform(), pose);
        // Box2D cannot shift a fixture within its body, so a real move relative to the host means
        // building it again.
        rebuild = b2DistanceSquared(rel.p, cs.relative.p) > kMoved * kMoved ||
                  std::fabs(rel.q.s - cs.relative.q.s) > 1e-6f ||
                  std::fabs(rel.q.c - cs.relative.q.c) > 1e-6f;
    }
    if (rebuild) {
        Unplace(cs);
        Place(cs);
    }
}

// Bodies go first. Colliders compare their pose with that of their host, so a host not yet moved
// would make each carried collider look displaced and rebuild it.
void World2D::SyncTransforms() {
    for (auto& bs : _bodies) SyncBody(*bs);
    for (size_t i = 0; i < _colliders.size(); ++i) SyncCollider(*_colliders[i]);
    _syncedVersion = Transform::LatestVersion();
}

void World2D::SyncForQuery() {
    // Any transform anywhere moving bumps the latest version; when it is unchanged nothing moved.
    if (Transform::LatestVersion() != _syncedVersion) SyncTransforms();
}

// One fixed step from transforms to callbacks. The order matters: handlers must see the finished
// poses and restored velocities, and they may remove bodies, so nothing after Dispatch touches the
// step's lists.
void World2D::Step(float dt) {
    // Written as a negation so that a NaN is turned away together with zero and negative steps.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    if (_stepping) {
        Log::Warning("Physics2D step asked for from inside a physics callback; ignored");
        return;
    }
    _stepping = true;
    SyncTransforms();
    // What a kinematic body's velocity was before a requested move borrowed it.
    struct Restore {
        BodyState2D* bs;
        b2Vec2 velocity;
        float angular;
    };
    // The step's lists keep their storage from step to step (a step never runs inside another).
    static std::vector<Restore> kinematicMoves;
    kinematicMoves.clear();
    for (auto& owned : _bodies) {
        BodyState2D& bs = *owned;
        b2Body* body = bs.body;
        bs.movedThisStep = bs.hasMove || bs.hasTurn;
        if (bs.movedThisStep) {
            b2Vec2 target = bs.hasMove ? bs.movePosition : body->GetPosition();
            float angle = bs.hasTurn ? bs.moveAngle : body->GetAngle();
            if (body->GetType() == b2_kinematicBody) {
                // Sweep there at the speed that arrives in one step, so it pushes what is in the way.
                kinematicMoves.push_back({&bs, body->GetLinearVelocity(), body->GetAngularVelocity()});
                // Moving from x = 2 to x = 3 with dt 0.02 needs speed 50 for this one step.
                body->SetLinearVelocity((1.0f / dt) * (target - body->GetPosition()));
                body->SetAngularVelocity((angle - body->GetAngle()) / dt);
            } else {
                // A body that is not kinematic is placed at the target at once, without a sweep.
                body->SetTransform(target, angle);
            }
            body->SetAwake(true);
        }
        uint32_t frozen = uint32_t(bs.rb->Constraints());
        // Taken after a requested move has been applied, so a body placed at its target is held
        // there on its frozen axes. Bit 1 freezes x and bit 2 freezes y.
        bs.frozenPosition = body->GetPosition();
        if (frozen & 3u) {
            b2Vec2 v = body->GetLinearVelocity();
            if (frozen & 1u) v.x = 0;
            if (frozen & 2u) v.y = 0;
            body->SetLinearVelocity(v);
        }
        // Kept for the contact events: after the solve, the velocities would show the bounce and
        // not the approach.
        bs.preVelocity = body->GetLinearVelocity();
    }
    // Box2D moves a body at most b2_maxTranslation per step; fast bodies (canvas-sized pieces
    // dragged by a finger) get sub-steps so they keep their speed.
    int substeps = 1;
    for (auto& owned : _bodies) {
        b2Body* body = owned->body;
        if (body->GetType() == b2_staticBody) continue;
        float travel = body->GetLinearVelocity().Length() * dt;
        // Three quarters of Box2D's limit leaves room for speed gained during the step. With a
        // limit of 2, a travel of 4 gives ceil(4 / 1.5) = 3 sub-steps. The fastest body decides
        // for the whole world.
        substeps = std::max(substeps, int(std::ceil(travel / (0.75f * b2_maxTranslation))));
    }
    substeps = std::min(substeps, kMaxSubsteps);
    static std::vector<Touch> touches;
    touches.clear();
    TouchPoints().clear();
    for (int i = 0; i < substeps; ++i) {
        _world->Step(dt / float(substeps), 8, 3);
        // Gathered after every sub-step, because a fast pair can touch and part again before the
        // last one.
        CollectTouches(touches, i);
    }
    for (auto& owned : _bodies) {
        BodyState2D& bs = *owned;
        uint32_t frozen = uint32_t(bs.rb->Constraints());
        // The sweep arrives with rounding, and contacts may have pushed the body aside, so the
        // requested pose is set exactly. A part that was not requested keeps what the solver
        // found.
        if (bs.movedThisStep) {
            b2Vec2 target = bs.hasMove ? bs.movePosition : bs.body->GetPosition();
            float angle = bs.hasTurn ? bs.moveAngle : bs.body->GetAngle();
            bs.body->SetTransform(target, angle);
            bs.hasMove = bs.hasTurn = false;
        } else if (frozen & 3u) {
            // Clearing the velocity beforehand does not stop contacts from pushing along a frozen
            // axis, so that coordinate is put back as well.
            b2Vec2 p = bs.body->GetPosition();
            if (frozen & 1u) p.x = bs.frozenPosition.x;
            if (frozen & 2u) p.y = bs.frozenPosition.y;
            bs.body->SetTransform(p, bs.body->GetAngle());
        }
    }
    // Without this a kinematic body would coast on at the speed of its sweep.
    for (const Restore& r : kinematicMoves) {
        r.bs->body->SetLinearVelocity(r.velocity);
        r.bs->body->SetAngularVelocity(r.angular);
    }
    WriteBack();
    _syncedVersion = Transform::LatestVersion();  // the write-back's own moves are already in the world
    Dispatch(touches);
    _stepping = false;
}

// Copies the poses of moving bodies to their transforms. Static and sleeping bodies are skipped,
// unless a move was requested in this step.
void World2D::WriteBack() {
    for (auto& owned : _bodies) {
        BodyState2D& bs = *owned;
        b2Body* body = bs.body;
        if (body->GetType() == b2_staticBody || (!body->IsAwake() && !bs.movedThisStep)) continue;
        b2Transform xf = body->GetTransform();
        if (!Finite(xf.p) || !std::isfinite(xf.q.s) || !std::isfinite(xf.q.c)) {
            if (!bs.warnedNan) {
                Log::Error("Rigidbody2D on '{}' left the finite range; put back at its last pose",
                           bs.go->Path());
                bs.warnedNan = true;
            }
            // A pose that is no longer finite would spread through contacts, so the body returns
            // to its last finite one with its motion stopped.
            xf = bs.lastGood;
            body->SetTransform(xf.p, xf.q.GetAngle());
            body->SetLinearVelocity(b2Vec2_zero);
            body->SetAngularVelocity(0);
        }
        bs.lastGood = xf;
        Transform* t = bs.rb->transform();
        Vector3 old = t->Position();
        // The plane has no depth, so z stays as the transform had it, while the rotation becomes a
        // pure turn about z.
        t->SetPosition({xf.p.x, xf.p.y, old.z});
        t->SetRotation(glm::angleAxis(xf.q.GetAngle(), Vector3(0, 0, 1)));
        t->LocalToWorldMatrix();
        // Recording the version just written keeps SyncBody from taking the step's own result for
        // a move from outside. The body's colliders, carried along by it, need the same.
        bs.version = t->WorldVersion();
        for (ColliderState2D* cs : bs.colliders) {
            Transform* ct = cs->collider->transform();
            ct->LocalToWorldMatrix();
            cs->version = ct->WorldVersion();
        }
    }
}

// --- contacts and callbacks -----------------------------------------------------------------

namespace {

enum class EventKind { Exit, Enter, Stay };

// A step's contact points: the touches' and the merged pairs' lists are ranges of these, so a
// step with things touching allocates nothing once the lists have their size.
struct PointRange {
    uint32_t first = 0, count = 0;
};

// An event waiting for delivery. Earlier handlers may destroy or re-register a collider, so it
// holds references and epochs to check, not plain state pointers.
struct PendingEvent {
    EventKind kind;
    bool trigger;
    Ref<Collider2D> a, b;
    uint64_t ea, eb;
    PointRange contacts;  // in MergedPoints()
    Vector2 relVelocity{0.0f};
};

std::vector<ContactPoint2D>& MergedPoints() {
    static std::vector<ContactPoint2D> points;
    return points;
}

// Orders pairs by first serial, then second, then solid before trigger: (1, 4, solid), (1, 4,
// trigger), (2, 3, solid). Dispatch walks two lists side by side and needs both in this order.
bool KeyLess(uint64_t sa1, uint64_t sb1, bool t1, uint64_t sa2, uint64_t sb2, bool t2) {
    if (sa1 != sa2) return sa1 < sa2;
    if (sb1 != sb2) return sb1 < sb2;
    return t1 < t2;
}

}  // namespace

// One pair of fixtures found touching in one sub-step, with the lower serial as a. The plain state
// pointers hold until handlers run; Dispatch has turned them into references by then.
struct World2D::Touch {
    uint64_t sa, sb;
    bool trigger;
    ColliderState2D* a;
    ColliderState2D* b;
    PointRange contacts;       // seen from a, in TouchPoints() (in MergedPoints() once merged)
    Vector2 relVelocity{0.0f};  // b minus a
    int substep = 0;
    uint32_t order = 0;  // found as the step's order-th touch: equal pairs keep that order
};

std::vector<ContactPoint2D>& World2D::TouchPoints() {
    static std::vector<ContactPoint2D> points;
    return points;
}

// Adds the touching pairs of one sub-step to the list: first from Box2D's contacts, then by direct
// overlap tests for triggers between bodies that are not dynamic. A collider pair may appear
// several times, once for each pair of fixtures, and Dispatch merges those.
void World2D::CollectTouches(std::vector<Touch>& now, int substep) {
    auto PreVelocity = [](const ColliderState2D* cs) {
        return cs->attached && cs->attached->_state ? cs->attached->_state->preVelocity : b2Vec2_zero;
    };
    auto addPair = [&](const b2Fixture* fa, const b2Fixture* fb, b2Contact* contact) {
        ColliderState2D* ca = StateOf(fa);
        ColliderState2D* cb = StateOf(fb);
        if (ca == cb) return;
        Touch pair;
        pair.trigger = fa->IsSensor() || fb->IsSensor();
        // Box2D may name either fixture first. Ordering by serial gives a pair the same key in
        // every step.
        bool swap = ca->serial > cb->serial;
        pair.a = swap ? cb : ca;
        pair.b = swap ? ca : cb;
        pair.sa = pair.a->serial;
        pair.sb = pair.b->serial;
        // Trigger pairs carry no points and no velocity: their range stays empty.
        if (!pair.trigger && contact) {
            b2WorldManifold wm;
            contact->GetWorldManifold(&wm);
            int n = contact->GetManifold()->pointCount;
            // Box2D's normal points from fixture A to B; ours from the other side towards this one.
            Vector2 normal = FromB2(wm.normal) * (swap ? 1.0f : -1.0f);
            std::vector<ContactPoint2D>& points = TouchPoints();
            pair.contacts.first = uint32_t(points.size());
            for (int i = 0; i < n; ++i) points.push_back({FromB2(wm.points[i]), normal, wm.separations[i]});
            pair.contacts.count = uint32_t(n);
            pair.relVelocity = FromB2(PreVelocity(pair.b) - PreVelocity(pair.a));
        }
        pair.substep = substep;
        pair.order = uint32_t(now.size());
        now.push_back(pair);
    };
    for (b2Contact* c = _world->GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching()) continue;
        // Asked again because a contact outlives a change of layers or of the ignore matrix.
        if (!FixturesMeet(c->GetFixtureA(), c->GetFixtureB())) continue;
        addPair(c->GetFixtureA(), c->GetFixtureB(), c);
    }
    // Trigger pairs without a dynamic body: Box2D makes no contacts for them.
    for (auto& owned : _bodies) {
        b2Body* body = owned->body;
        if (body->GetType() == b2_dynamicBody) continue;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
                static std::vector<b2Fixture*> found;  // kept from query to query
                struct Query final : b2QueryCallback {
                    std::vector<b2Fixture*>* found;
                    bool ReportFixture(b2Fixture* g) override {
                        found->push_back(g);
                        return true;
                    }
                } query;
                found.clear();
                query.found = &found;
                _world->QueryAABB(&query, f->GetAABB(child));
                for (b2Fixture* g : found) {
                    b2Body* other = g->GetBody();
                    // Box2D makes contacts as soon as one side is dynamic, so those pairs were
                    // already found above. Taking them here too would count them twice.
                    if (other == body || other->GetType() == b2_dynamicBody) continue;
                    // Solid pairs without a dynamic body do not meet, so at least one side has to
                    // be a trigger.
                    if (!f->IsSensor() && !g->IsSensor()) continue;
                    // Two bodies of ours both see the pair; the one with the older collider keeps it.
                    if (StateOf(g)->attached && other->GetType() != b2_dynamicBody &&
                        StateOf(g)->serial < StateOf(f)->serial)
                        continue;
                    if (!FixturesMeet(f, g)) continue;
                    // The query compares bounding boxes alone; the shapes themselves are tested
                    // before the pair counts.
                    bool overlap = false;
                    for (int32 gc = 0; gc < g->GetShape()->GetChildCount() && !overlap; ++gc)
                        overlap = b2TestOverlap(f->GetShape(), child, g->GetShape(), gc, body->GetTransform(),
                                                other->GetTransform());
                    if (overlap) addPair(f, g, nullptr);
                }
            }
        }
    }
}

// Turns the touches of a step into events. They are sorted by key and merged to one entry a pair,
// then compared with the pairs of the previous step to find exits, enters and stays. The handlers
// run last, when _pairs already describes this step.
void World2D::Dispatch(std::vector<Touch>& now) {
    // Equal pairs in the order they were found (what a stable sort gives, without its buffer).
    std::sort(now.begin(), now.end(), [](const Touch& x, const Touch& y) {
        if (x.sa != y.sa || x.sb != y.sb || x.trigger != y.trigger)
            return KeyLess(x.sa, x.sb, x.trigger, y.sa, y.sb, y.trigger);
        return x.order < y.order;
    });
    // A pair touching in any sub-step counts. Several fixtures of one collider add their contact
    // points; a later sub-step's points replace an earlier one's. The merged pair is always the
    // last, so its points are the last of MergedPoints() and can grow or be replaced in place.
    // These lists keep their storage from step to step (a step never runs inside another).
    const std::vector<ContactPoint2D>& found = TouchPoints();
    std::vector<ContactPoint2D>& points = MergedPoints();
    points.clear();
    auto append = [&](const PointRange& from) {
        points.insert(points.end(), found.begin() + from.first, found.begin() + from.first + from.count);
    };
    static std::vector<Touch> merged;
    merged.clear();
    for (const Touch& p : now) {
        if (!merged.empty() && merged.back().sa == p.sa && merged.back().sb == p.sb &&
            merged.back().trigger == p.trigger) {
            Touch& m = merged.back();
            // Suppose a pair has two points in sub-step 0 and one in sub-step 1: the list is cut
            // back to where the pair began and ends with that one point. A later sub-step without
            // points leaves the earlier ones in place.
            if (p.substep == m.substep) {
                append(p.contacts);
                m.contacts.count += p.contacts.count;
            } else if (p.contacts.count > 0) {
                points.resize(m.contacts.first);
                append(p.contacts);
                m.contacts.count = p.contacts.count;
                m.substep = p.substep;
            }
            continue;
        }
        merged.push_back(p);
        // The range now counts in MergedPoints() and no longer in TouchPoints().
        merged.back().contacts.first = uint32_t(points.size());
        append(p.contacts);
    }

    static std::vector<PendingEvent> exits, enters, stays;
    exits.clear();
    enters.clear();
    stays.clear();
    std::vector<PairRecord>& next = _nextPairs;
    next.clear();
    auto toEvent = [](EventKind kind, const Touch& p) {
        return PendingEvent{kind,
                            p.trigger,
                            Ref<Collider2D>(p.a->collider),
                            Ref<Collider2D>(p.b->collider),
                            p.a->epoch,
                            p.b->epoch,
                            p.contacts,
                            p.relVelocity};
    };
    size_t i = 0, j = 0;
    // Walks both sorted lists together and takes the smaller key, or both when equal. Old (1, 2),
    // (1, 5) against new (1, 3), (1, 5) gives exit (1, 2), enter (1, 3) and stay (1, 5).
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
            const Touch& c = merged[j];
            // Neither key being less than the other means they are equal, so both flags come out
            // true.
            takeOld = !KeyLess(c.sa, c.sb, c.trigger, o.sa, o.sb, o.trigger);
            takeNew = !KeyLess(o.sa, o.sb, o.trigger, c.sa, c.sb, c.trigger);
        }
        if (takeOld && !takeNew) {
            const PairRecord& o = _pairs[i++];
            // The pair no longer touches, so an exit has neither points nor a relative velocity.
            exits.push_back(
                PendingEvent{EventKind::Exit, o.trigger, o.a, o.b, o.ea, o.eb, PointRange{}, Vector2(0.0f)});
            continue;
        }
        const Touch& c = merged[j++];
        if (takeOld) {
            ++i;
            stays.push_back(toEvent(EventKind::Stay, c));
        } else {
            enters.push_back(toEvent(EventKind::Enter, c));
        }
        next.push_back(PairRecord{c.sa, c.sb, c.trigger, Ref<Collider2D>(c.a->collider),
                                  Ref<Collider2D>(c.b->collider), c.a->epoch, c.b->epoch});
    }
    // Swapped before any handler runs, so a collider removed by one is erased from the current
    // list. The old storage is used again in the next step.
    _pairs.swap(next);

    auto alive = [](const Ref<Collider2D>& r, uint64_t epoch) -> Collider2D* {
        Collider2D* c = r.Get();
        // A collider that a handler took out and added again has a new epoch, so events from its
        // former registration do not reach it.
        if (!c || !c->_state || c->_state->epoch != epoch) return nullptr;
        return c;
    };
    // Tells one side of a pair about the other. The handlers on the collider's object come first,
    // then those on its rigidbody's object when that is a different one.
    auto deliver = [&](const PendingEvent& e, bool sideA) {
        auto self = [&] { return alive(sideA ? e.a : e.b, sideA ? e.ea : e.eb); };
        auto other = [&] { return alive(sideA ? e.b : e.a, sideA ? e.eb : e.ea); };
        Collider2D* me = self();
        if (!me || !other()) return;
        static std::vector<Ref<Component>> receivers;  // kept: delivery never runs inside itself
        // Gathered before any call, since a handler may add or remove components of the list being
        // walked.
        receivers.clear();
        auto gather = [&](GameObject* go) {
            for (auto& comp : go->Components())
                if (e.trigger ? dynamic_cast<ITriggerHandler2D*>(comp.get()) != nullptr
                              : dynamic_cast<ICollisionHandler2D*>(comp.get()) != nullptr)
                    receivers.emplace_back(comp.get());
        };
        gather(me->gameObject());
        if (Rigidbody2D* rb = me->AttachedRigidbody(); rb && rb->gameObject() != me->gameObject())
            gather(rb->gameObject());
        for (auto& ref : receivers) {
            // Looked up again before each call: the previous handler may have removed either
            // collider, which ends the delivery.
            Collider2D* s = self();
            Collider2D* o = other();
            if (!s || !o) return;
            Component* comp = ref.Get();
            if (!comp || comp->IsDestroyPending() || !comp->gameObject()->ActiveInHierarchy()) continue;
            if (e.trigger) {
                auto* h = dynamic_cast<ITriggerHandler2D*>(comp);
                if (e.kind == EventKind::Enter)
                    h->OnTriggerEnter2D(o);
                else if (e.kind == EventKind::Stay)
                    h->OnTriggerStay2D(o);
                else
                    h->OnTriggerExit2D(o);
            } else {
                static Collision2D col;  // its contact list keeps its storage from event to event
                // Seen from the receiver: collider is the other side and otherCollider its own.
                col.collider = o;
                col.otherCollider = s;
                col.rigidbody = o->AttachedRigidbody();
                col.gameObject = o->gameObject();
                col.transform = o->transform();
                // Velocity and normals are stored as a sees them. If a moves at (1, 0) towards a
                // resting b, a gets (-1, 0) and b gets the opposite.
                float sign = sideA ? 1.0f : -1.0f;
                col.relativeVelocity = e.relVelocity * sign;
                col.contacts.assign(points.begin() + e.contacts.first,
                                    points.begin() + e.contacts.first + e.contacts.count);
                for (ContactPoint2D& cp : col.contacts) cp.normal *= sign;
                auto* h = dynamic_cast<ICollisionHandler2D*>(comp);
                if (e.kind == EventKind::Enter)
                    h->OnCollisionEnter2D(col);
                else if (e.kind == EventKind::Stay)
                    h->OnCollisionStay2D(col);
                else
                    h->OnCollisionExit2D(col);
            }
        }
    };
    // All exits go out before the enters, and the stays come last. Within a list the pairs follow
    // their keys, and a hears before b.
    for (auto* list : {&exits, &enters, &stays})
        for (const PendingEvent& e : *list) {
            deliver(e, true);
            deliver(e, false);
        }
}

// --- queries --------------------------------------------------------------------------------

namespace {

// Reads the trigger flag and the layer as they are now. The range check comes before the shift;
// layer 3 passes a mask of 8.
bool Accepts(const ColliderState2D* cs, uint32_t mask, bool triggers) {
    if (cs->collider->IsTrigger() && !triggers) return false;
    int layer = cs->collider->gameObject()->Layer();
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
}

}  // namespace

std::vector<RaycastHit2D> World2D::Raycast(const Vector2& origin, const Vector2& direction, float distance,
                                           uint32_t mask, bool all) {
    std::vector<RaycastHit2D> out;
    Raycast(origin, direction, distance, mask, all, out);
    return out;
}

// Fills out with the hits along the ray, sorted by distance, or with the nearest one alone when
// all is false. It is cleared first, so input that is refused leaves it empty.
void World2D::Raycast(const Vector2& origin, const Vector2& direction, float distance, uint32_t mask, bool all,
                      std::vector<RaycastHit2D>& out) {
    out.clear();
    SyncForQuery();
    float len = glm::length(direction);
    // The negated comparisons also turn away NaN. An infinite distance passes and means a ray
    // without limit.
    if (!(len > 1e-12f) || !Finite(origin) || !Finite(direction) || !(distance > 0)) return;
    Vector2 dir = direction / len;
    bool unlimited = !std::isfinite(distance);
    float reach = unlimited ? kUnlimitedRay : distance;
    b2Vec2 p1 = ToB2(origin), p2 = ToB2(origin + dir * reach);
    // Far from the origin, rounding can make both ends the same point, and Box2D needs a ray with
    // length.
    if (b2DistanceSquared(p1, p2) <= b2_epsilon * b2_epsilon) return;

    struct Cast final : b2RayCastCallback {
        uint32_t mask;
        bool triggers, all;
        std::vector<RayHit>* hits;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                            float fraction) override {
            // The return value steers Box2D: -1 passes over this fixture, 1 goes on with the full
            // ray, and a fraction cuts the ray there. After a cut only nearer hits are reported,
            // so the single slot ends up holding the nearest.
            if (!Accepts(StateOf(f), mask, triggers)) return -1.0f;
            if (all) {
                hits->push_back({f, fraction, point, normal});
                return 1.0f;
            }
            hits->assign(1, {f, fraction, point, normal});
            return fraction;
        }
    } cast;
    cast.mask = mask;
    cast.triggers = queriesHitTriggers;
    cast.all = all;
    _rayHits.clear();
    cast.hits = &_rayHits;
    _world->RayCast(&cast, p1, p2);

    for (auto& h : _rayHits) {
        float dist = h.fraction * reach;
        b2Vec2 normal = h.normal;
        if (unlimited) {
            // Measure again over a short segment: the long cast's fraction is coarse.
            b2RayCastInput in{p1, ToB2(origin + dir * (dist + 1.0f)), 1.0f};
            // Starts above any valid fraction. If the second cast misses, the coarse distance and
            // normal stand.
            float best = 2.0f;
            for (int32 child = 0; child < h.fixture->GetShape()->GetChildCount(); ++child) {
                b2RayCastOutput o;
                if (h.fixture->RayCast(&o, in, child) && o.fraction < best) {
                    best = o.fraction;
                    normal = o.normal;
                }
            }
            // With a coarse distance of 50 the segment is 51 long, and a fraction of 0.98 on it
            // gives 49.98.
            if (best <= 1.0f) dist = best * (dist + 1.0f);
        }
        RaycastHit2D hit;
        ColliderState2D* cs = StateOf(h.fixture);
        hit.collider = cs->collider;
        hit.rigidbody = cs->attached;
        hit.distance = dist;
        // There is no fraction of an endless ray, so it is reported as 0.
        hit.fraction = unlimited ? 0.0f : dist / distance;
        hit.point = origin + dir * dist;
        hit.normal = FromB2(normal);
        out.push_back(hit);
    }
    if (all) {
        // Equal distances fall back to the serial, so the result does not depend on the order in
        // which Box2D visits fixtures.
        std::sort(out.begin(), out.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
            return a.distance != b.distance ? a.distance < b.distance
                                            : a.collider->_state->serial < b.collider->_state->serial;
        });
        // A collider's nearest hit only, in place.
        size_t kept = 0;
        // A collider made of several pieces can be hit more than once. The list is sorted, so the
        // first entry kept for a collider is its nearest.
        for (size_t i = 0; i < out.size(); ++i)
            if (std::none_of(out.begin(), out.begin() + std::ptrdiff_t(kept),
                             [&](const RaycastHit2D& u) { return u.collider == out[i].collider; }))
                out[kept++] = out[i];
        out.resize(kept);
    }
}

// Finds the colliders that a shape at a given pose overlaps: bounding boxes first, then an exact
// test of the shape's first child against each child of the fixture. The result is ordered by
// serial.
std::vector<Collider2D*> World2D::Overlap(const b2Shape& shape, const b2Transform& xf, uint32_t mask,
                                          bool firstOnly) {
    SyncForQuery();
    b2AABB box;
    shape.ComputeAABB(&box, xf, 0);
    struct Query final : b2QueryCallback {
        std::vector<b2Fixture*> found;
        bool ReportFixture(b2Fixture* g) override {
            found.push_back(g);
            return true;
        }
    } query;
    _world->QueryAABB(&query, box);
    std::vector<ColliderState2D*> hits;
    for (b2Fixture* f : query.found) {
        ColliderState2D* cs = StateOf(f);
        if (!Accepts(cs, mask, queriesHitTriggers)) continue;
        // A collider already counted through another of its fixtures needs no second test.
        if (std::find(hits.begin(), hits.end(), cs) != hits.end()) continue;
        bool overlap = false;
        for (int32 child = 0; child < f->GetShape()->GetChildCount() && !overlap; ++child)
            overlap = b2TestOverlap(&shape, 0, f->GetShape(), child, xf, f->GetBody()->GetTransform());
        if (overlap) hits.push_back(cs);
    }
    std::sort(hits.begin(), hits.end(),
              [](const ColliderState2D* a, const ColliderState2D* b) { return a->serial < b->serial; });
    // The first is the one with the lowest serial, not the one nearest to the shape.
    if (firstOnly && hits.size() > 1) hits.erase(hits.begin() + 1, hits.end());
    std::vector<Collider2D*> out;
    for (ColliderState2D* cs : hits) out.push_back(cs->collider);
    return out;
}

std::vector<Collider2D*> World2D::OverlapPoint(const Vector2& p, uint32_t mask, bool firstOnly) {
    SyncForQuery();
    if (!Finite(p)) return {};
    struct Query final : b2QueryCallback {
        std::vector<b2Fixture*> found;
        bool ReportFixture(b2Fixture* g) override {
            found.push_back(g);
            return true;
        }
    } query;
    b2AABB box;
    // A tiny box around the point is enough to find candidates; TestPoint decides with the exact
    // position.
    box.lowerBound = ToB2(p) - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = ToB2(p) + b2Vec2(1e-4f, 1e-4f);
    _world->QueryAABB(&query, box);
    std::vector<ColliderState2D*> hits;
    for (b2Fixture* f : query.found) {
        ColliderState2D* cs = StateOf(f);
        if (!Accepts(cs, mask, queriesHitTriggers) || std::find(hits.begin(), hits.end(), cs) != hits.end())
            continue;
        // An edge shape encloses no area and Box2D reports no point inside it, so edge colliders
        // do not turn up here.
        if (f->TestPoint(ToB2(p))) hits.push_back(cs);
    }
    std::sort(hits.begin(), hits.end(),
              [](const ColliderState2D* a, const ColliderState2D* b) { return a->serial < b->serial; });
    if (firstOnly && hits.size() > 1) hits.erase(hits.begin() + 1, hits.end());
    std::vector<Collider2D*> out;
    for (ColliderState2D* cs : hits) out.push_back(cs->collider);
    return out;
}

// Tests the fixtures as they stand, with no sync and no layer or trigger filter. A collider that
// was refused has no fixtures and contains nothing.
bool World2D::ColliderContains(const ColliderState2D& cs, const Vector2& p) const {
    for (b2Fixture* f : cs.fixtures)
        if (f->TestPoint(ToB2(p))) return true;
    return false;
}

}  // namespace engine::physics::detail
