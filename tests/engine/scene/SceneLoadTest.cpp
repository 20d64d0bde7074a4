/*
 * Checks loading of good scenes, at once and spread over frames, and how events and pending loads
 * behave when objects or the whole runtime go away under them. The tests load scenes from the test
 * content, look objects up by path and compare references by address. The journal gives the order
 * of lifecycle calls. Asynchronous loads advance only while the test calls Frame(), so each wait
 * is a loop with a frame limit.
 */
#include "SceneFixture.h"

#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/meta/Reflect.h"
#include "engine/scene/Prefab.h"

#include <algorithm>
#include <cmath>

using namespace engine;
using scenetest::Journal;
using scenetest::Switch;

// Walks through one scene that uses most features together: nested objects, a prefab instance with
// overrides, shared assets, references and event calls.
TEST_F(SceneFixture, RoomLoadsWithRefsPrefabAssetsAndEvents) {
    Load("TestRoom");
    Scene* scene = SceneManager::GetActiveScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->Name(), "TestRoom");
    EXPECT_EQ(scene->RootObjects().size(), 3u);

    GameObject* crate = GameObject::Find("Room/Crate");
    GameObject* lever = GameObject::Find("Room/Lever");
    GameObject* lamp = GameObject::Find("Lamp");
    GameObject* bulb = GameObject::Find("Lamp/Bulb");
    ASSERT_TRUE(crate && lever && lamp && bulb);

    EXPECT_EQ(crate->transform()->LocalPosition(), Vector3(1, 0, 2));
    EXPECT_EQ(crate->transform()->LocalScale(), Vector3(2));
    // The direction comes out of floating-point rotation, so it is compared within a tolerance and
    // not exactly.
    EXPECT_NEAR(crate->transform()->Forward().x, 1.0f, 1e-4f);
    EXPECT_EQ(lamp->transform()->LocalPosition(), Vector3(0, 3, 0));  // the instance's transform wins

    auto* s = crate->GetComponent<Switch>();
    auto* leverSwitch = lever->GetComponent<Switch>();
    auto* bulbSwitch = bulb->GetComponent<Switch>();
    auto* lampSwitch = lamp->GetComponent<Switch>();
    EXPECT_EQ(s->Count, 3);
    EXPECT_EQ(s->Target.Get(), lamp);
    EXPECT_EQ(s->Partner.Get(), leverSwitch);
    ASSERT_EQ(s->Others.size(), 2u);
    EXPECT_EQ(s->Others[1].Get(), bulbSwitch);  // "lamp/bulb" reaches inside the instance
    ASSERT_TRUE(s->Item);
    EXPECT_EQ(s->Item->Title, "Rope");
    EXPECT_EQ(s->Item->AssetPath(), "items/TestRope");
    EXPECT_EQ(s->Item, leverSwitch->Item);  // one shared asset
    ASSERT_TRUE(s->Spawn);
    EXPECT_EQ(s->Spawn->Path(), "prefabs/TestLamp");

    // Prefab ids stay inside the instance; the override's ref is the scene's.
    EXPECT_EQ(lampSwitch->Target.Get(), bulb);
    EXPECT_EQ(lampSwitch->Partner.Get(), bulbSwitch);
    EXPECT_EQ(bulbSwitch->Partner.Get(), lampSwitch);
    EXPECT_TRUE(bulbSwitch->On);
    EXPECT_EQ(bulbSwitch->Target.Get(), GameObject::Find("Room"));

    EXPECT_FALSE(lever->ActiveSelf());
    EXPECT_FALSE(leverSwitch->Enabled());
    // An object with a rectTransform carries a RectTransform as its transform; the cast gives null
    // for a plain one.
    auto* panel = dynamic_cast<RectTransform*>(GameObject::Find("Panel")->transform());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->AnchorMax(), Vector2(1, 1));
    EXPECT_EQ(panel->SizeDelta(), Vector2(-20, -20));

    // Awake/OnEnable in hierarchy order, nothing for the inactive lever.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"room:Awake", "room:OnEnable", "crate:Awake",
                                                   "crate:OnEnable", "lamp:Awake", "lamp:OnEnable"}));

    ASSERT_EQ(s->OnFlip.BindingCount(), 3u);
    EXPECT_EQ(s->OnFlip.Bindings()[0].label, "Room/Lever/Switch.Flip");  // as log lines will name it
    // Each of the three calls leaves its own trace: the lever's Count goes up to 1, Target changes
    // from the lamp to the lever, and the crate is switched off.
    s->OnFlip.Invoke();
    EXPECT_EQ(leverSwitch->Count, 1);
    EXPECT_EQ(s->Target.Get(), lever);
    EXPECT_FALSE(crate->ActiveSelf());
}

