// Rigid bodies: the fixed step, gravity, kinematic moves, forces, constraints and the guards
// that keep bad numbers out of transforms.
#include "PhysicsFixture.h"

using namespace engine;

// Drives rigid bodies through whole frames and compares velocities, positions and log lines with
// values worked out by hand. The tests build colliders with the fixture's helpers, pass them to
// Body to attach a Rigidbody, set up its state and then call Frame, so most effects are read after
// the step that consumes them. The expected numbers rest on a fixed step of 1/60 s and gravity of
// 9.81 downwards. A test that changes the step puts it back before it goes on.
class BodyTest : public PhysicsFixture {
protected:
    Rigidbody* Body(Collider* c, bool kinematic = false) {
        auto* rb = c->gameObject()->AddComponent<Rigidbody>();
        rb->SetIsKinematic(kinematic);
        return rb;
    }
};

TEST_F(BodyTest, FallsUnderGravityOneStepPerFixedStepAndWritesItsTransform) {
    auto* ball = Ball("Ball", {0, 10, 0});
    auto* rb = Body(ball);
    Frame(60);
    // Sixty steps of 1/60 s make one second, so the speed equals the gravity constant.
    EXPECT_NEAR(rb->Velocity().y, -9.81f, 1e-3f);
    // Semi-implicit Euler: the drop after n steps is g dt^2 n (n + 1) / 2.
    float drop = 9.81f / 3600.0f * 60 * 61 / 2;
    // The drop is 9.81 / 3600 * 1830, about 4.987, which puts the ball near y 5.013. The
    // continuous formula g t^2 / 2 gives 4.905 and would miss this tolerance.
    EXPECT_NEAR(ball->transform()->Position().y, 10.0f - drop, 1e-3f);
    EXPECT_EQ(rb->Position(), ball->transform()->Position());

    Time::SetFixedDeltaTime(1.0f / 30.0f);
    Frame(2);  // two frames of 1/60 make one step of 1/30
    // The single longer step adds 9.81 / 30 = 0.327 to the speed; two steps would add twice that.
    EXPECT_NEAR(rb->Velocity().y, -9.81f - 9.81f / 30.0f, 1e-3f);
    Time::SetFixedDeltaTime(1.0f / 60.0f);

    auto* floating = Body(Ball("Floating", {5, 10, 0}));
    floating->SetUseGravity(false);
    Frame(10);
    EXPECT_EQ(floating->transform()->Position(), Vector3(5, 10, 0));
}

TEST_F(BodyTest, KinematicBodySweepsToItsTargetAndPushesDynamicOnes) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    auto* pusher = Box("Pusher", {-2, 0.5f, 0});
    auto* kin = Body(pusher, true);
    auto* crate = Box("Crate", {0, 0.5f, 0});
    auto* dyn = Body(crate);
    Frame(10);
    EXPECT_EQ(pusher->transform()->Position(), Vector3(-2, 0.5f, 0))
        << "gravity does not move a kinematic body";

    for (int i = 1; i <= 60; ++i) {
        // The target advances 0.05 a step, 3 units a second, and ends at -2 + 0.05 * 60 = 1.
        kin->MovePosition({-2.0f + 0.05f * i, 0.5f, 0});
        Frame();
    }
    EXPECT_NEAR(pusher->transform()->Position().x, 1.0f, 1e-4f)
        << "the crate does not slow the kinematic body";
    // With the pusher's centre at 1 and both boxes one unit wide, touching faces put the crate at
    // 2. The bound of 1.8 leaves room for a little overlap in the contact.
    EXPECT_GT(crate->transform()->Position().x, 1.8f) << "the crate was pushed ahead";
    EXPECT_NEAR(crate->transform()->Position().y, 0.5f, 0.05f);
    (void)dyn;
}

