// Camera projection: world <-> screen round trips, rays and the main-camera choice, headless.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Get().Reset();
        Screen::Set(1920, 1080);
    }
    void TearDown() override { Runtime::Get().Reset(); }

    // The object stays in the scene after the call. TearDown's reset clears it unless the test
    // destroys it first.
    Camera* Make(Vector3 pos, Vector3 euler, bool ortho = false, Rect viewport = {0, 0, 1, 1}) {
        GameObject* go = GameObject::Create("Cam");
        go->transform()->SetPosition(pos);
        go->transform()->SetEulerAngles(euler);
        auto* cam = go->AddComponent<Camera>();
        cam->SetOrthographic(ortho);
        cam->SetViewportRect(viewport);
        return cam;
    }
};

void ExpectNear(Vector3 a, Vector3 b, float eps, const char* what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

struct PoseCase {
    const char* name;
    Vector3 position, euler;
    bool ortho;
    Rect viewport;
};

const PoseCase kPoses[] = {
    {"identity perspective", {0, 0, 0}, {0, 0, 0}, false, {0, 0, 1, 1}},
    {"tilted perspective", {3, 5, -10}, {30, -20, 0}, false, {0, 0, 1, 1}},
    {"rolled perspective", {-2, 1, 4}, {10, 170, 25}, false, {0, 0, 1, 1}},
    {"perspective in a sub-viewport", {1, 2, 3}, {0, 90, 0}, false, {0.5f, 0.25f, 0.5f, 0.5f}},
    {"orthographic", {0, 10, 0}, {90, 0, 0}, true, {0, 0, 1, 1}},
    {"tilted orthographic", {4, 3, -6}, {35, 45, 0}, true, {0.1f, 0, 0.8f, 1}},
};

TEST_F(CameraTest, ScreenPointsRoundTripAndRaysPassThroughThem) {
    // Each z is a depth in front of the camera, not a screen coordinate. Some points lie outside
    // the smaller viewports, such as (0, 0) when the rect starts at x = 960, so the projection
    // must carry on past the rect and not clamp.
    const Vector3 screens[] = {{960, 540, 5}, {0, 0, 1}, {1920, 1080, 50}, {300, 900, 12.5f}, {1500, 100, 0.5f}};
    for (const auto& pose : kPoses) {
        Camera* cam = Make(pose.position, pose.euler, pose.ortho, pose.viewport);
        Vector3 fwd = cam->transform()->Forward();
        for (Vector3 s : screens) {
            SCOPED_TRACE(pose.name);
            Vector3 world = cam->ScreenToWorldPoint(s);
            // z is the distance in front of the camera along its forward axis.
            EXPECT_NEAR(glm::dot(world - pose.position, fwd), s.z, 1e-3f);
            // The tolerance is in pixels for x and y and in world units for z.
            ExpectNear(cam->WorldToScreenPoint(world), s, 2e-2f, "screen -> world -> screen");

            Ray ray = cam->ScreenPointToRay(s);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            // The ray starts on the near plane and not at the camera's position, so distances
            // along it are shorter than distances from the camera.
            EXPECT_NEAR(glm::dot(ray.origin - pose.position, fwd), cam->NearClipPlane(), 1e-4f) << "origin on near plane";
            Vector3 toWorld = world - ray.origin;
            // The dot product is a distance along the ray because the direction was just checked
            // to have unit length. It picks the ray's closest point to world, and the two coincide
            // only if the ray passes through it.
            float along = glm::dot(toWorld, ray.direction);
            ExpectNear(ray.GetPoint(along), world, 2e-3f, "ray passes the world point");
        }
        // Destroyed at once so that cameras do not pile up from pose to pose. The pointer cam is
        // dead after this.
        DestroyImmediate(cam->gameObject());
    }
}

TEST_F(CameraTest, KnownProjections) {
    // A default camera at the origin looks along +z with +x to the right of the screen.
    Camera* cam = Make({0, 0, 0}, {0, 0, 0});
    ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {960, 540, 10}, 1e-3f, "centre");
    Vector3 right = cam->WorldToScreenPoint({1, 0, 10});
    EXPECT_GT(right.x, 960.0f);
    Vector3 up = cam->WorldToScreenPoint({0, 1, 10});
    EXPECT_GT(up.y, 540.0f);
    // The top edge of a 60 degree view is at 30 degrees up.
    float topY = 10.0f * std::tan(glm::radians(30.0f));
    // Half of the 60 degree view at depth 10 reaches 10 * tan(30°), about 5.77 units up. That
    // lands on y = 1080, so screen y is 0 at the bottom and grows upward.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, topY, 10}).y, 1080.0f, 0.05f);
    Ray centre = cam->ScreenPointToRay(Vector2(960, 540));
    ExpectNear(centre.direction, {0, 0, 1}, 1e-6f, "centre ray");

    // Orthographic: size 5 spans 10 units vertically whatever the distance.
    cam->SetOrthographic(true);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 5, 3}).y, 1080.0f, 1e-2f);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 5, 300}).y, 1080.0f, 1e-2f);
    // The pixel is on the left edge, where a perspective ray would lean outward.
    ExpectNear(cam->ScreenPointToRay(Vector2(0, 540)).direction, {0, 0, 1}, 1e-6f, "ortho rays are parallel");
}

