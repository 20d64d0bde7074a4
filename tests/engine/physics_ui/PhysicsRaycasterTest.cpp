// Pointer events on scene objects: taps through a camera reach 3D and 2D colliders.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics_ui/Physics2DRaycaster.h"
#include "engine/physics_ui/PhysicsRaycaster.h"
#include "engine/physics_ui/PhysicsUiTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::ui;

namespace {

// Writes its object's name into the journal on each click, so a test can compare names and their
// order. The journal belongs to the fixture and is held by raw pointer. TearDown resets the
// runtime while the fixture, and so the vector, still exists.
class Tappable : public Component, public IPointerClickHandler {
public:
    explicit Tappable(std::vector<std::string>* journal) : journal(journal) {}
    std::vector<std::string>* journal;
    void OnPointerClick(PointerEventData&) override { journal->push_back(gameObject()->Name()); }
};

class PhysicsRaycasterTest : public ::testing::Test {
protected:
    std::vector<std::string> j;

    // Runtime, input and event system are process-wide, so they are cleared before the scene is
    // made to keep one test's objects and touches out of the next. The 1280x720 screen is what
    // makes (640, 360) the centre in the tests below.
    void SetUp() override {
        Runtime::Get().Reset();
        Input::Reset();
        EventSystem::Current().Reset();
        Log::SetEcho(false);
        Screen::Set(1280, 720);
        Runtime::Get().SetActiveScene(Runtime::Get().CreateScene("Test"));
    }
    void TearDown() override {
        Runtime::Get().Reset();
        Input::Reset();
        EventSystem::Current().Reset();
        Log::SetEcho(true);
    }
    static void Frame() { Runtime::Get().Tick(1.0f / 60.0f); }
    // Each touch phase gets a tick of its own, so press and release are handled in separate frames
    // at the same point, which makes them a click and not a drag.
    static void Tap(Vector2 p) {
        Input::InjectTouch(0, TouchPhase::Began, p);
        Frame();
        Input::InjectTouch(0, TouchPhase::Ended, p);
        Frame();
    }
    // A camera at z = -10 looking along +z.
    template <typename Caster>
    static Camera* MakeCamera(bool orthographic) {
        // The template argument picks whether 3D or 2D colliders are searched. The raycaster sits
        // on the same object as the camera it casts through.
        auto* go = GameObject::Create("Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition({0, 0, -10});
        auto* cam = go->AddComponent<Camera>();
        cam->SetOrthographic(orthographic);
        go->AddComponent<Caster>();
        return cam;
    }
    // The collider keeps its default size, a unit cube around the object's position, so a crate at
    // z = 0 has its front face at z = -0.5.
    BoxCollider* Crate(const std::string& name, const Vector3& pos, int layer = 0) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        go->SetLayer(layer);
        go->AddComponent<Tappable>(&j);
        return go->AddComponent<BoxCollider>();
    }
};

}  // namespace

