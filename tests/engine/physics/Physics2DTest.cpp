// 2D physics in the x-y plane: queries, triggers (including pairs without a dynamic body),
// contacts, bodies and the guards.
#include "PhysicsFixture.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

using namespace engine;

namespace {

// Writes each 2D callback it receives into a journal shared by several listeners, so a test can
// compare both the events and their order across objects. The journal is not owned and must
// outlive the component.
class Listener2D : public Component, public ITriggerHandler2D, public ICollisionHandler2D {
public:
    explicit Listener2D(std::vector<std::string>* journal) : journal(journal) {}
    std::vector<std::string>* journal;
    std::function<void(Listener2D*, Collider2D*)> onTriggerEnter;
    std::vector<Collision2D> collisions;
    std::vector<Collision2D> stays;

    void OnTriggerEnter2D(Collider2D* other) override {
        Note("TriggerEnter", other);
        // The hook runs after the note because it may destroy the other object, whose name the
        // note has to read.
        if (onTriggerEnter) onTriggerEnter(this, other);
    }
    void OnTriggerStay2D(Collider2D* other) override { Note("TriggerStay", other); }
    void OnTriggerExit2D(Collider2D* other) override { Note("TriggerExit", other); }
    void OnCollisionEnter2D(const Collision2D& c) override {
        Note("CollisionEnter", c.collider);
        collisions.push_back(c);
    }
    void OnCollisionStay2D(const Collision2D& c) override {
        Note("CollisionStay", c.collider);
        stays.push_back(c);
    }
    void OnCollisionExit2D(const Collision2D& c) override { Note("CollisionExit", c.collider); }

private:
    // An entry reads listener, event, other object, for example "Slot:TriggerEnter:Pointer".
    void Note(const char* what, Collider2D* other) {
        journal->push_back(gameObject()->Name() + ":" + what + ":" + other->gameObject()->Name());
    }
};

}  // namespace

class Physics2DTest : public PhysicsFixture {
protected:
    // Every listener added through Listen writes here, so the entries stand in the order the
    // callbacks ran.
    std::vector<std::string> j;

    // These settings are static and outlive a test. The ray test, for one, ends with trigger
    // queries switched off, so each test has to start by setting them again.
    void SetUp() override {
        PhysicsFixture::SetUp();
        Physics2D::SetGravity({0, -9.81f});
        Physics2D::SetQueriesHitTriggers(true);
        Physics2D::SetAutoSimulation(true);
    }

    // Makes a collider without a body. Tests that need one pass the result to Body2.
    static BoxCollider2D* Box2(const std::string& name, const Vector2& pos,
                               const Vector2& size = Vector2(1.0f), int layer = 0) {
        auto* go = Make(name, Vector3(pos, 0.0f));
        go->SetLayer(layer);
        auto* box = go->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        return box;
    }
    static CircleCollider2D* Circle2(const std::string& name, const Vector2& pos, float r = 0.5f) {
        auto* c = Make(name, Vector3(pos, 0.0f))->AddComponent<CircleCollider2D>();
        c->SetRadius(r);
        return c;
    }
    static Rigidbody2D* Body2(Collider2D* c, RigidbodyType2D type = RigidbodyType2D::Dynamic) {
        auto* rb = c->gameObject()->AddComponent<Rigidbody2D>();
        rb->SetBodyType(type);
        return rb;
    }
    // Adds a new listener on each call, so one object can carry several, as the destroy test
    // needs.
    Listener2D* Listen(Component* c) { return c->gameObject()->AddComponent<Listener2D>(&j); }
};

