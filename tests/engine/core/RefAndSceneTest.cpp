/*
 * Checks how references, ids and paths find objects, and which scene owns them. A Ref must turn
 * empty when its target dies, even if a new object takes over the slot. The scene tests create
 * scenes, choose the active one and move objects between them, then use object counts, lookups and
 * unloading to show that a whole subtree follows its root.
 */
#include "CoreFixture.h"

#include "engine/core/Scene.h"

using namespace engine;

TEST_F(CoreFixture, RefsExpireAndStaleIdsNeverReachNewObjects) {
    auto* a = GameObject::Create("A");
    Ref<GameObject> ref(a);
    ObjectId oldId = a->Id();
    DestroyImmediate(a);
    EXPECT_FALSE(ref);
    // The slot is reused by the next object, with a new generation.
    auto* b = GameObject::Create("B");
    EXPECT_EQ(b->Id().index == oldId.index, true);
    EXPECT_NE(b->Id().generation, oldId.generation);
    // The old id has the same index as b but an older generation, so the lookup must give null and
    // not b.
    EXPECT_EQ(Object::Find(oldId), nullptr);
    EXPECT_FALSE(ref);
}

TEST_F(CoreFixture, InterfaceRefsResolveThroughTheTable) {
    // IThing has no engine base class, so a Ref to it has to learn of the component's death by
    // some way other than the interface pointer itself.
    struct IThing {
        virtual ~IThing() = default;
        virtual int Value() = 0;
    };
    struct Thing : Component, IThing {
        int Value() override { return 7; }
    };
    auto* go = GameObject::Create("T");
    Ref<IThing> ref(go->AddComponent<Thing>());
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->Value(), 7);
    EXPECT_NE(go->GetComponent<IThing>(), nullptr);
    DestroyImmediate(go);
    EXPECT_FALSE(ref);
}

TEST_F(CoreFixture, FindsObjectsByHierarchyPath) {
    auto* room = GameObject::Create("Room");
    auto* shelf = GameObject::Create("Shelf", room->transform());
    auto* key = GameObject::Create("Key", shelf->transform());
    // Lookup by path must also find an inactive object.
    key->SetActive(false);
    EXPECT_EQ(GameObject::Find("Room/Shelf/Key"), key);
    EXPECT_EQ(GameObject::Find("Room/Shelf"), shelf);
    EXPECT_EQ(GameObject::Find("Room/Nope"), nullptr);
    EXPECT_EQ(key->Path(), "Room/Shelf/Key");
}

TEST_F(CoreFixture, KeepAcrossLoadsSurvivesUnloadingTheScene) {
    auto& rt = Runtime::Get();
    Scene* level = rt.CreateScene("Level");
    rt.SetActiveScene(level);
    auto* service = GameObject::Create("Service");
    GameObject::Create("Child", service->transform());
    auto* prop = GameObject::Create("Prop");
    Ref<GameObject> refService(service), refProp(prop);
    // Called on the root, this takes the child along, as the check on GetChild(0) shows.
    DontDestroyOnLoad(service);
    EXPECT_EQ(service->scene(), rt.DontDestroyOnLoadScene());
    EXPECT_EQ(service->transform()->GetChild(0)->gameObject()->scene(), rt.DontDestroyOnLoadScene());
    std::vector<std::string> changes;
    uint64_t token =
        rt.AddActiveSceneChangedListener([&](Scene*, Scene* next) { changes.push_back(next ? next->Name() : "none"); });
    // Level is the active scene, and unloading it leaves none active: the listener gets a null
    // next scene, once.
    rt.UnloadScene(level);
    // Removed before `changes` goes out of scope, since the lambda holds a reference to it.
    rt.RemoveActiveSceneChangedListener(token);
    EXPECT_EQ(changes, (std::vector<std::string>{"none"}));
    EXPECT_TRUE(refService);
    EXPECT_FALSE(refProp);
    EXPECT_EQ(GameObject::Find("Service/Child")->scene(), rt.DontDestroyOnLoadScene());
}

TEST_F(CoreFixture, ReparentingAcrossScenesMovesOwnership) {
    auto& rt = Runtime::Get();
    Scene* a = rt.CreateScene("A");
    Scene* b = rt.CreateScene("B");
    rt.SetActiveScene(a);
    auto* mover = GameObject::Create("Mover");
    GameObject::Create("Leaf", mover->transform());
    rt.SetActiveScene(b);
    auto* anchor = GameObject::Create("Anchor");
    // Mover takes Leaf along, so scene b now owns Anchor, Mover and Leaf, and a owns nothing.
    // Unloading a must therefore leave the path intact.
    mover->transform()->SetParent(anchor->transform());
    EXPECT_EQ(a->ObjectCount(), 0u);
    EXPECT_EQ(b->ObjectCount(), 3u);
    rt.UnloadScene(a);
    EXPECT_NE(GameObject::Find("Anchor/Mover/Leaf"), nullptr);
}

TEST_F(CoreFixture, RootsCanBeMadeInASceneThatIsNotActive) {
    auto& rt = Runtime::Get();
    Scene* active = rt.CreateScene("Active");
    Scene* side = rt.CreateScene("Side");
    rt.SetActiveScene(active);
    // An explicit scene overrides the active one. The child then takes its parent's scene, which
    // is why Active stays empty.
    auto* go = GameObject::Create("Built", side);
    GameObject::CreateUI("Child", go->transform());
    EXPECT_EQ(go->scene(), side);
    EXPECT_EQ(side->RootObjects().size(), 1u);
    EXPECT_EQ(active->ObjectCount(), 0u);
    // The kind of transform belongs to each object: a UI child may hang under a parent with a
    // plain one.
    EXPECT_TRUE(go->transform()->GetChild(0)->IsRect());
    EXPECT_FALSE(go->transform()->IsRect());
}
