// Drop targets: which drops they accept, once-only targets, camera focus, the tutorial's
// permission, and the collider that follows the enabled flag.
#include "InventoryFixture.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/meta/Reflect.h"
#include "engine/physics/BoxCollider.h"
#include "game/inventory/DragItemTarget.h"
#include "game/level/CameraFocusTarget.h"
#include "../level/GateStep.h"

using namespace game;
using inventory_test::LoadItem;

namespace {

// Writes a field by its registered name through the access pointer that the meta registry hands
// back. The static_cast from void* checks nothing, so T, which is deduced from the argument, must
// be exactly the field's type. Neither lookup is tested for failure, so both names must be
// registered.
template <typename T>
void SetField(engine::Object* obj, const char* cls, const char* field, T value) {
    const auto* info = engine::meta::Registry::Get().FindClass(cls);
    *static_cast<T*>(info->FindField(field)->access(obj)) = std::move(value);
}

class DragItemTargetTest : public inventory_test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        level = engine::GameObject::Create("Level")->AddComponent<Level>();
        level->Play();
    }
    // The listener keeps the `received` pointer, so that counter must live as long as the target
    // can still fire. Several targets may share one counter, which then holds the sum of their
    // receives.
    DragItemTarget* MakeTarget(bool onlyOnce, int* received, bool colliderHandler = true) {
        auto* go = engine::GameObject::Create("Target");
        go->AddComponent<engine::BoxCollider>();
        go->SetActive(false);  // fields first, as a scene file sets them, then Awake
        auto* t = go->AddComponent<DragItemTarget>();
        t->Item = LoadItem("shed_key");
        t->onlyOneTime = onlyOnce;
        SetField(t, "DragItemTarget", "_isColliderHandler", colliderHandler);
        t->OnItemReceived.AddListener([received] { ++*received; });
        go->SetActive(true);
        return t;
    }
    Level* level = nullptr;
};

TEST_F(DragItemTargetTest, AcceptsTheRightItemAsOftenAsItMay) {
    struct Case {
        const char* what;
        bool onlyOnce;
        std::vector<const char*> drops;
        std::vector<bool> accepted;
        bool enabledAfter;
    };
    // In the last row the drops go yes, no, yes, so two receives are expected and the target stays
    // enabled. In the second row the refused key_blade must not use up the single receive that
    // shed_key then takes.
    const std::vector<Case> cases = {
        {"once-only target takes the right item once", true, {"shed_key", "shed_key"}, {true, false}, false},
        {"a wrong item leaves the target ready", true, {"key_blade", "shed_key"}, {false, true}, false},
        {"a reusable target takes every right drop", false, {"shed_key", "key_handle", "shed_key"}, {true, false, true}, true},
    };
    for (const auto& c : cases) {
        int received = 0;
        auto* t = MakeTarget(c.onlyOnce, &received);
        int expected = 0;
        for (size_t i = 0; i < c.drops.size(); ++i) {
            EXPECT_EQ(t->DragItem(LoadItem(c.drops[i])), c.accepted[i]) << c.what << ", drop " << i;
            expected += c.accepted[i] ? 1 : 0;
        }
        EXPECT_EQ(received, expected) << c.what;
        EXPECT_EQ(t->Enabled, c.enabledAfter) << c.what;
        EXPECT_EQ(t->GetComponent<engine::Collider>()->Enabled(), c.enabledAfter) << c.what;
        // The reusable target is still enabled here, so in that row the refusal can only come from
        // the empty item.
        EXPECT_FALSE(t->DragItem(ItemPtr())) << c.what;
        // The listener points at this pass's local counter, so the target goes before that counter
        // leaves scope.
        engine::DestroyImmediate(t->gameObject());
    }
}

TEST_F(DragItemTargetTest, ColliderFollowsOnlyWithTheHandlerFlag) {
    int received = 0;
    auto* kept = MakeTarget(true, &received, false);
    kept->SetEnabled(false);
    EXPECT_TRUE(kept->GetComponent<engine::Collider>()->Enabled());
    // The collider is still on at this point, so the refusal shows that DragItem() looks at the
    // target's own enabled state and not just at the collider.
    EXPECT_FALSE(kept->DragItem(LoadItem("shed_key")));
    kept->SetColliderHandler(true);
    EXPECT_FALSE(kept->GetComponent<engine::Collider>()->Enabled()) << "switching the flag on re-applies the state";
    kept->ForceReceiveItem();
    EXPECT_EQ(received, 1) << "a forced receive skips every check";
}

TEST_F(DragItemTargetTest, AcceptsOnlyWhileItsCameraTargetIsInFocus) {
    auto* focusGo = engine::GameObject::Create("Shelf");
    auto* camGo = engine::GameObject::Create("ShelfCam", focusGo->transform());
    auto* focus = focusGo->AddComponent<CameraFocusTarget>();
    focus->Camera.Reset(camGo->AddComponent<engine::VirtualCamera>());
    focus->Initialize();
    int received = 0;
    // A reusable target, so the refusal after EndFocus() can't be put down to a once-only target
    // being spent.
    auto* t = MakeTarget(false, &received);
    // The braces name the full vector type because SetField deduces T from this argument and casts
    // the field to it.
    SetField(t, "DragItemTarget", "_cameraFocusTargets", std::vector<engine::Ref<CameraFocusTarget>>{focus});

    EXPECT_FALSE(t->CameraCheck());
    EXPECT_FALSE(t->DragItem(LoadItem("shed_key")));
    level->Focus(focus);
    EXPECT_TRUE(t->DragItem(LoadItem("shed_key")));
    level->EndFocus();
    EXPECT_FALSE(t->DragItem(LoadItem("shed_key")));
    // Of the three drops only the one made during the focus counts, so a refused drop must not
    // raise the event.
    EXPECT_EQ(received, 1);
}

TEST_F(DragItemTargetTest, TheRunningTutorialDecidesItemUse) {
    auto* tutorials = TutorialManager::CreateInstance(false);
    int received = 0;
    auto* allowed = MakeTarget(false, &received);
    // Both targets want the same item and are reusable, so while the lesson runs only its gate's
    // predicate tells them apart.
    auto* other = MakeTarget(false, &received);
    auto* lesson = MakeGateTutorial("Lesson");
    GateAt(lesson, 0)->useItem = [allowed](const DragItemTarget* target) { return target == allowed; };
    EXPECT_TRUE(other->DragItem(LoadItem("shed_key"))) << "no tutorial runs: every target may take items";
    tutorials->StartTutorial(lesson);
    EXPECT_FALSE(other->DragItem(LoadItem("shed_key")));
    EXPECT_TRUE(allowed->DragItem(LoadItem("shed_key")));
    // One receive comes from `other` before the lesson starts and one from `allowed` during it.
    EXPECT_EQ(received, 2);
}

}  // namespace