TEST_F(CameraTest, ViewportPointsAreRelativeToTheCameraRect) {
    Camera* cam = Make({0, 0, 0}, {0, 0, 0}, false, {0.5f, 0.5f, 0.5f, 0.5f});
    // The rect starts at 0.5 * 1920 = 960. Halving both width and height gives 960x540, so the
    // aspect ratio stays 16:9.
    EXPECT_FLOAT_EQ(cam->PixelRect().x, 960.0f);
    EXPECT_FLOAT_EQ(cam->Aspect(), 16.0f / 9.0f);
    Vector3 vp = cam->WorldToViewportPoint({0, 0, 4});
    ExpectNear(vp, {0.5f, 0.5f, 4}, 1e-5f, "centre of the viewport");
    // The same world point is (0.5, 0.5) within the rect but 960 + 480 = 1440 and 540 + 270 = 810
    // on the whole screen.
    ExpectNear(cam->WorldToScreenPoint({0, 0, 4}), {1440, 810, 4}, 1e-3f, "centre of the rect on screen");
}

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheFirstEnabled) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* a = Make({0, 0, 0}, {0, 0, 0});
    Camera* b = Make({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::main(), a);
    b->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), b);
    // The tag does not help a disabled camera, so the choice falls back to the untagged one.
    b->SetEnabled(false);
    EXPECT_EQ(Camera::main(), a);
    a->gameObject()->SetActive(false);
    // Camera a is enabled but its object is inactive, and b is still disabled, so there is no main
    // camera.
    EXPECT_EQ(Camera::main(), nullptr);
    b->SetEnabled(true);
    EXPECT_EQ(Camera::main(), b);
}

TEST_F(CameraTest, AllCamerasInDepthOrder) {
    Camera* a = Make({0, 0, 0}, {0, 0, 0});
    Camera* b = Make({0, 0, 0}, {0, 0, 0});
    Camera* c = Make({0, 0, 0}, {0, 0, 0});
    a->SetDepth(5);
    b->SetDepth(-1);
    c->SetDepth(5);
    // The list runs from the lowest depth to the highest, so b at -1 comes first although it was
    // made second.
    auto all = Camera::allCameras();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], b);
    EXPECT_EQ(all[1], a);  // equal depths keep enable order
    EXPECT_EQ(all[2], c);
}

TEST_F(CameraTest, CullingMaskByLayer) {
    Camera* cam = Make({0, 0, 0}, {0, 0, 0});
    cam->SetCullingMask((1u << 0) | (1u << 5));
    EXPECT_TRUE(cam->SeesLayer(0));
    EXPECT_TRUE(cam->SeesLayer(5));
    EXPECT_FALSE(cam->SeesLayer(4));
    // The mask has bits 0 to 31, so layer 32 must be turned down explicitly. Shifting a 32-bit
    // value by 32 is undefined in C++ and may act as a shift by 0, which would hit bit 0, set
    // here.
    EXPECT_FALSE(cam->SeesLayer(32));
}

}  // namespace
