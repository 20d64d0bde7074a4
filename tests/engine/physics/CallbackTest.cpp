// Trigger and collision callbacks: who hears them, in which order, and what happens when
// handlers destroy or disable things while the callbacks go out.
#include "PhysicsFixture.h"

#include <algorithm>

using namespace engine;

// Checks which objects hear trigger and collision callbacks, and in what order, by comparing a
// journal of text lines. Tests place colliders, attach a Listener to the objects whose calls
// matter and run frames; each call heard adds a line such as "Gate:TriggerEnter:Ball", with the
// hearer first and the other side last. Comparing the whole journal also proves that nothing else
// was called. Tests clear it between phases, and some hang an action on a listener to change the
// world in the middle of the callbacks.
class CallbackTest : public PhysicsFixture {
protected:
    // The listeners of a test all get the address of this one vector, so the order of lines from
    // different objects is the order of the calls.
    std::vector<std::string> j;

    // Calling this twice for one object gives it two handlers, each of which writes its own lines;
    // some tests use that to see whether a later handler is skipped.
    Listener* Listen(Component* c) { return c->gameObject()->AddComponent<Listener>(&j); }

    // A ball without gravity, sliding along +x.
    SphereCollider* Slider(const std::string& name, const Vector3& pos, float speed, float radius = 0.25f) {
        auto* ball = Ball(name, pos, radius);
        auto* rb = ball->gameObject()->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetVelocity({speed, 0, 0});
        return ball;
    }

    // The journal without stay lines, and how many stay lines there were.
    std::pair<std::vector<std::string>, int> WithoutStays() const {
        std::vector<std::string> out;
        int stays = 0;
        for (auto& line : j) {
            // Matches anywhere in the line, so objects in tests that use this must not have "Stay"
            // in their names.
            if (line.find("Stay") != std::string::npos)
                ++stays;
            else
                out.push_back(line);
        }
        return {out, stays};
    }
};

TEST_F(CallbackTest, TriggerEnterStayExitReachBothSidesOlderColliderFirst) {
    auto* gate = Box("Gate", {0, 0, 0});
    gate->SetIsTrigger(true);
    // The ball covers 6 / 60 = 0.1 units a step, from x -2 to 4, and so passes right through the
    // gate. It overlaps while x is between -0.75 and 0.75.
    auto* ball = Slider("Ball", {-2, 0, 0}, 6.0f);
    Listen(gate);
    Listen(ball);

    Frame(60);
    auto [events, stays] = WithoutStays();
    EXPECT_EQ(events, (std::vector<std::string>{"Gate:TriggerEnter:Ball", "Ball:TriggerEnter:Gate",
                                                "Gate:TriggerExit:Ball", "Ball:TriggerExit:Gate"}));
    // 1.5 units of overlap at 0.1 per step, both sides each step.
    EXPECT_GE(stays, 2 * 12);
    EXPECT_LE(stays, 2 * 16);
    auto firstStay = std::find(j.begin(), j.end(), "Gate:TriggerStay:Ball");
    ASSERT_NE(firstStay, j.end());
    EXPECT_EQ(*(firstStay + 1), "Ball:TriggerStay:Gate");
    // The two enter lines take places 0 and 1, so the first stay can be at 2 at the earliest.
    EXPECT_GT(firstStay - j.begin(), 1) << "stays start the step after enter";
}

TEST_F(CallbackTest, InOneStepExitsGoOutBeforeEnters) {
    auto* slotA = Box("SlotA", {0, 0, 0});
    auto* slotB = Box("SlotB", {3, 0, 0});
    slotA->SetIsTrigger(true);
    slotB->SetIsTrigger(true);
    auto* pointer = Ball("Pointer", {0, 0, 0}, 0.2f);
    auto* rb = pointer->gameObject()->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    // Only the pointer listens, so each event gives one line and the order of the two sides plays
    // no part.
    Listen(pointer);
    Frame();
    EXPECT_EQ(j, (std::vector<std::string>{"Pointer:TriggerEnter:SlotA"}));
    j.clear();
    // SlotB is older than the pointer, yet the exit from A goes first.
    rb->MovePosition({3, 0, 0});
    Frame();
    EXPECT_EQ(j, (std::vector<std::string>{"Pointer:TriggerExit:SlotA", "Pointer:TriggerEnter:SlotB"}));
    EXPECT_NEAR(pointer->transform()->Position().x, 3.0f, 1e-4f);
}

