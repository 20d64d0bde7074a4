// Colliders and bodies made the way the scene loader makes them: by registered name, fields
// set before the component wakes.
#include "PhysicsFixture.h"

#include "engine/meta/Reflect.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/Rigidbody2D.h"

using namespace engine;

namespace {

// T has to equal the registered field type exactly, because the value is written through an
// untyped pointer: 2.0f fits a float field, while a plain 2 would be refused. A failed ASSERT
// leaves this helper only; the calling test goes on.
template <typename T>
void SetField(Object* o, const char* name, const T& value) {
    const meta::ClassInfo* info = meta::Registry::Get().ClassOf(*o);
    ASSERT_NE(info, nullptr);
    const meta::FieldInfo* f = info->FindField(name);
    ASSERT_NE(f, nullptr) << name;
    ASSERT_EQ(f->type->type, std::type_index(typeid(T))) << name;
    *static_cast<T*>(f->access(o)) = value;
}

// Builds the component detached and runs fill before attaching it, so waking sees the final field
// values. The fixture's builders do the reverse and set sizes after AddComponent.
Component* AddByName(GameObject* go, const char* type, const std::function<void(Object*)>& fill) {
    const meta::ClassInfo* info = meta::Registry::Get().FindClass(type);
    EXPECT_NE(info, nullptr) << type;
    auto made = info->Create();
    fill(made.get());
    // Ownership passes from the Object pointer to the game object. The cast is unchecked, so type
    // must name a Component class.
    return go->AttachComponent(std::unique_ptr<Component>(static_cast<Component*>(made.release())));
}

}  // namespace

class RegistrationTest : public PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        physics::RegisterTypes();
        physics::RegisterTypes();  // a second call is harmless
    }
};

TEST_F(RegistrationTest, FieldsSetBeforeWakingShapeTheCollider) {
    auto* go = Make("Crate", {0, 0, 5});
    AddByName(go, "BoxCollider", [](Object* o) {
        SetField(o, "size", Vector3(4, 4, 4));
        SetField(o, "center", Vector3(0, 0, 1));
        SetField(o, "isTrigger", true);
    });
    auto hit = Physics::Raycast(RayAt({0, 0, 0}, {0, 0, 1}));
    ASSERT_TRUE(hit);
    // The centre is at 5 + 1 = 6 and half the size is 2, so the face is at 4. The trigger is hit
    // because SetUp turns trigger hits on.
    EXPECT_NEAR(hit->distance, 4.0f, 1e-3f);
    EXPECT_TRUE(hit->collider->IsTrigger());

    auto* body = Make("Ball", {10, 0, 0});
    AddByName(body, "SphereCollider", [](Object* o) { SetField(o, "radius", 2.0f); });
    // Added after the collider, so the body has to pick up one that is already there.
    AddByName(body, "Rigidbody", [](Object* o) {
        SetField(o, "isKinematic", true);
        SetField(o, "constraints", RigidbodyConstraints::FreezeAll);
    });
    auto side = Physics::Raycast(RayAt({10, 0, -10}, {0, 0, 1}));
    ASSERT_TRUE(side);
    EXPECT_NEAR(side->distance, 8.0f, 1e-3f);
    ASSERT_NE(side->rigidbody, nullptr);
    EXPECT_TRUE(side->rigidbody->IsKinematic());

    auto* flat = Make("Tile", {0, 20, 0});
    AddByName(flat, "BoxCollider2D", [](Object* o) {
        SetField(o, "size", Vector2(2, 2));
        SetField(o, "offset", Vector2(3, 0));
    });
    AddByName(flat, "Rigidbody2D", [](Object* o) { SetField(o, "bodyType", RigidbodyType2D::Kinematic); });
    // The offset moves the tile to x 2 to 4; without it the span would be -1 to 1 and miss this
    // point.
    Collider2D* found = Physics2D::OverlapPoint({3.5f, 20});
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->AttachedRigidbody()->BodyType(), RigidbodyType2D::Kinematic);
}