TEST_F(SceneFixture, AsyncLoadReportsProgressAndSwitchesOnce) {
    Load("TestHall");
    Scene* hall = SceneManager::GetActiveScene();
    GameObject* keeper = GameObject::Create("Keeper");
    keeper->AddComponent<scenetest::Probe>()->Label = "keeper";
    DontDestroyOnLoad(keeper);
    // A Ref can still be tested after the scene change, where a raw pointer to a destroyed object
    // could not.
    Ref<GameObject> keeperRef(keeper);

    std::vector<std::pair<Scene*, Scene*>> changes;
    auto token =
        SceneManager::ActiveSceneChanged().Add([&](Scene* a, Scene* b) { changes.emplace_back(a, b); });
    // A small limit makes the build take several frames, so there are states in between to look
    // at.
    SceneManager::SetObjectsPerFrame(2);
    Journal().clear();

    auto op = SceneManager::LoadSceneAsync("TestRoom");
    int completions = 0;
    op->OnCompleted([&](const AsyncOperation& done) {
        ++completions;
        EXPECT_TRUE(done.Succeeded()) << done.Error();
    });
    std::vector<float> progress;
    for (int frame = 0; frame < 60 && !op->IsDone(); ++frame) {
        // Checked before each frame, so the old scene must stay active right up to the frame that
        // completes the load.
        EXPECT_EQ(SceneManager::GetActiveScene(), hall);  // the running scene carries on meanwhile
        EXPECT_NE(GameObject::Find("Hall"), nullptr);
        Frame();
        // Read after the frame, so the last entry belongs to the frame that finished the load and
        // the one before it to a load still under way.
        progress.push_back(op->Progress());
    }
    SceneManager::SetObjectsPerFrame(500);
    // The listener writes to a local of this test, so it must be gone before the test returns. It
    // is removed ahead of the asserts, which can return early.
    SceneManager::ActiveSceneChanged().Remove(token);

    ASSERT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Succeeded()) << op->Error();
    EXPECT_EQ(completions, 1);
    EXPECT_GE(progress.size(), 4u);  // read, several build frames, switch
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
    EXPECT_GT(progress[progress.size() - 2], 0.0f);
    EXPECT_LT(progress[progress.size() - 2], 1.0f);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);

    Scene* room = SceneManager::GetActiveScene();
    EXPECT_EQ(room, op->GetScene());
    EXPECT_EQ(room->Name(), "TestRoom");
    // One change, straight from the hall to the room: listeners are not told of any scene in
    // between.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].first, hall);
    EXPECT_EQ(changes[0].second, room);
    EXPECT_EQ(GameObject::Find("Hall"), nullptr);
    EXPECT_NE(std::find(Journal().begin(), Journal().end(), "hall:OnDestroy"), Journal().end());
    ASSERT_TRUE(keeperRef);  // kept across the single-mode load
    EXPECT_EQ(keeperRef->scene(), Runtime::Get().DontDestroyOnLoadScene());
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "keeper:OnDestroy"), 0);
    // One holder object was used for building; nothing of it remains.
    for (GameObject* root : room->RootObjects()) EXPECT_NE(root->Name(), "~loading");

    // A failed load reports on the operation and leaves the room as it is.
    auto missing = SceneManager::LoadSceneAsync("TestNowhere");
    for (int frame = 0; frame < 5 && !missing->IsDone(); ++frame) Frame();
    ASSERT_TRUE(missing->IsDone());
    EXPECT_FALSE(missing->Succeeded());
    EXPECT_NE(missing->Error().find("scenes/TestNowhere"), std::string::npos) << missing->Error();
    EXPECT_EQ(SceneManager::GetActiveScene(), room);
    EXPECT_FALSE(SceneManager::IsLoading());
}

// OnFlip belongs to the Switch that its first call destroys, so Invoke has to finish its remaining
// calls and listeners after the owner is gone.
TEST_F(SceneFixture, EventOutlivesAnOwnerItsCallDestroys) {
    Load("TestRoom");
    GameObject* crate = GameObject::Find("Room/Crate");
    auto* s = crate->GetComponent<Switch>();
    const meta::MethodInfo* vanish = meta::Registry::Get().FindClass("Switch")->FindMethod("Vanish");
    ASSERT_NE(vanish, nullptr);
    SceneEventBinding binding;
    // The target is held as an id, so the second call can find out that the object no longer
    // exists instead of following a stale pointer.
    binding.target = s->Id();
    binding.label = "Room/Crate/Switch.Vanish";
    binding.call = vanish->invoke;
    s->OnFlip.SetBindings({binding, binding});  // the second finds its target gone
    int listened = 0;
    s->OnFlip.AddListener([&] { ++listened; });
    Log::ClearHistory();
    // s and crate must not be used after this line, as Vanish destroys the object at once. The
    // checks below use a fresh lookup and locals.
    s->OnFlip.Invoke();
    EXPECT_EQ(GameObject::Find("Room/Crate"), nullptr);
    EXPECT_EQ(listened, 1);
    // The first call finds its target and logs nothing; the second does not, which gives the
    // single line.
    EXPECT_EQ(Log::History().size(), 1u);
}

// A reset forgets a load in progress: its callback does not run, and the next load works as if the
// earlier one had not been started.
TEST_F(SceneFixture, LoadsFromBeforeAResetAreDropped) {
    Frame();
    Frame();
    int stale = 0;
    auto interrupted = SceneManager::LoadSceneAsync("TestRoom");
    interrupted->OnCompleted([&](const AsyncOperation&) { ++stale; });
    Frame();  // under way
    Runtime::Get().Reset();

    auto op = SceneManager::LoadSceneAsync("TestHall");
    for (int frame = 0; frame < 20 && !op->IsDone(); ++frame) Frame();
    ASSERT_TRUE(op->Succeeded()) << op->Error();
    // Extra frames give the dropped load time to show itself if it were still queued.
    for (int frame = 0; frame < 20; ++frame) Frame();
    EXPECT_EQ(stale, 0);
    // The dropped operation is not marked as failed either, so code that polls it learns nothing
    // of the reset.
    EXPECT_FALSE(interrupted->IsDone());
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "TestHall");
    EXPECT_EQ(GameObject::Find("Room"), nullptr);
    EXPECT_FALSE(SceneManager::IsLoading());
}