// Which pairs raise callbacks: triggers need a body on one side, contacts a dynamic body.
TEST_F(CallbackTest, PairKindsDecideWhichCallbacksFire) {
    enum class K { Static, Kinematic, Dynamic };
    struct Case {
        const char* name;
        K a;
        bool aTrigger;
        K b;
        bool bTrigger;
        const char* expected;  // first line A hears, or "" for none
    };
    const Case cases[] = {
        {"static trigger, static box", K::Static, true, K::Static, false, ""},
        {"static trigger, kinematic box", K::Static, true, K::Kinematic, false, "A:TriggerEnter:B"},
        {"kinematic trigger, static box", K::Kinematic, true, K::Static, false, "A:TriggerEnter:B"},
        {"kinematic trigger, kinematic trigger", K::Kinematic, true, K::Kinematic, true, "A:TriggerEnter:B"},
        {"dynamic trigger, static box", K::Dynamic, true, K::Static, false, "A:TriggerEnter:B"},
        {"kinematic box, static box", K::Kinematic, false, K::Static, false, ""},
        {"kinematic box, kinematic box", K::Kinematic, false, K::Kinematic, false, ""},
        {"kinematic box, dynamic box", K::Kinematic, false, K::Dynamic, false, "A:CollisionEnter:B"},
        {"static box, dynamic box", K::Static, false, K::Dynamic, false, "A:CollisionEnter:B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        j.clear();
        auto make = [&](const char* name, K kind, bool trigger, float x) {
            auto* box = Box(name, {x, 0, 0});
            box->SetIsTrigger(trigger);
            // Static here means a collider with no Rigidbody at all.
            if (kind != K::Static) {
                auto* rb = box->gameObject()->AddComponent<Rigidbody>();
                rb->SetUseGravity(false);
                rb->SetIsKinematic(kind == K::Kinematic);
            }
            return box;
        };
        auto* a = make("A", c.a, c.aTrigger, 0.0f);
        // Unit boxes 0.9 apart overlap by 0.1, so each pair already touches in the first step.
        auto* b = make("B", c.b, c.bTrigger, 0.9f);
        Listen(a);
        // A single frame keeps stay lines out of the journal, so the whole of it can be compared
        // with one enter line.
        Frame();
        // Tests the first character: an empty string starts with its terminating zero and means
        // that no call is expected.
        if (*c.expected)
            EXPECT_EQ(j, std::vector<std::string>{c.expected});
        else
            EXPECT_TRUE(j.empty()) << j.front();
        // The next case puts its boxes in the same two places, so these must be gone at once and
        // not at some later point in the frame.
        DestroyImmediate(a->gameObject());
        DestroyImmediate(b->gameObject());
    }
}

TEST_F(CallbackTest, CollisionCarriesOtherSideContactsAndVelocity) {
    auto* ground = Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    auto* crate = Box("Crate", {0, 1.0f, 0});
    auto* rb = crate->gameObject()->AddComponent<Rigidbody>();
    auto* heardByCrate = Listen(crate);
    auto* heardByGround = Listen(ground);

    // Stops right after the step that reports the landing, and gives up after 120 frames so that a
    // missing callback fails the next check instead of hanging.
    for (int i = 0; i < 120 && heardByCrate->collisions.empty(); ++i) Frame();
    ASSERT_EQ(heardByCrate->collisions.size(), 1u);
    const Collision& c = heardByCrate->collisions[0];
    EXPECT_EQ(c.collider, ground);
    // The ground is a bare collider, so there is no body to report.
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.gameObject, ground->gameObject());
    ASSERT_FALSE(c.contacts.empty());
    for (const ContactPoint& p : c.contacts) {
        EXPECT_GT(p.normal.y, 0.99f) << "points from the ground towards the crate";
        EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
        EXPECT_EQ(p.thisCollider, crate);
        EXPECT_EQ(p.otherCollider, ground);
    }
    // The velocity is the other side's minus the hearer's own. After a fall of 0.5 units the crate
    // moves at about -3.1, so it hears 0 - (-3.1) = 3.1, while the ground below hears the same
    // value negated.
    EXPECT_GT(c.relativeVelocity.y, 2.0f) << "the ground rises towards the falling crate";
    EXPECT_GT(c.impulse.y, 0.0f);

    ASSERT_EQ(heardByGround->collisions.size(), 1u);
    const Collision& g = heardByGround->collisions[0];
    EXPECT_EQ(g.collider, crate);
    EXPECT_EQ(g.rigidbody, rb);
    // The same contact seen from the other side: its normal is turned round, now pointing from the
    // crate to the ground.
    EXPECT_LT(g.contacts.at(0).normal.y, -0.99f);
    EXPECT_LT(g.relativeVelocity.y, -2.0f);

    j.clear();
    Frame(30);
    EXPECT_TRUE(std::all_of(j.begin(), j.end(),
                            [](auto& l) { return l.find("CollisionStay") != std::string::npos; }));
    // The all_of check above also passes on an empty journal, so this one is needed to show that
    // stays did arrive.
    EXPECT_FALSE(j.empty()) << "a crate at rest keeps touching";
    j.clear();
    // Lifting the crate out of reach ends the contact without any bounce, and the next step
    // reports the exit to both sides.
    crate->transform()->SetPosition({0, 5, 0});
    Frame();
    EXPECT_EQ(j, (std::vector<std::string>{"Ground:CollisionExit:Crate", "Crate:CollisionExit:Ground"}));
}