TEST_F(Physics2DTest, RaysSeeLayersTriggersAndMeasureExactlyEvenWithoutALimit) {
    Box2("Near", {3, 0}, Vector2(2), 0);
    Box2("Trigger", {6, 0}, Vector2(1), 0)->SetIsTrigger(true);
    // Layer 2 is left out by the default query mask, so this box shows up only when kAllLayers is
    // passed.
    Box2("Ignored", {8, 0}, Vector2(1), 2);
    auto* far = Circle2("Far", {500, 0}, 1.0f);

    auto hit = Physics2D::Raycast({0, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.gameObject()->Name(), "Near");
    // Near is 2 wide around x = 3, so its left face stands at x = 2.
    EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(hit.point, Vector2(2, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(hit.normal, Vector2(-1, 0)), 0.0f, 1e-4f);

    auto names = [](const std::vector<RaycastHit2D>& hits) {
        std::vector<std::string> out;
        for (auto& h : hits) out.push_back(h.gameObject()->Name());
        return out;
    };
    EXPECT_EQ(names(Physics2D::RaycastAll({0, 0}, {1, 0})),
              (std::vector<std::string>{"Near", "Trigger", "Far"}));
    EXPECT_EQ(names(Physics2D::RaycastAll({0, 0}, {1, 0}, Physics2D::kInfinity, Physics2D::kAllLayers)),
              (std::vector<std::string>{"Near", "Trigger", "Ignored", "Far"}));
    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_EQ(names(Physics2D::RaycastAll({0, 0}, {1, 0})), (std::vector<std::string>{"Near", "Far"}));
    // The limit of 1.5 ends the ray short of Near's face at 2.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 1.5f));

    // A slanted ray that passes over the nearer boxes: it is still at about y = 4.97 above Near
    // and comes down to y = 0.01 at x = 499, where Far's left side is.
    auto distant = Physics2D::Raycast({0, 5}, {1, -0.01f});
    ASSERT_TRUE(distant);
    EXPECT_EQ(distant.collider, far);
    EXPECT_NEAR(glm::distance(distant.point, Vector2(499.0f, 0.0f)), 0.0f, 0.2f);
    auto exact = Physics2D::Raycast({100, 0}, {1, 0}, Physics2D::kInfinity);
    ASSERT_TRUE(exact);
    EXPECT_NEAR(exact.distance, 399.0f, 1e-3f) << "an unlimited cast is measured again near the hit";

    // Trigger queries are still off and Ignored is outside the default mask, so with Near skipped,
    // Far is the next collider that counts.
    EXPECT_EQ(Physics2D::Raycast({3, 0}, {1, 0}).gameObject()->Name(), "Far")
        << "a ray from inside skips that collider";
}

TEST_F(Physics2DTest, OverlapsFollowShapesOffsetsAndTransforms) {
    // An L-shaped polygon (not convex), turned 90 degrees and moved.
    auto* ell = Make("L", {10, 0, 0})->AddComponent<PolygonCollider2D>();
    ell->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    ell->transform()->SetRotation(EulerDegrees({0, 0, 90}));
    auto* circle = Circle2("Circle", {0, 0}, 1.0f);
    circle->SetOffset({0, 3});
    auto* edge = Make("Edge", {0, -5, 0})->AddComponent<EdgeCollider2D>();
    edge->SetPoints({{-5, 0}, {5, 0}});

    // Turned by 90 degrees, local (0.5, 1.5) lands at (10 - 1.5, 0.5); the notch (1.5, 1.5) stays empty.
    EXPECT_EQ(Physics2D::OverlapPoint({8.5f, 0.5f}), ell);
    EXPECT_EQ(Physics2D::OverlapPoint({8.5f, 1.5f}), nullptr);
    // This point maps back to local (1.5, 0.5), inside the lower arm of the L.
    EXPECT_TRUE(ell->OverlapPoint({9.5f, 1.5f}));
    EXPECT_EQ(Physics2D::OverlapPoint({0, 3.5f}), circle);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr) << "the offset moved the circle";
    EXPECT_EQ(Physics2D::OverlapPoint({0, -5}), nullptr) << "an edge has no inside";
    // The circle's centre is 0.3 below the edge, within its radius of 0.5.
    EXPECT_EQ(Physics2D::OverlapCircle({0, -5.3f}, 0.5f), edge);
    // The box covers x from -1 to 11 and y from -0.5 to 2.5. That takes in the L and the bottom of
    // the circle, which starts at y = 2.
    EXPECT_EQ(Physics2D::OverlapBoxAll({5, 1}, {12, 3}, 0), (std::vector<Collider2D*>{ell, circle}));
    EXPECT_EQ(Physics2D::OverlapBox({0, -3}, {1, 1}, 0), nullptr);
    // Turned by 45 degrees, the box reaches (0.5 + 2.5) * 0.707 = 2.12 below its centre, down to y
    // = -5.12 and just past the edge at -5.
    EXPECT_EQ(Physics2D::OverlapBox({0, -3}, {1, 5}, 45), edge) << "the turned box reaches the edge";

    // Scale acts on the offset as well as the radius: the centre moves from y = 3 to 6 and the
    // radius grows to 2, so the circle spans 4 to 8. SyncTransforms brings the change into the
    // queries without a simulation step.
    circle->transform()->SetLocalScale({2, 2, 1});
    Physics2D::SyncTransforms();
    EXPECT_EQ(Physics2D::OverlapPoint({0, 7.5f}), circle);
}

// Box2D tests triggers only against dynamic bodies; the other pairs with a body are tested by hand.
TEST_F(Physics2DTest, TriggerPairsFireWheneverOneSideHasABody) {
    enum class K { None, Static, Kinematic, Dynamic };
    struct Case {
        const char* name;
        K a;
        bool aTrigger;
        K b;
        bool bTrigger;
        // The one journal entry expected from A, the only side with a listener; an empty string
        // means that no event may arrive.
        const char* expected;
    };
    const Case cases[] = {
        {"plain trigger, plain box", K::None, true, K::None, false, ""},
        {"kinematic trigger, plain box", K::Kinematic, true, K::None, false, "A:TriggerEnter:B"},
        {"plain trigger, kinematic box", K::None, true, K::Kinematic, false, "A:TriggerEnter:B"},
        {"kinematic trigger, kinematic trigger", K::Kinematic, true, K::Kinematic, true, "A:TriggerEnter:B"},
        {"static-body trigger, plain box", K::Static, true, K::None, false, "A:TriggerEnter:B"},
        {"dynamic trigger, plain box", K::Dynamic, true, K::None, false, "A:TriggerEnter:B"},
        {"kinematic box, plain box", K::Kinematic, false, K::None, false, ""},
        {"plain box, dynamic box", K::None, false, K::Dynamic, false, "A:CollisionEnter:B"},
        {"kinematic box, dynamic box", K::Kinematic, false, K::Dynamic, false, "A:CollisionEnter:B"},
    };
    // Without gravity the dynamic bodies stay where they are placed, so the overlap alone decides
    // the outcome.
    Physics2D::SetGravity({0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        j.clear();
        // K::None adds no body at all, which the table keeps apart from a body of static type: a
        // trigger meets a plain box in the second case but not in the first.
        auto make = [&](const char* name, K kind, bool trigger, float x) {
            auto* box = Box2(name, {x, 0});
            box->SetIsTrigger(trigger);
            if (kind == K::Static) Body2(box, RigidbodyType2D::Static);
            if (kind == K::Kinematic) Body2(box, RigidbodyType2D::Kinematic);
            if (kind == K::Dynamic) Body2(box);
            return box;
        };
        auto* a = make("A", c.a, c.aTrigger, 0.0f);
        // Unit boxes 0.9 apart overlap by 0.1, so the pair already touches in the first frame.
        auto* b = make("B", c.b, c.bTrigger, 0.9f);
        Listen(a);
        Frame();
        if (*c.expected)
            EXPECT_EQ(j, std::vector<std::string>{c.expected});
        else
            EXPECT_TRUE(j.empty()) << j.front();
        // Both objects go at once, so the next case's boxes at the same places meet nothing left
        // over.
        DestroyImmediate(a->gameObject());
        DestroyImmediate(b->gameObject());
    }
}

TEST_F(Physics2DTest, KinematicTriggerEntersStaysAndLeavesAStaticSlot) {
    auto* slot = Box2("Slot", {0, 0});
    slot->SetIsTrigger(true);
    auto* pointer = Circle2("Pointer", {-3, 0}, 0.2f);
    auto* rb = Body2(pointer, RigidbodyType2D::Kinematic);
    Listen(pointer);
    Listen(slot);
    for (int i = 1; i <= 30; ++i) {
        // Moves from x = -2.8 to 3 in steps of 0.2. The shapes overlap while |x| is below 0.5 +
        // 0.2 = 0.7, that is from step 12 (-0.6) to step 18 (0.6).
        rb->MovePosition({-3.0f + 0.2f * i, 0});
        Frame();
    }
    // Stay entries repeat for as long as the overlap lasts, so they are dropped and only the enter
    // and exit order is compared.
    std::vector<std::string> events;
    for (auto& l : j)
        if (l.find("Stay") == std::string::npos) events.push_back(l);
    // Slot hears each event first although Pointer's listener was added first.
    EXPECT_EQ(events, (std::vector<std::string>{"Slot:TriggerEnter:Pointer", "Pointer:TriggerEnter:Slot",
                                                "Slot:TriggerExit:Pointer", "Pointer:TriggerExit:Slot"}));
    EXPECT_NEAR(pointer->transform()->Position().x, 3.0f, 1e-4f);
}

TEST_F(Physics2DTest, BallFallsOntoGroundWritesXYAndKeepsZ) {
    auto* ground = Make("Ground", {0, 0, 0})->AddComponent<EdgeCollider2D>();
    ground->SetPoints({{-10, 0}, {10, 0}});
    auto* ball = Circle2("Ball", {0, 3}, 0.5f);
    // The simulation works in x and y alone, so z = 7 has to come through the fall and the landing
    // unchanged.
    ball->transform()->SetPosition({0, 3, 7});
    auto* rb = Body2(ball);
    rb->SetMass(3.0f);
    auto* heard = Listen(ball);
    Frame(120);
    Vector3 p = ball->transform()->Position();
    EXPECT_NEAR(p.y, 0.5f, 0.02f);
    EXPECT_EQ(p.z, 7.0f);
    // A single enter event means that the ball settles without leaving the ground and landing
    // again.
    ASSERT_EQ(heard->collisions.size(), 1u);
    const Collision2D& c = heard->collisions[0];
    // Seen from the listener, collider is the other object and otherCollider is its own.
    EXPECT_EQ(c.collider, ground);
    EXPECT_EQ(c.otherCollider, ball);
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_GT(c.contacts[0].normal.y, 0.99f);
    // Positive although the ball falls: the value is the ground's velocity as seen from the ball.
    EXPECT_GT(c.relativeVelocity.y, 2.0f);

    // A push along x rolls it; the roll shows as rotation about z.
    rb->AddForce({9, 0}, ForceMode2D::Impulse);  // 3 units a second on 3 kg
    Frame(30);
    EXPECT_GT(ball->transform()->Position().x, 0.5f);
    EXPECT_LT(rb->Rotation(), -10.0f) << "rolling right turns clockwise";
    Vector3 right = ball->transform()->Right();
    // The angle of the transform's own x axis must agree with the body's rotation, which is in
    // degrees.
    EXPECT_NEAR(std::atan2(right.y, right.x) * Mathf::Rad2Deg, rb->Rotation(), 1e-3f);
}

// The ground's two segments each touch the box: one contact list holds both segments' points,
// step after step (the lists are reused from step to step).
TEST_F(Physics2DTest, ACollidersPiecesTouchingTogetherShareOneContactList) {
    auto* ground = Make("Ground", {0, 0, 0})->AddComponent<EdgeCollider2D>();
    // The middle point puts the joint at x = 0, right under the box, which spans x from -1 to 1
    // and so rests on both segments.
    ground->SetPoints({{-10, 0}, {0, 0}, {10, 0}});
    auto* box = Box2("Box", {0, 0.6f}, {2.0f, 0.5f});
    Body2(box);
    auto* heard = Listen(box);
    Frame(90);
    // Has to be an ASSERT: with fewer than 30 entries, the unsigned size() - 30 below would wrap
    // round to a huge index.
    ASSERT_GE(heard->stays.size(), 30u);
    for (size_t i : {heard->stays.size() - 30, heard->stays.size() - 1}) {
        const Collision2D& c = heard->stays[i];
        EXPECT_EQ(c.collider, ground);
        bool left = false, right = false;
        for (const ContactPoint2D& p : c.contacts) {
            EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
            EXPECT_GT(p.normal.y, 0.99f);
            left = left || p.point.x < -0.5f;
            right = right || p.point.x > 0.5f;
        }
        EXPECT_TRUE(left && right) << "stay " << i << " has " << c.contacts.size() << " points";
    }
}

TEST_F(Physics2DTest, ConstraintsGravityScaleAndKinematicPushes) {
    Physics2D::SetGravity({0, -10});
    auto* floating = Body2(Circle2("Floating", {0, 0}));
    floating->SetGravityScale(0.0f);
    auto* frozen = Body2(Circle2("Frozen", {5, 0}));
    frozen->SetConstraints(RigidbodyConstraints2D::FreezePositionY);
    frozen->SetVelocity({2, 0});
    Frame(30);
    EXPECT_EQ(floating->transform()->Position().y, 0.0f);
    EXPECT_EQ(frozen->transform()->Position().y, 0.0f);
    // Half a second at 2 units a second moves it from 5 to 6: freezing y leaves motion along x
    // free.
    EXPECT_NEAR(frozen->transform()->Position().x, 6.0f, 0.01f);

    Physics2D::SetGravity({0, 0});
    auto* pusher = Box2("Pusher", {-3, 10});
    auto* kin = Body2(pusher, RigidbodyType2D::Kinematic);
    auto* crate = Box2("Crate", {0, 10});
    Body2(crate);
    for (int i = 1; i <= 40; ++i) {
        // The pusher's front face reaches the crate at step 20 (-1 + 0.5 = -0.5). It ends at 1.5,
        // so the crate's centre must be near 2 or beyond.
        kin->MovePosition({-3.0f + 0.1f * i, 10});
        Frame();
    }
    EXPECT_NEAR(pusher->transform()->Position().x, 1.0f, 1e-4f);
    EXPECT_GT(crate->transform()->Position().x, 1.9f);
}

TEST_F(Physics2DTest, DestroyingTheOtherObjectInACallbackIsSafe) {
    Physics2D::SetGravity({0, 0});
    auto* finish = Box2("Finish", {0, 0});
    finish->SetIsTrigger(true);
    auto* ball = Circle2("Ball", {0, 0}, 0.2f);
    Body2(ball);
    auto* first = Listen(finish);
    Listen(finish);
    Listen(ball);
    // Destroys the ball inside the first of three callbacks due for this contact. Finish's second
    // listener and the ball's own must then stay silent, and no exit event may follow in the later
    // frames.
    first->onTriggerEnter = [](Listener2D*, Collider2D* other) { DestroyImmediate(other->gameObject()); };
    Frame(3);
    EXPECT_EQ(j, (std::vector<std::string>{"Finish:TriggerEnter:Ball"}));
}

TEST_F(Physics2DTest, DegenerateShapesAreRejectedWithALogLine) {
    struct Case {
        const char* name;
        std::function<Collider2D*(GameObject*)> make;
        const char* logged;
    };
    const Case cases[] = {
        {"flat box",
         [](GameObject* g) {
             auto* b = g->AddComponent<BoxCollider2D>();
             b->SetSize({1, 0});
             return b;
         },
         "size"},
        {"tiny box",
         [](GameObject* g) {
             auto* b = g->AddComponent<BoxCollider2D>();
             // Positive, so it passes as a size, yet too small to build a shape from; hence a
             // different message from the flat box.
             b->SetSize({1e-4f, 1e-4f});
             return b;
         },
         "small"},
        {"negative circle",
         [](GameObject* g) {
             auto* c = g->AddComponent<CircleCollider2D>();
             c->SetRadius(-1);
             return c;
         },
         "radius"},
        {"collinear polygon",
         [](GameObject* g) {
             auto* p = g->AddComponent<PolygonCollider2D>();
             p->SetPoints({{0, 0}, {1, 0}, {2, 0}});
             return p;
         },
         "area"},
        {"crossing polygon",
         [](GameObject* g) {
             auto* p = g->AddComponent<PolygonCollider2D>();
             // The first and third sides cross at (1, 1). The fifth point gives the outline a
             // nonzero signed area, which the four-point bow tie would not have, so it is the
             // crossing that gets reported.
             p->SetPoints({{0, 0}, {2, 2}, {2, 0}, {0, 2}, {1, -1}});
             return p;
         },
         "crosses"},
        {"one-point edge",
         [](GameObject* g) {
             auto* e = g->AddComponent<EdgeCollider2D>();
             e->SetPoints({{0, 0}});
             return e;
         },
         "two"},
        {"flattened by scale",
         [](GameObject* g) {
             // The scale is set before the collider is added, so the shape is already flat when it
             // is first built.
             g->transform()->SetLocalScale({0, 1, 1});
             return g->AddComponent<CircleCollider2D>();
         },
         "scale"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so a message from an earlier one cannot satisfy the check.
        Log::ClearHistory();
        auto* go = Make(c.name, {0, 0, 0});
        Collider2D* col = c.make(go);
        EXPECT_FALSE(col->HasShape());
        EXPECT_TRUE(Log::Contains(c.logged));
        EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f}), nullptr);
        DestroyImmediate(go);
    }
}