TEST_F(BodyTest, ForceModesChangeVelocityAsTheirUnitsSay) {
    struct Case {
        ForceMode mode;
        float expectedVelocity;  // after one step of 1/60 s with 12 units on a 2 kg body
    };
    // For the 2 kg body the rows come to 0.1, 0.2, 6 and 12: only Force and Impulse divide by the
    // mass, and only Force and Acceleration multiply by the step.
    const Case cases[] = {
        {ForceMode::Force, 12.0f / 2.0f / 60.0f},
        {ForceMode::Acceleration, 12.0f / 60.0f},
        {ForceMode::Impulse, 12.0f / 2.0f},
        {ForceMode::VelocityChange, 12.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        auto* rb = Body(Ball("Ball", {0, 0, 0}));
        rb->SetUseGravity(false);
        rb->SetMass(2.0f);
        rb->AddForce({12, 0, 0}, c.mode);
        Frame();
        EXPECT_NEAR(rb->Velocity().x, c.expectedVelocity, 1e-4f);
        // No force is added before this second step. One that lingered would double the first row
        // from 0.1 to 0.2.
        Frame();
        EXPECT_NEAR(rb->Velocity().x, c.expectedVelocity, 1e-4f) << "forces last one step";
        // Each case puts its ball at the origin, so the old one has to go before the next is made.
        DestroyImmediate(rb->gameObject());
    }
}

TEST_F(BodyTest, ConstraintsFreezeTheNamedAxes) {
    auto* rb = Body(Box("Block", {0, 0, 0}));
    rb->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezePositionZ |
                       RigidbodyConstraints::FreezeRotation);
    rb->SetVelocity({1, 0, 1});
    rb->AddTorque({5, 5, 5}, ForceMode::Impulse);
    Frame(30);
    Vector3 p = rb->transform()->Position();
    // One unit a second over 30 steps of 1/60 s is 0.5, so the free axis still moves while y
    // withstands gravity and z its own starting velocity.
    EXPECT_NEAR(p.x, 0.5f, 0.02f);
    EXPECT_EQ(p.y, 0.0f) << "no fall";
    EXPECT_EQ(p.z, 0.0f);
    // A dot product of 1 with the identity quaternion means no turn at all, in spite of the
    // torque.
    EXPECT_NEAR(glm::dot(rb->transform()->Rotation(), Quaternion(1, 0, 0, 0)), 1.0f, 1e-6f);
}

TEST_F(BodyTest, DragSlowsByOneOverOnePlusDragDtEachStep) {
    auto* rb = Body(Ball("Ball", {0, 0, 0}));
    rb->SetUseGravity(false);
    rb->SetDrag(3.0f);
    rb->SetVelocity({10, 0, 0});
    Frame(20);
    // Each step divides the speed by 1 + 3 / 60 = 1.05, so 20 steps leave 10 / 1.05^20, about
    // 3.77. Plain exponential decay would give 3.68, outside the tolerance.
    EXPECT_NEAR(rb->Velocity().x, 10.0f * std::pow(1.0f / (1.0f + 3.0f / 60.0f), 20.0f), 0.01f);
}

TEST_F(BodyTest, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    auto* rb = Body(Ball("Ball", {0, 0, 0}));
    rb->SetUseGravity(false);
    rb->SetVelocity({0, 0, 6});
    Frame();
    rb->transform()->SetPosition({5, 5, 5});
    Frame();
    // The step after the teleport starts from the new place and adds 6 / 60 = 0.1 along z.
    EXPECT_NEAR(glm::distance(rb->transform()->Position(), Vector3(5, 5, 5.1f)), 0.0f, 1e-4f);
    EXPECT_NEAR(rb->Velocity().z, 6.0f, 1e-4f);
}

TEST_F(BodyTest, SleepingBodiesStayPutUntilWokenOrPushed) {
    auto* rb = Body(Ball("Ball", {0, 5, 0}));
    rb->Sleep();
    Frame(10);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_EQ(rb->transform()->Position().y, 5.0f);
    rb->WakeUp();
    Frame(10);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_LT(rb->transform()->Position().y, 5.0f);
    rb->Sleep();
    rb->AddForce({0, 100, 0}, ForceMode::VelocityChange);
    // Read without a Frame in between, so the push itself has to wake the body, not the next step.
    EXPECT_FALSE(rb->IsSleeping());
}

TEST_F(BodyTest, ContinuousDetectionStopsAFastBallAtAThinWall) {
    Box("Wall", {0, 0, 10}, {10, 10, 0.05f});
    auto* ball = Ball("Bullet", {0, 0, 0}, 0.05f);
    auto* rb = Body(ball);
    rb->SetUseGravity(false);
    rb->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    rb->SetVelocity({0, 0, 300});  // 5 units a step, a hundred times the wall's thickness
    Frame(10);
    // Unhindered, the ball would be at z 50 after ten steps.
    EXPECT_LT(ball->transform()->Position().z, 10.0f);
}