TEST_F(CallbackTest, ChildCollidersReportToTheirBodyAndDisabledHandlersStillHear) {
    auto* gate = Box("Gate", {0, 0, 0});
    gate->SetIsTrigger(true);
    auto* cart = Make("Cart", {0, 0, 0});
    auto* rb = cart->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    // The wheel has a collider but no body, and the cart has a body but no collider, so a single
    // overlap concerns both objects.
    auto* wheel = Make("Wheel", {0, 0, 0}, cart->transform())->AddComponent<SphereCollider>();
    Listen(wheel);
    auto* cartListener = cart->AddComponent<Listener>(&j);
    cartListener->SetEnabled(false);  // handlers hear while their object is active, enabled or not
    Frame();
    // One overlap gives two lines: the collider's own object hears first, then the object that
    // holds its body. The gate is silent because nothing listens there.
    EXPECT_EQ(j, (std::vector<std::string>{"Wheel:TriggerEnter:Gate", "Cart:TriggerEnter:Gate"}));
}

TEST_F(CallbackTest, DestroyingTheOtherObjectInACallbackStopsItsCalls) {
    auto* gate = Box("Gate", {0, 0, 0});
    gate->SetIsTrigger(true);
    auto* ball = Slider("Ball", {0, 0, 0}, 0.0f);
    auto* first = Listen(gate);
    Listen(gate);  // a second handler on the gate must not hear of the destroyed ball
    Listen(ball);
    first->onTriggerEnter = [](Listener*, Collider* other) { DestroyImmediate(other->gameObject()); };
    Frame(3);
    // The first gate handler writes its line and then destroys the ball, which silences the second
    // gate handler and the ball's own. The two later frames add neither a stay nor an exit.
    EXPECT_EQ(j, (std::vector<std::string>{"Gate:TriggerEnter:Ball"}));
    // Triggers are left out so that the gate cannot be hit; a hit would mean that the ball's
    // collider is still in the scene.
    EXPECT_FALSE(Physics::Raycast(RayAt({0, 0, -5}, {0, 0, 1}), 10.0f, Physics::kAllLayers,
                                  QueryTriggerInteraction::Ignore));
}

TEST_F(CallbackTest, DeactivatingItselfInACallbackSilencesTheRestOfThePair) {
    auto* gate = Box("Gate", {0, 0, 0});
    gate->SetIsTrigger(true);
    auto* ball = Slider("Ball", {0, 0, 0}, 0.0f);
    auto* first = Listen(gate);
    Listen(gate);
    Listen(ball);
    first->onTriggerEnter = [](Listener* self, Collider*) { self->gameObject()->SetActive(false); };
    Frame(3);
    EXPECT_EQ(j, (std::vector<std::string>{"Gate:TriggerEnter:Ball"}))
        << "no exit for a collider switched off";
    j.clear();
    // Without this the first handler would switch the gate off again on the new enter and cut the
    // expected three lines short.
    first->onTriggerEnter = nullptr;
    gate->gameObject()->SetActive(true);
    Frame();
    // The gate has two handlers and so writes two lines before the ball writes its own.
    EXPECT_EQ(j, (std::vector<std::string>{"Gate:TriggerEnter:Ball", "Gate:TriggerEnter:Ball",
                                           "Ball:TriggerEnter:Gate"}))
        << "switched back on, the overlap is reported afresh";
}

TEST_F(CallbackTest, SwitchingAColliderOffAndOnReportsEnterAgainWithoutExit) {
    auto* gate = Box("Gate", {0, 0, 0});
    gate->SetIsTrigger(true);
    auto* ball = Slider("Ball", {0, 0, 0}, 0.0f);
    Listen(ball);
    Frame(2);
    j.clear();
    // Both switches fall between two frames, so no step sees the gate off. The overlap still has
    // to count as new and give an enter, not a stay.
    gate->SetEnabled(false);
    gate->SetEnabled(true);
    Frame();
    EXPECT_EQ(j, (std::vector<std::string>{"Ball:TriggerEnter:Gate"}));
}