TEST_F(PhysicsRaycasterTest, TapReachesTheNearestColliderTheCameraSees) {
    Camera* cam = MakeCamera<PhysicsRaycaster>(false);
    Crate("Near", {0, 0, 0});
    Crate("Far", {0, 0, 5});
    Crate("Aside", {3, 0, 0});
    Vector2 centre(640, 360);

    // The centre ray runs along x = 0, so it meets Near and Far but passes Aside at x = 3. Hits
    // come back nearest first.
    auto hits = EventSystem::Current().RaycastAll(centre);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->Name(), "Near");
    // The front face at z = -0.5 is 9.5 from the camera at z = -10, and the near plane takes off
    // 0.3, leaving 9.2.
    EXPECT_NEAR(hits[0].distance, 9.2f, 1e-3f) << "measured from the near plane";
    EXPECT_NEAR(hits[0].worldPosition.z, -0.5f, 1e-3f);
    EXPECT_EQ(hits[1].gameObject->Name(), "Far");

    Tap(centre);
    EXPECT_EQ(j, (std::vector<std::string>{"Near"}));

    // Projects the middle of Aside's front face to find the pixel to tap. The conversion to
    // Vector2 drops the depth held in z.
    Vector3 aside = cam->WorldToScreenPoint({3, 0, -0.5f});
    Tap(Vector2(aside));
    EXPECT_EQ(j, (std::vector<std::string>{"Near", "Aside"}));

    // Layers the camera does not draw are not tapped through it.
    j.clear();
    // Near moves to layer 4 and that one bit is cleared from the mask, so the same tap now goes
    // through Near and lands on Far behind it.
    GameObject::Find("Near")->SetLayer(4);
    cam->SetCullingMask(~(1u << 4));
    Tap(centre);
    EXPECT_EQ(j, (std::vector<std::string>{"Far"}));
    // Nor is anything outside the far plane.
    cam->SetFarClipPlane(12.0f);
    // Far's front face is at z = 4.5, which is 14.5 from the camera and past the new limit of 12.
    // Near lies within range at 9.5 but is still masked out, so nothing is left to hit.
    EXPECT_TRUE(EventSystem::Current().RaycastAll(centre).empty());
}

TEST_F(PhysicsRaycasterTest, Physics2DRaycasterMeetsEachColliderInItsOwnPlane) {
    Camera* cam = MakeCamera<Physics2DRaycaster>(false);
    // Builds a square 2D collider centred on pos. The z of pos sets the plane in which the ray has
    // to meet it.
    auto flat = [&](const std::string& name, Vector3 pos, float size) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        go->AddComponent<Tappable>(&j);
        go->AddComponent<BoxCollider2D>()->SetSize({size, size});
    };
    flat("Front", {0, 0, 0}, 2.0f);
    flat("Back", {1.0f, 0, 10}, 3.0f);
    flat("Offside", {5, 0, 0}, 2.0f);

    // At x = 0 the ray is inside Front, which spans -1 to 1, and inside Back, which spans -0.5 to
    // 2.5. Offside starts at x = 4 and is missed. Front's plane is 10 from the camera, less the
    // 0.3 near plane, which gives 9.7.
    auto hits = EventSystem::Current().RaycastAll(Vector2(640, 360));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->Name(), "Front");
    EXPECT_NEAR(hits[0].distance, 9.7f, 1e-3f);
    EXPECT_EQ(hits[1].gameObject->Name(), "Back");

    // Through the perspective, the ray to (2.2, 0, 10) passes the front tile at x = 1.1, beside it.
    Vector3 p = cam->WorldToScreenPoint({2.2f, 0, 10});
    hits = EventSystem::Current().RaycastAll(Vector2(p));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject->Name(), "Back");

    // This ray crosses z = 0 at x = 5, inside Offside, and has reached x = 10 by the time it meets
    // Back's plane, well past Back's edge.
    Tap(Vector2(cam->WorldToScreenPoint({5, 0, 0})));
    EXPECT_EQ(j, (std::vector<std::string>{"Offside"}));
}

TEST_F(PhysicsRaycasterTest, MeshColliderWithoutTrianglesUsesTheDrawnMesh) {
    RegisterPhysicsRaycasterTypes();
    auto* go = GameObject::Create("Rock");
    go->transform()->SetPosition({0, 0, 5});
    go->transform()->SetLocalScale({2, 2, 2});
    go->AddComponent<MeshFilter>()->SetMesh(Mesh::CreatePrimitive(PrimitiveType::Cube));
    // The collider is given no mesh of its own, so its shape has to come from the MeshFilter on
    // the same object. HasShape is asserted first to tell a missing shape apart from a wrong
    // distance.
    auto* mesh = go->AddComponent<MeshCollider>();
    ASSERT_TRUE(mesh->HasShape());
    auto hit = Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, mesh);
    EXPECT_NEAR(hit->distance, 4.0f, 1e-3f);  // a unit cube scaled by two
}
