/*
 * Checks which virtual camera the brain follows and how it moves the view from one to the next.
 * Each frame the brain takes the enabled virtual camera of highest priority, starts a blend when
 * that choice changes, and writes the resulting pose and lens to its own object. A frame here is
 * 0.25 s, and the frame that notices a switch shows weight 0, so a one-second blend arrives on the
 * fifth frame. Cameras are placed along an axis so that the brain's position gives the blend
 * weight directly.
 */
#include "CameraFixture.h"

#include "engine/render/Camera.h"

#include <string>
#include <vector>

using namespace engine;

TEST_F(CameraFixture, LiveCameraIsHighestPriorityThenLatestEnabled) {
    auto* brain = Brain();
    auto* low = Cam("Low", 5, {0, 0, 0});
    auto* high = Cam("High", 20, {1, 0, 0});
    auto* tie = Cam("Tie", 20, {2, 0, 0});
    Frame();
    EXPECT_EQ(brain->ActiveVirtualCamera(), tie);  // same priority, enabled later

    high->SetEnabled(false);
    high->SetEnabled(true);  // re-enabling makes it the latest of the two
    EXPECT_EQ(VirtualCamera::HighestPriority(), high);

    // Two ways to leave the contest: an inactive object takes its camera out, and priority 1 puts
    // the other below the 5 of the lowest camera.
    high->gameObject()->SetActive(false);
    tie->SetPriority(1);
    EXPECT_EQ(VirtualCamera::HighestPriority(), low);
    low->SetEnabled(false);
    tie->SetEnabled(false);
    // With no enabled camera the result is null, which callers must expect.
    EXPECT_EQ(VirtualCamera::HighestPriority(), nullptr);
}

TEST_F(CameraFixture, FirstCameraIsACutAndTheBrainTakesItsPose) {
    auto* brain = Brain();
    auto* cam = Cam("Island", 10, {3, 4, 5});
    cam->transform()->SetRotation(EulerDegrees({10, 20, 0}));
    LensSettings lens;
    lens.fieldOfView = 42.0f;
    cam->SetLens(lens);
    auto* renderCam = brain->gameObject()->AddComponent<Camera>();
    Frame();
    // There is no earlier view to blend from, so the first camera applies in full on its first
    // frame.
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(brain->transform()->Position(), Vector3(3, 4, 5));
    EXPECT_FLOAT_EQ(renderCam->FieldOfView(), 42.0f);
}

// One row per style. The number of weights is also the number of frames to run, and the last row
// entry must be the arrival, where blending has ended.
struct BlendCase {
    const char* name;
    CameraBlendStyle style;
    float duration;
    std::vector<float> weights;  // incoming weight at the frame of the switch and each frame after
};

class BlendStyles : public CameraFixture, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendStyles, WeightFollowsTheStyleAndEndsAtTheIncomingCamera) {
    const BlendCase& c = GetParam();
    auto* brain = Brain({c.style, c.duration});
    Cam("A", 10, {0, 0, 0});
    Frame();
    auto* b = Cam("B", 20, {8, 0, 0});
    for (size_t i = 0; i < c.weights.size(); ++i) {
        Frame();
        const bool last = i + 1 == c.weights.size();
        SCOPED_TRACE(i);
        EXPECT_EQ(brain->IsBlending(), !last);
        // The outgoing camera is at 0 and the incoming one at 8, so x / 8 is the weight.
        EXPECT_NEAR(brain->transform()->Position().x, 8.0f * c.weights[i], 1e-4f);
        if (!last) {
            // Progress is plain elapsed time over duration; the style shapes the weight alone.
            // With EaseInOut, progress 0.25 gives weight 3 * 0.25^2 - 2 * 0.25^3 = 0.15625.
            EXPECT_NEAR(brain->BlendProgress(), float(i) * 0.25f / c.duration, 1e-5f);
            EXPECT_EQ(brain->BlendIncomingCamera(), b);
        }
    }
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
}

