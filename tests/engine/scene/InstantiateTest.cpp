/*
 * Checks what Instantiate does with state, references and event calls when it copies a scene
 * object or builds a prefab. References inside the copied tree must lead to the copies, while
 * those that leave it keep their targets. The tests load a scene through the fixture, make copies
 * and compare objects by address, with the journal showing which lifecycle calls ran.
 */
#include "SceneFixture.h"

#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Prefab.h"

#include <algorithm>

using namespace engine;
using scenetest::Journal;
using scenetest::Switch;

TEST_F(SceneFixture, InstantiateRemapsInnerRefsAndKeepsOuterOnes) {
    Load("TestRoom");
    GameObject* lamp = GameObject::Find("Lamp");
    GameObject* room = GameObject::Find("Room");
    // Loading the room has already logged the template's own calls; without this the journal check
    // below would see those too.
    Journal().clear();

    GameObject* copy = Instantiate(*lamp, room->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->Parent(), room->transform());
    EXPECT_EQ(copy->transform()->LocalPosition(), Vector3(0, 3, 0));
    GameObject* copyBulb = copy->transform()->Find("Bulb")->gameObject();
    auto* copySwitch = copy->GetComponent<Switch>();
    auto* copyBulbSwitch = copyBulb->GetComponent<Switch>();

    // Inside the tree: the copies. Outside: the same targets as the template's.
    EXPECT_EQ(copySwitch->Target.Get(), copyBulb);
    EXPECT_EQ(copySwitch->Partner.Get(), copyBulbSwitch);
    EXPECT_EQ(copyBulbSwitch->Partner.Get(), copySwitch);
    EXPECT_EQ(copyBulbSwitch->Target.Get(), room);
    EXPECT_TRUE(copyBulbSwitch->On);
    // The copy is awake and enabled by the time Instantiate returns, with no frame run in between.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"lamp:Awake", "lamp:OnEnable"}));

    // Designer calls follow the copy too, fixed reference arguments included.
    copySwitch->Target = nullptr;
    copySwitch->OnFlip.Invoke();
    EXPECT_FALSE(copyBulb->ActiveSelf());
    EXPECT_TRUE(GameObject::Find("Lamp/Bulb")->ActiveSelf());
    EXPECT_EQ(copySwitch->Target.Get(), copyBulb);
}

TEST_F(SceneFixture, InstantiateKeepsCallsOutOfTheTreeAndCopiesState) {
    Load("TestRoom");
    GameObject* crate = GameObject::Find("Room/Crate");
    GameObject* lever = GameObject::Find("Room/Lever");
    GameObject* copy = Instantiate(*crate);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->scene(), SceneManager::GetActiveScene());
    EXPECT_EQ(copy->transform()->Parent(), nullptr);
    EXPECT_EQ(copy->transform()->LocalScale(), Vector3(2));

    auto* original = crate->GetComponent<Switch>();
    auto* s = copy->GetComponent<Switch>();
    EXPECT_EQ(s->Count, 3);
    // Assets are shared and not cloned: both switches hold the same ItemData.
    EXPECT_EQ(s->Item, original->Item);
    EXPECT_EQ(s->Partner.Get(), lever->GetComponent<Switch>());
    // Runs the copy's calls, not the template's. Flip still reaches the one lever in the room,
    // while the call aimed at the crate now switches off the copy.
    s->OnFlip.Invoke();
    EXPECT_EQ(lever->GetComponent<Switch>()->Count, 1);  // outside the tree: same lever
    EXPECT_FALSE(copy->ActiveSelf());                    // "crate" meant the crate itself: now the copy
    EXPECT_TRUE(crate->ActiveSelf());

    // Under the template itself: the copy holds one crate's worth, not a copy of itself.
    GameObject* inner = Instantiate(*crate, crate->transform());
    EXPECT_EQ(inner->transform()->ChildCount(), 0);
    EXPECT_EQ(crate->transform()->ChildCount(), 1);

    // A disabled component stays disabled, and an inactive object inactive.
    GameObject* leverCopy = Instantiate(*lever);
    EXPECT_FALSE(leverCopy->ActiveSelf());
    EXPECT_FALSE(leverCopy->GetComponent<Switch>()->Enabled());
}

// Two instances of one prefab must not share objects: each lamp's Target has to be the bulb below
// that same lamp.
TEST_F(SceneFixture, PrefabInstancesAreIndependent) {
    Load("TestHall");
    auto prefab = AssetDatabase::Get().Load<Prefab>("prefabs/TestLamp");
    ASSERT_TRUE(prefab);
    Transform* hall = GameObject::Find("Hall")->transform();
    Journal().clear();
    GameObject* a = Instantiate(*prefab, hall);
    GameObject* b = Instantiate(*prefab, hall);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(hall->ChildCount(), 2);
    EXPECT_EQ(a->GetComponent<Switch>()->Target.Get(), a->transform()->Find("Bulb")->gameObject());
    EXPECT_EQ(b->GetComponent<Switch>()->Target.Get(), b->transform()->Find("Bulb")->gameObject());
    // One Awake for each instance; building from the prefab adds no extra lamp that wakes.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "lamp:Awake"), 2);
}