TEST_F(BodyTest, AddingAndRemovingABodyMovesItsCollidersBetweenStaticAndMoving) {
    Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    auto* crate = Box("Crate", {0, 3, 0});
    EXPECT_EQ(crate->AttachedRigidbody(), nullptr);
    auto* rb = Body(crate);
    EXPECT_EQ(crate->AttachedRigidbody(), rb);
    Frame(120);
    EXPECT_NEAR(crate->transform()->Position().y, 0.5f, 0.05f);
    // Removes only the body component; the crate and its collider stay where they came to rest.
    DestroyImmediate(rb);
    Frame(5);
    EXPECT_EQ(crate->AttachedRigidbody(), nullptr);
    auto hit = Physics::Raycast(RayAt({0, 5, 0}, {0, -1, 0}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, crate);
    // The resting crate's top is at 0.5 + 0.5 = 1, while the ground's is at 0, so the height also
    // tells which one was hit.
    EXPECT_NEAR(hit->point.y, 1.0f, 0.05f);
}

TEST_F(BodyTest, BadNumbersNeverReachATransform) {
    const float nan = std::nanf("");
    auto* ball = Ball("Ball", {0, 0, 0});
    auto* rb = Body(ball);
    rb->SetUseGravity(false);

    // One bad component among good ones is enough to spoil a vector, so each call puts it on a
    // different axis or uses infinity instead of NaN.
    rb->SetVelocity({nan, 0, 0});
    rb->AddForce({0, nan, 0});
    rb->MovePosition({0, 0, nan});
    rb->SetAngularVelocity({std::numeric_limits<float>::infinity(), 0, 0});
    Frame(3);
    EXPECT_EQ(ball->transform()->Position(), Vector3(0, 0, 0));
    EXPECT_TRUE(Log::Contains("velocity is not finite"));
    EXPECT_TRUE(Log::Contains("force is not finite"));

    // The lines logged above also contain "not finite" and would satisfy the next check by
    // themselves.
    Log::ClearHistory();
    ball->transform()->SetPosition({nan, 1, 1});
    rb->SetVelocity({1, 0, 0});
    Frame(3);
    EXPECT_TRUE(Log::Contains("not finite"));
    // The body kept its last good pose and writes that back instead of the bad one.
    Vector3 p = ball->transform()->Position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));

    // A static collider with a bad transform stays where it last was.
    auto* box = Box("Box", {0, 0, 5});
    Log::ClearHistory();
    box->transform()->SetPosition({nan, nan, nan});
    Physics::SyncTransforms();
    EXPECT_TRUE(Log::Contains("transform is not finite"));
    // The ray starts at z 2, beyond the ball near the origin, and meets the box's near face at 5 -
    // 0.5 = 4.5, a distance of 2.5.
    auto hit = Physics::Raycast(RayAt({0, 0, 2}, {0, 0, 1}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, box);
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
}

TEST_F(BodyTest, AMeshUnderABodyCollidesAsItsHullAndIsExactAgainWithoutIt) {
    Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    // A closed unit cube mesh, given a body after it was placed as a static mesh.
    auto* rock = Make("Rock", {0, 3, 0})->AddComponent<MeshCollider>();
    std::vector<Vector3> v;
    // The bits of i pick the corner: bit 0 is x, bit 1 is y, bit 2 is z. For example, i = 5 gives
    // (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i)
        v.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    // Twelve triangles, two a face, wound so that their right-hand normals point outwards: 0, 2, 1
    // faces -z. The ray from inside at the end depends on this winding.
    rock->SetMesh(v, {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                      2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5});
    auto* rb = rock->gameObject()->AddComponent<Rigidbody>();
    EXPECT_EQ(rock->AttachedRigidbody(), rb);
    Frame(120);
    EXPECT_NEAR(rock->transform()->Position().y, 0.5f, 0.05f)
        << "it lands on the ground instead of falling through";
    auto hit = Physics::Raycast(RayAt({0, 5, 0}, {0, -1, 0}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, rock);
    EXPECT_NEAR(hit->point.y, 1.0f, 0.05f);

    // Without the body it is an exact triangle mesh again: rays from inside pass through.
    DestroyImmediate(rb);
    // Starts at about the cube's centre, so the bottom face lies between the ray and the ground
    // and is met from behind.
    auto through = Physics::RaycastAll(RayAt({0, 0.5f, 0}, {0, -1, 0}));
    ASSERT_FALSE(through.empty());
    EXPECT_EQ(through.front().gameObject()->Name(), "Ground");
}