TEST_F(Physics2DTest, BadNumbersNeverReachATransform) {
    const float nan = std::nanf("");
    auto* ball = Circle2("Ball", {1, 2});
    auto* rb = Body2(ball);
    // With gravity off, any movement could come only from the bad values, which allows the exact
    // comparison with (1, 2).
    rb->SetGravityScale(0);
    rb->SetVelocity({nan, 0});
    rb->AddForce({0, nan});
    rb->MovePosition({nan, 0});
    Frame(2);
    EXPECT_EQ(Vector2(ball->transform()->Position()), Vector2(1, 2));
    EXPECT_TRUE(Log::Contains("velocity is not finite"));
    // Here the NaN goes into the transform itself, past the body's setters. The test asks for a
    // finite x and y afterwards, not for a particular place.
    ball->transform()->SetPosition({nan, 0, 0});
    Frame(2);
    Vector3 p = ball->transform()->Position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

// Canvas-sized pieces move hundreds of units a second; Box2D alone caps a step at 2 units.
TEST_F(Physics2DTest, FastPiecesKeepTheirSpeedAndStillMeetTriggersOnTheWay) {
    Physics2D::SetGravity({0, 0});
    auto* goal = Box2("Goal", {300, 0}, {40, 200});
    goal->SetIsTrigger(true);
    auto* piece = Box2("Piece", {0, 0}, {50, 50});
    auto* rb = Body2(piece);
    // At 60 frames a second this is 10 units a frame. The piece touches Goal while its centre is
    // between 255 and 345, about nine frames.
    rb->SetVelocity({600, 0});
    Listen(goal);
    Frame(60);
    EXPECT_NEAR(piece->transform()->Position().x, 600.0f, 1.0f);
    EXPECT_NEAR(rb->Velocity().x, 600.0f, 1e-2f);
    // Stay entries may lie between, so the first and last entries are the ones compared.
    ASSERT_FALSE(j.empty());
    EXPECT_EQ(j.front(), "Goal:TriggerEnter:Piece");
    EXPECT_EQ(j.back(), "Goal:TriggerExit:Piece");
}

TEST_F(Physics2DTest, StaticTriggersMovedOrSwitchedOnMeetSleepingBodies) {
    auto* ground = Box2("Ground", {0, -0.5f}, {20, 1});
    (void)ground;
    auto* ball = Circle2("Ball", {0, 0.5f}, 0.5f);
    auto* rb = Body2(ball);
    auto* zone = Box2("Zone", {6, 0.5f}, {2, 2});
    zone->SetIsTrigger(true);
    Listen(zone);
    Frame(180);
    // The case needs a sleeping ball: Box2D does no contact work for a body at rest, so a bodiless
    // trigger placed on it has to be noticed in another way.
    ASSERT_FALSE(rb->IsAwake()) << "the ball came to rest";
    zone->transform()->SetPosition({0, 0.5f, 0});
    Frame();
    EXPECT_EQ(j, (std::vector<std::string>{"Zone:TriggerEnter:Ball"}));
    Frame(120);
    ASSERT_FALSE(rb->IsAwake());
    // Removes the first enter and whatever was noted while the ball went back to sleep.
    j.clear();
    // Switching off and on between two frames counts as a new meeting: a fresh enter arrives, with
    // no exit before it.
    zone->SetEnabled(false);
    zone->SetEnabled(true);
    Frame();
    EXPECT_EQ(j, (std::vector<std::string>{"Zone:TriggerEnter:Ball"}));
}
