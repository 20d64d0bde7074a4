/*
 * Pins down when components wake, update and die. Most tests attach Probes, step frames and
 * compare the journal, either whole or by counting one entry. The later ones cover batched waking,
 * fixed steps and systems added in mid-phase. Destroy waits for the end of the frame while
 * DestroyImmediate acts at once, and several tests rest on that difference.
 */
#include "CoreFixture.h"

#include "engine/core/Time.h"

#include <algorithm>

using namespace engine;
using Journal = std::vector<std::string>;

// Start appears once, before the first Update. The third frame adds no Update because the object
// is already inactive, and OnDisable appears once although the object is both deactivated and
// destroyed.
TEST_F(CoreFixture, LifecycleRunsInOrderAcrossFrames) {
    auto* go = GameObject::Create("A");
    // The probe is attached after construction, so its Awake/OnEnable come from AddComponent.
    AddProbe(go, j, "a");
    Frame();
    Frame();
    go->SetActive(false);
    Destroy(go);
    Frame();
    EXPECT_EQ(j, (Journal{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate", "a:Update",
                          "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
}

TEST_F(CoreFixture, InactiveObjectWakesOnlyWhenActivated) {
    auto* parent = GameObject::Create("Parent");
    parent->SetActive(false);
    auto* child = GameObject::Create("Child", parent->transform());
    auto* probe = AddProbe(child, j, "c");
    // Two things now hold the probe back: an inactive parent and its own disabled flag. They are
    // lifted one at a time to show which call each one releases.
    probe->SetEnabled(false);
    Frame();
    EXPECT_TRUE(j.empty());
    parent->SetActive(true);  // Awake runs for a disabled component, OnEnable does not
    EXPECT_EQ(j, (Journal{"c:Awake"}));
    probe->SetEnabled(true);
    // Enabling gives OnEnable; Start waits for the frame, just ahead of the first Update.
    Frame();
    EXPECT_EQ(j, (Journal{"c:Awake", "c:OnEnable", "c:Start", "c:Update", "c:LateUpdate"}));
    EXPECT_TRUE(child->ActiveInHierarchy());
}

TEST_F(CoreFixture, DestroyTakesEffectAtEndOfFrame) {
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    auto* pa = AddProbe(a, j, "a");
    AddProbe(b, j, "b");
    Ref<GameObject> refB(b);
    // a destroys b during Update; b still updates this frame and is gone after it.
    pa->onUpdate = [&](Probe*) {
        // The callback runs again in the second frame, when b is gone, so the Ref is tested before
        // use.
        if (refB) Destroy(refB.Get());
    };
    Frame();
    EXPECT_FALSE(refB);
    EXPECT_EQ(std::count(j.begin(), j.end(), "b:Update"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "b:OnDestroy"), 1);
    Frame();
    EXPECT_EQ(std::count(j.begin(), j.end(), "b:Update"), 1);
}

TEST_F(CoreFixture, DestroyImmediateDuringUpdateSkipsTheVictim) {
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    auto* pa = AddProbe(a, j, "a");
    AddProbe(b, j, "b");
    Frame();  // both started
    // Drops the entries of the first frame, so a count of 0 below speaks for the second frame
    // alone.
    j.clear();
    Ref<GameObject> refB(b);
    pa->onUpdate = [&](Probe*) {
        if (refB) DestroyImmediate(refB.Get());
    };
    Frame();
    EXPECT_FALSE(refB);
    EXPECT_EQ(std::count(j.begin(), j.end(), "b:Update"), 0);
}

TEST_F(CoreFixture, DestroyingParentTearsDownChildrenOnce) {
    auto* root = GameObject::Create("Root");
    auto* child = GameObject::Create("Child", root->transform());
    AddProbe(root, j, "r");
    auto* pc = AddProbe(child, j, "c");
    Ref<GameObject> refChild(child);
    // a child destroying its own parent from OnDestroy must not double-free
    pc->onDestroy = [root](Probe*) { Destroy(root); };
    // Both objects are queued, and the child's OnDestroy then asks for the root once more. Each
    // probe must still see a single OnDestroy, and the scene must end up empty.
    Destroy(root);
    Destroy(child);
    Frame();
    EXPECT_FALSE(refChild);
    EXPECT_EQ(std::count(j.begin(), j.end(), "c:OnDestroy"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "r:OnDestroy"), 1);
    EXPECT_EQ(Runtime::Get().ActiveScene()->ObjectCount(), 0u);
}

TEST_F(CoreFixture, DelayedDestroyWaitsForScaledTime) {
    auto* go = GameObject::Create("Timed");
    Ref<GameObject> ref(go);
    Destroy(go, 0.5f);
    // Twenty frames are 0.33 s, short of the 0.5 s delay, so the object is not even marked as
    // pending. Twelve more make 0.53 s, two frames past the due time, which leaves room for
    // rounding.
    Frame(20);
    EXPECT_TRUE(ref);
    EXPECT_FALSE(ref->IsDestroyPending());
    Frame(12);
    EXPECT_FALSE(ref);
}

TEST_F(CoreFixture, DisablingFromOnEnableStopsTheRestOfTheSubtree) {
    auto* parent = GameObject::Create("P");
    parent->SetActive(false);
    auto* pp = AddProbe(parent, j, "p");
    auto* child = GameObject::Create("C", parent->transform());
    AddProbe(child, j, "c");
    // Set while the parent is inactive, so it is in place for the first OnEnable. The parent goes
    // inactive again before the child's turn, and the child must not be enabled.
    pp->onEnable = [parent](Probe*) { parent->SetActive(false); };
    parent->SetActive(true);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_EQ(std::count(j.begin(), j.end(), "c:OnEnable"), 0);
}

TEST_F(CoreFixture, LifecycleBatchDefersWakeUntilTheTreeIsBuilt) {
    auto& rt = Runtime::Get();
    rt.BeginLifecycleBatch();
    auto* a = GameObject::Create("A");
    AddProbe(a, j, "a");
    auto* b = GameObject::Create("B", a->transform());
    AddProbe(b, j, "b");
    EXPECT_TRUE(j.empty());
    // Waking goes object by object, parent first: a gets both Awake and OnEnable before b gets its
    // Awake.
    rt.EndLifecycleBatch();
    EXPECT_EQ(j, (Journal{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));
}

TEST_F(CoreFixture, FixedStepsMatchTheFrameAtSixtyHertz) {
    int fixed = 0;
    struct Counter : Component {
        int* n;
        void FixedUpdate() override { ++*n; }
    };
    // The pointer has no default, so it must be set before the first frame calls FixedUpdate.
    GameObject::Create("F")->AddComponent<Counter>()->n = &fixed;
    Frame(120);
    EXPECT_EQ(fixed, 120);
    Time::SetTimeScale(0.5f);
    // At half speed 120 frames cover one second of scaled time, which gives 60 more fixed steps:
    // 120 + 60 = 180.
    Frame(120);
    EXPECT_EQ(fixed, 180);
    // Time scale is global state, so it is put back for whatever ticks next.
    Time::SetTimeScale(1.0f);
}

TEST_F(CoreFixture, SystemsAddedWhileSystemsRunJoinAfterThePhase) {
    auto& rt = Runtime::Get();
    // Static because the system callbacks use these counters and may stay registered after the
    // test body returns.
    static int outerRuns = 0, innerRuns = 0;
    static bool added = false;
    outerRuns = innerRuns = 0;
    if (!added) {
        added = true;
        rt.AddSystem(FramePhase::Update, 1000, "test outer", [&rt] {
            ++outerRuns;
            // The inner system is added while the Update phase is running. It must sit out that
            // phase whatever its order number, and first run in the next frame.
            if (outerRuns == 1) rt.AddSystem(FramePhase::Update, 999, "test inner", [] { ++innerRuns; });
        });
    }
    Frame();
    EXPECT_EQ(outerRuns, 1);
    EXPECT_EQ(innerRuns, 0);
    Frame();
    EXPECT_EQ(outerRuns, 2);
    EXPECT_EQ(innerRuns, 1);
}
