/*
 * Exercises delayed calls made through InvokeHelper, Extensions and Timer, checking when each
 * callback runs and when it is dropped instead. Time moves only when a test calls the fixture's
 * Frame, by 1/60 s per tick, so due times can be checked to the exact frame. Callbacks append to a
 * local journal or counter, and its content and order are the result. They refer to locals of the
 * test body, so none may run after the test returns; TearDown stops whatever is left.
 */
#include "UtilsFixture.h"

#include "engine/core/Scene.h"
#include "game/utils/Extensions.h"
#include "game/utils/InvokeHelper.h"
#include "game/utils/Timer.h"

#include <string>
#include <vector>

using namespace engine;
using game::InvokeHelper;

namespace {
// Stands in for a component that owns a delayed call. The journal must be set before Add, which
// dereferences it unchecked.
struct Note : Component {
    std::vector<std::string>* journal = nullptr;
    void Add(const std::string& s) { journal->push_back(s); }
};
}  // namespace

TEST_F(UtilsFixture, DelayedCallsOutliveTheLevelButNotTheirOwners) {
    Runtime& rt = Runtime::Get();
    Scene* level = rt.CreateScene("Level1");
    rt.SetActiveScene(level);
    std::vector<std::string> journal;
    auto* levelNote = GameObject::Create("LevelNote")->AddComponent<Note>();
    levelNote->journal = &journal;
    GameObject* keeper = GameObject::Create("Keeper");
    DontDestroyOnLoad(keeper);
    auto* keptNote = keeper->AddComponent<Note>();
    keptNote->journal = &journal;

    InvokeHelper::Invoke([&] { journal.push_back("global"); }, 2.0f);
    InvokeHelper::Invoke(keptNote, [keptNote] { keptNote->Add("kept owner"); }, 2.0f);
    InvokeHelper::Invoke(levelNote, [levelNote] { levelNote->Add("level owner"); }, 2.0f);
    int value = 1;
    InvokeHelper::Invoke(
        keptNote, [keptNote](int v) { keptNote->Add("arg " + std::to_string(v)); }, value, 1.0f);
    value = 2;  // the call keeps the value it was given

    Frame(30);
    // The level is replaced half a second in, while all four calls still wait. levelNote goes with
    // its scene, so its call must be dropped: the lambda would otherwise use a destroyed
    // component.
    rt.SetActiveScene(rt.CreateScene("Level2"));
    rt.UnloadScene(level);
    // 30 + 29 = 59 frames, one short of the second.
    Frame(29);
    EXPECT_TRUE(journal.empty());
    Frame(1);  // 1 s
    EXPECT_EQ(journal, (std::vector<std::string>{"arg 1"}));
    Frame(59);
    EXPECT_EQ(journal.size(), 1u);
    Frame(1);  // 2 s
    // Both remaining calls fall due on the same frame and run in the order they were made.
    EXPECT_EQ(journal, (std::vector<std::string>{"arg 1", "global", "kept owner"}));
}

TEST_F(UtilsFixture, InvokeWithAWaitInstructionAndACoroutine) {
    bool open = false;
    std::vector<std::string> journal;
    InvokeHelper::Invoke([&] { journal.push_back("opened"); }, WaitUntil([&] { return open; }));
    InvokeHelper::Invoke(nullptr, [&](std::string s) { journal.push_back(s); }, std::string("realtime"),
                         WaitForSecondsRealtime(0.5f));
    // At scale zero only real time advances, so the 30 frames still complete the 0.5 s wait.
    Time::SetTimeScale(0.0f);
    Frame(30);
    EXPECT_EQ(journal, (std::vector<std::string>{"realtime"}));
    open = true;
    Frame();
    EXPECT_EQ(journal.back(), "opened");
    EXPECT_TRUE(InvokeHelper::HasInstance());
    EXPECT_EQ(InvokeHelper::Instance()->gameObject()->scene(), Runtime::Get().DontDestroyOnLoadScene());
}

TEST_F(UtilsFixture, ComponentBoundCallsEndWithTheirComponent) {
    std::vector<std::string> journal;
    auto* alive = GameObject::Create("Alive")->AddComponent<Note>();
    auto* disabled = GameObject::Create("Disabled")->AddComponent<Note>();
    auto* inactive = GameObject::Create("Inactive")->AddComponent<Note>();
    inactive->gameObject()->SetActive(false);

    EXPECT_TRUE(game::Extensions::After(alive, 0.5f, [&] { journal.push_back("after"); }));
    EXPECT_TRUE(game::Extensions::NextUpdateAction(alive, [&] { journal.push_back("next"); }));
    EXPECT_TRUE(game::Extensions::After(disabled, 0.1f, [&] { journal.push_back("disabled"); }));
    EXPECT_FALSE(game::Extensions::After(inactive, 0.1f, [&] { journal.push_back("inactive"); }));
    EXPECT_FALSE(game::Extensions::After(nullptr, 0.1f, [&] { journal.push_back("none"); }));
    EXPECT_TRUE(game::Extensions::After(alive, 0.1f, nullptr));  // no action: nothing to call
    // The call was accepted while the component was enabled; disabling it drops the call even
    // though its object stays active.
    disabled->SetEnabled(false);
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"next"}));
    Frame(30);
    EXPECT_EQ(journal, (std::vector<std::string>{"next", "after"}));
    EXPECT_FALSE(Log::Contains("not active"));  // refused quietly
}

TEST_F(UtilsFixture, TimerRaisesOnWaited) {
    auto* timer = GameObject::Create("Timer")->AddComponent<game::Timer>();
    timer->seconds = 0.25f;
    int waited = 0;
    timer->OnWaited.AddListener([&] { ++waited; });
    timer->WaitForSeconds();
    // 14 frames are 0.233 s; the fifteenth reaches 0.25 s.
    Frame(14);
    EXPECT_EQ(waited, 0);
    Frame();
    EXPECT_EQ(waited, 1);
}