TEST_F(CallbackTest, IgnoredLayerPairsPassThroughSilently) {
    auto* ground = Box("Ground", {0, -0.5f, 0}, {10, 1, 10}, 3);
    auto* crate = Box("Crate", {0, 0.6f, 0}, Vector3(1), 4);
    crate->gameObject()->AddComponent<Rigidbody>();
    Listen(crate);
    // Set as (4, 3) and read back as (3, 4), since the order of the two layers must not matter.
    Physics::IgnoreLayerCollision(4, 3);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(3, 4));
    Frame(60);
    EXPECT_TRUE(j.empty());
    // In one second of free fall the crate drops about 4.99 from 0.6 to roughly -4.4, well past
    // the ground.
    EXPECT_LT(crate->transform()->Position().y, -2.0f);
    // Queries are not filtered by the matrix.
    EXPECT_TRUE(Physics::Raycast(RayAt({0, 5, 0}, {0, -1, 0})));
    (void)ground;
}

TEST_F(CallbackTest, StaticTriggersMovedOrSwitchedOnMeetSleepingBodies) {
    Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    auto* crate = Box("Crate", {0, 0.5f, 0});
    auto* rb = crate->gameObject()->AddComponent<Rigidbody>();
    auto* zone = Box("Zone", {0, 0.5f, 0}, Vector3(2));
    zone->SetIsTrigger(true);
    Listen(zone);
    // Three seconds give the crate time to settle and fall asleep; the checks below need a body
    // that does not move by itself.
    Frame(180);
    ASSERT_TRUE(rb->IsSleeping()) << "the crate came to rest";
    j.clear();
    // The zone is two units wide, so at x 6 it spans 5 to 7, clear of the crate. Only the static
    // side moves, so its change alone must lead to the report.
    zone->transform()->SetPosition({6, 0.5f, 0});
    Frame();
    EXPECT_EQ(j, (std::vector<std::string>{"Zone:TriggerExit:Crate"}));
    j.clear();
    zone->transform()->SetPosition({0, 0.5f, 0});
    Frame();
    EXPECT_EQ(j, (std::vector<std::string>{"Zone:TriggerEnter:Crate"}));
    // Switched off and on over the sleeping crate, the zone reports it afresh.
    Frame(2);
    // The zone's leaving and returning must not keep the crate awake, or the next part would no
    // longer test a sleeping body.
    ASSERT_TRUE(rb->IsSleeping());
    j.clear();
    zone->SetEnabled(false);
    zone->SetEnabled(true);
    Frame();
    EXPECT_EQ(j, (std::vector<std::string>{"Zone:TriggerEnter:Crate"}));
}

// Whatever a handler does to bodies and colliders while callbacks go out, the rest of the
// step's callbacks and the following steps stay sound (the sanitizer build watches memory).
TEST_F(CallbackTest, HandlersMayReshapeTheWorldWhileCallbacksGoOut) {
    struct Case {
        const char* name;
        std::function<void(Listener*, const Collision&)> action;
    };
    const Case cases[] = {
        {"destroy own body",
         [](Listener* self, const Collision&) { DestroyImmediate(self->GetComponent<Rigidbody>()); }},
        {"destroy the other object", [](Listener*, const Collision& c) { DestroyImmediate(c.gameObject); }},
        {"destroy itself later", [](Listener* self, const Collision&) { Destroy(self->gameObject()); }},
        {"turn the other into a trigger",
         [](Listener*, const Collision& c) { c.collider->SetIsTrigger(true); }},
        {"turn kinematic",
         [](Listener* self, const Collision&) { self->GetComponent<Rigidbody>()->SetIsKinematic(true); }},
        {"add a collider",
         [](Listener* self, const Collision&) {
             self->gameObject()->AddComponent<SphereCollider>()->SetRadius(2);
         }},
        {"resize the other",
         [](Listener*, const Collision& c) {
             // The cast holds because the crate can only touch the ground here, and that was made
             // by Box.
             static_cast<BoxCollider*>(c.collider)->SetSize({1, 3, 1});
         }},
        {"step from inside", [](Listener*, const Collision&) { Physics::Simulate(1.0f / 60.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        j.clear();
        auto* ground = Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
        // The crate starts 0.01 deep in the ground, so the contact and with it the handler come in
        // the first step.
        auto* crate = Box("Crate", {0, 0.49f, 0});
        crate->gameObject()->AddComponent<Rigidbody>();
        auto* heard = Listen(crate);
        Listen(ground);
        // Only the crate's listener acts. The ground is older and hears first, so the first line
        // is the same whatever the action does.
        heard->onCollisionEnter = c.action;
        Frame(5);
        ASSERT_FALSE(j.empty());
        EXPECT_EQ(j.front(), "Ground:CollisionEnter:Crate");
        // The objects are not destroyed one by one as in the table test above, because an action
        // may already have destroyed them and left these pointers dangling.
        Runtime::Get().Reset();
    }
}
