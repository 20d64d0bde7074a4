/*
 * Checks the geometry of the transform tree: world poses through parents, reparenting, angle
 * conversion, rounding and anchored rectangles. Poses are set on a parent and read from a child,
 * so a stale cached world pose would show up as a wrong position. The angle and rounding tests
 * need no world and use plain TEST.
 */
#include "CoreFixture.h"

#include "engine/core/RectTransform.h"

using namespace engine;

namespace {
// Compares each component on its own, because rotations leave small float errors that exact
// equality would reject.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST_F(CoreFixture, WorldPoseFollowsParentChanges) {
    auto* parent = GameObject::Create("P");
    auto* child = GameObject::Create("C", parent->transform());
    child->transform()->SetLocalPosition({1, 0, 0});
    parent->transform()->SetPosition({0, 2, 0});
    parent->transform()->SetLocalEulerAngles({0, 90, 0});
    // Scale applies first, then rotation, then the parent's position: (1, 0, 0) becomes (2, 0, 0),
    // then (0, 0, -2), then (0, 2, -2).
    parent->transform()->SetLocalScale(Vector3(2.0f));
    // +x rotated 90 degrees about y is -z, scaled by 2
    ExpectNear(child->transform()->Position(), {0, 2, -2});
    uint64_t before = child->transform()->WorldVersion();
    parent->transform()->SetPosition({0, 0, 0});
    // Moving the parent must change the child's version at once, before the child's position is
    // read again.
    EXPECT_NE(child->transform()->WorldVersion(), before);
    ExpectNear(child->transform()->Position(), {0, 0, -2});
}

TEST_F(CoreFixture, ReparentingKeepsWorldPoseWhenAsked) {
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    a->transform()->SetPosition({3, 0, 0});
    a->transform()->SetLocalEulerAngles({0, 0, 45});
    b->transform()->SetPosition({1, 1, 1});
    // The parent is moved and turned by 45 degrees, so keeping the world position means the local
    // one has to be recomputed.
    b->transform()->SetParent(a->transform(), true);
    ExpectNear(b->transform()->Position(), {1, 1, 1});
    // A null parent makes b a root again, so the scene counts two roots.
    b->transform()->SetParent(nullptr, false);
    EXPECT_EQ(Runtime::Get().ActiveScene()->RootObjects().size(), 2u);
    // Cycles are refused.
    a->transform()->SetParent(b->transform());
    a->transform()->SetParent(nullptr);
    b->transform()->SetParent(a->transform());
    // b is already a child of a, so this link would close a loop. The call must leave a without a
    // parent and log the reason.
    a->transform()->SetParent(b->transform());
    EXPECT_EQ(a->transform()->Parent(), nullptr);
    EXPECT_TRUE(Log::Contains("own descendant"));
}

TEST(EulerAngles, RoundTripsAndWraps) {
    struct Case {
        Vector3 in, out;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},         {{10, 20, 30}, {10, 20, 30}}, {{0, -90, 0}, {0, 270, 0}},
        {{0, 359.7f, 0}, {0, 359.7f, 0}}, {{45, 180, 0}, {45, 180, 0}},
    };
    for (const Case& c : cases) {
        // Angles come back in the range from 0 up to 360, so -90 returns as 270, while 359.7 must
        // not collapse to 0.
        Vector3 e = ToEulerDegrees(EulerDegrees(c.in));
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(e[i], c.out[i], 1e-2f) << "case " << c.in[i];
    }
}

TEST(MathRounding, HalvesGoToEven) {
    EXPECT_EQ(Mathf::RoundToInt(0.5f), 0);
    EXPECT_EQ(Mathf::RoundToInt(1.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
    // The signed shortest way from 359.7 to 0 is +0.3, not -359.7. Repeat lifts a negative input
    // into the range: -30 + 360 = 330.
    EXPECT_NEAR(Mathf::DeltaAngle(359.7f, 0.0f), 0.3f, 1e-3f);
    EXPECT_NEAR(Mathf::Repeat(-30.0f, 360.0f), 330.0f, 1e-3f);
}

TEST_F(CoreFixture, RectTransformAnchorsIntoItsParent) {
    auto* canvas = GameObject::CreateUI("Canvas");
    auto* root = static_cast<RectTransform*>(canvas->transform());
    root->SetRootSize({1280, 720});
    root->SetAnchorMin({0, 0});
    root->SetAnchorMax({1, 1});
    root->SetSizeDelta({0, 0});
    auto* panel = static_cast<RectTransform*>(GameObject::CreateUI("Panel", root)->transform());
    struct Case {
        Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Rect expected;  // in the canvas's space (canvas pivot at its centre)
    };
    // The canvas runs from -640 to 640 and from -360 to 360. In the stretched case the width is
    // 1280 - 20 = 1260, so x is -630, and y is -360 + 10 = -350. In the corner case the pivot
    // lands at (640 - 5, 360 - 5) = (635, 355), and taking off the size gives (435, 255).
    const Case cases[] = {
        // centred 100x50 box
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25, 100, 50}},
        // stretched over the bottom bar, 10 px inset, 80 px tall
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-20, 80}, {-630, -350, 1260, 80}},
        // top-right corner, pivot at its own corner
        {{1, 1}, {1, 1}, {1, 1}, {-5, -5}, {200, 100}, {435, 255, 200, 100}},
    };
    // One panel serves all cases, so every layout input is set each time and nothing carries over
    // from the case before.
    for (const Case& c : cases) {
        panel->SetAnchorMin(c.anchorMin);
        panel->SetAnchorMax(c.anchorMax);
        panel->SetPivot(c.pivot);
        panel->SetAnchoredPosition(c.anchored);
        panel->SetSizeDelta(c.sizeDelta);
        Rect r = panel->LocalRect();
        EXPECT_NEAR(r.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(r.width, c.expected.width, 1e-3f);
        EXPECT_NEAR(r.height, c.expected.height, 1e-3f);
    }
    // Resizing the root moves stretched children with it.
    panel->SetAnchorMin({0, 0});
    panel->SetAnchorMax({1, 1});
    panel->SetSizeDelta({0, 0});
    panel->SetAnchoredPosition({0, 0});
    root->SetRootSize({1920, 1080});
    EXPECT_NEAR(panel->LocalRect().width, 1920, 1e-3f);
    // The minimum offset moves the lower left corner away from its anchor, which for a stretched
    // panel is the canvas corner (-960, -540).
    panel->SetOffsetMin({10, 20});
    EXPECT_NEAR(panel->LocalRect().x, -960 + 10, 1e-3f);
    EXPECT_NEAR(panel->LocalRect().y, -540 + 20, 1e-3f);
}