// A cut and a blend of zero duration both arrive on the frame of the switch, hence their single
// weight. The half-second styles are sampled at progress 0, 0.5 and 1. The names become part of
// the test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Camera, BlendStyles,
    ::testing::Values(BlendCase{"Cut", CameraBlendStyle::Cut, 1.0f, {1.0f}},
                      BlendCase{"ZeroDuration", CameraBlendStyle::Linear, 0.0f, {1.0f}},
                      BlendCase{"Linear", CameraBlendStyle::Linear, 1.0f, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
                      BlendCase{"EaseInOut", CameraBlendStyle::EaseInOut, 1.0f, {0.0f, 0.15625f, 0.5f, 0.84375f, 1.0f}},
                      BlendCase{"EaseIn", CameraBlendStyle::EaseIn, 0.5f, {0.0f, 0.29289322f, 1.0f}},
                      BlendCase{"EaseOut", CameraBlendStyle::EaseOut, 0.5f, {0.0f, 0.70710677f, 1.0f}},
                      BlendCase{"HardIn", CameraBlendStyle::HardIn, 0.5f, {0.0f, 0.875f, 1.0f}},
                      BlendCase{"HardOut", CameraBlendStyle::HardOut, 0.5f, {0.0f, 0.125f, 1.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraFixture, CustomBlendForAPairWinsOverWildcardsAndDefault) {
    auto* brain = Brain({CameraBlendStyle::Linear, 2.0f});
    brain->AddCustomBlend({"*", "Focus", {CameraBlendStyle::Linear, 0.5f}});
    brain->AddCustomBlend({"Island", "Focus", {CameraBlendStyle::Cut, 0.0f}});
    brain->AddCustomBlend({"Focus", "*", {CameraBlendStyle::EaseInOut, 1.0f}});
    auto* island = Cam("Island", 10, {});
    auto* focus = Cam("Focus", 1000, {});
    auto* other = Cam("Other", 1, {});
    // The exact pair wins although a wildcard that also matches was added before it.
    EXPECT_TRUE(brain->BlendFor(island, focus).IsCut());
    EXPECT_FLOAT_EQ(brain->BlendFor(other, focus).duration, 0.5f);
    EXPECT_EQ(brain->BlendFor(focus, island).style, CameraBlendStyle::EaseInOut);
    // No entry covers Other to Island, so the brain's default of 2 s applies.
    EXPECT_FLOAT_EQ(brain->BlendFor(other, island).duration, 2.0f);
}

// Focus targets listen to this: when it fires, the camera has moved and IsBlending() tells
// whether it has arrived.
TEST_F(CameraFixture, CameraUpdatedFiresAfterTheMoveEachFrame) {
    auto* brain = Brain({CameraBlendStyle::Linear, 0.5f});
    Cam("A", 10, {0, 0, 0});
    Frame();
    struct Seen {
        float x;
        bool blending;
    };
    std::vector<Seen> seen;
    // Added after the first frame, so the three reports are those of the blend alone: x = 0, 2 and
    // 4 over half a second.
    brain->CameraUpdated.AddListener([&](CameraBrain* b) { seen.push_back({b->transform()->Position().x, b->IsBlending()}); });
    Cam("B", 20, {4, 0, 0});
    Frame(3);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FLOAT_EQ(seen[0].x, 0.0f);
    EXPECT_TRUE(seen[0].blending);
    EXPECT_FLOAT_EQ(seen[1].x, 2.0f);
    EXPECT_TRUE(seen[1].blending);
    EXPECT_FLOAT_EQ(seen[2].x, 4.0f);  // arrived: first report without a blend
    EXPECT_FALSE(seen[2].blending);
}

namespace {
// Moves its object in Update; the brain, later in the same frame, must already see it.
class Mover : public Component {
public:
    void Update() override { transform()->Translate({1, 0, 0}, true); }
};
}  // namespace

TEST_F(CameraFixture, BrainSeesThisFramesUpdateMoves) {
    auto* brain = Brain();
    auto* cam = Cam("A", 10, {0, 0, 0});
    cam->gameObject()->AddComponent<Mover>();
    Frame(2);
    // Had the brain run before Update, it would lag one move behind and read 1 here.
    EXPECT_FLOAT_EQ(brain->transform()->Position().x, 2.0f);
}

TEST_F(CameraFixture, SwitchDuringABlendBlendsOutOfTheBlend) {
    auto* brain = Brain({CameraBlendStyle::Linear, 1.0f});
    Cam("Island", 10, {0, 0, 0});
    Frame();
    auto* shelf = Cam("Shelf", 20, {4, 0, 0});
    // The three frames have weights 0, 0.25 and 0.5.
    Frame(3);  // half way to the shelf: x = 2
    ASSERT_NEAR(brain->transform()->Position().x, 2.0f, 1e-5f);
    auto* box = Cam("Box", 30, {4, 4, 0});
    Frame();
    EXPECT_EQ(brain->BlendIncomingCamera(), box);
    // The outgoing side is now the unfinished blend and not a single camera, so the camera is null
    // and the description names both of its parts.
    EXPECT_EQ(brain->BlendOutgoingCamera(), nullptr);
    const std::string desc = brain->BlendOutgoingDescription();
    EXPECT_NE(desc.find("Island"), std::string::npos);
    EXPECT_NE(desc.find("Shelf"), std::string::npos);
    // The outer blend is at weight 0, so the view is the inner blend's: 0.75 * 4 = 3. Freezing the
    // inner blend would have left it at 2.
    EXPECT_NEAR(brain->transform()->Position().x, 3.0f, 1e-4f);  // the inner blend moved on
    Frame();  // the inner blend arrives at the shelf; a quarter of the way up to the box
    EXPECT_NEAR(brain->transform()->Position().x, 4.0f, 1e-4f);
    EXPECT_NEAR(brain->transform()->Position().y, 1.0f, 1e-4f);
    // Once the inner blend is done, the outgoing side is an ordinary camera again.
    EXPECT_EQ(brain->BlendOutgoingCamera(), shelf);
    Frame(3);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(brain->transform()->Position(), Vector3(4, 4, 0));
}

TEST_F(CameraFixture, DestroyedLiveCameraBlendsFromWhereTheViewWas) {
    auto* brain = Brain({CameraBlendStyle::Linear, 1.0f});
    Cam("Back", 5, {0, 0, 0});
    auto* front = Cam("Front", 10, {8, 0, 0});
    Frame();
    // Destroyed at once and not at the end of a frame, so the brain has to keep the last view
    // itself to blend out of it.
    DestroyImmediate(front->gameObject());
    Frame();
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_FLOAT_EQ(brain->transform()->Position().x, 8.0f);
    Frame(2);
    // Weight 0.5 between the remembered 8 and the other camera at 0.
    EXPECT_FLOAT_EQ(brain->transform()->Position().x, 4.0f);
}

TEST_F(CameraFixture, FollowAndLookAtDriveTheVirtualCamera) {
    auto* target = GameObject::Create("Target");
    target->transform()->SetPosition({0, 0, 10});
    auto* cam = Cam("Follower", 10, {});
    cam->SetFollow(target->transform());
    cam->SetFollowOffset({0, 0, -10});
    cam->SetLookAt(target->transform());
    auto* brain = Brain();
    Frame();
    target->transform()->SetPosition({5, 0, 10});
    Frame();
    // Target plus offset: (5, 0, 10) + (0, 0, -10). The exact match shows that the camera follows
    // without lag.
    EXPECT_EQ(brain->transform()->Position(), Vector3(5, 0, 0));
    const Vector3 fwd = brain->transform()->Forward();
    // The camera is straight behind the target, so looking at it means facing along +z.
    EXPECT_NEAR(fwd.z, 1.0f, 1e-5f);
    EXPECT_EQ(cam->transform()->Position(), Vector3(5, 0, 0));  // written back to the rig
}

TEST_F(CameraFixture, LensBlendsWithThePose) {
    auto* brain = Brain({CameraBlendStyle::Linear, 1.0f});
    auto* renderCam = brain->gameObject()->AddComponent<Camera>();
    auto* wide = Cam("Wide", 10, {});
    LensSettings w;
    w.fieldOfView = 60.0f;
    wide->SetLens(w);
    Frame();
    auto* tight = Cam("Tight", 20, {});
    LensSettings t;
    t.fieldOfView = 20.0f;
    t.orthographic = true;
    t.orthographicSize = 2.0f;
    tight->SetLens(t);
    Frame(2);  // a quarter of the way
    // 60 + (20 - 60) * 0.25 = 50 degrees.
    EXPECT_FLOAT_EQ(renderCam->FieldOfView(), 50.0f);
    // A yes-or-no setting cannot be blended, so it changes over at weight 0.5: still the old value
    // at 0.25, the new one at 0.75.
    EXPECT_FALSE(renderCam->Orthographic());  // switches half way
    Frame(2);
    EXPECT_FLOAT_EQ(renderCam->FieldOfView(), 30.0f);
    EXPECT_TRUE(renderCam->Orthographic());
}
