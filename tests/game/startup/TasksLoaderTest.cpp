#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/startup/ResourcesManager.h"
#include "game/startup/TasksLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace game;

namespace {
// A task the test finishes by hand; records when it was started.
class ManualTask : public BaseTask {
public:
    ManualTask(bool isAsync, std::vector<std::string>& journal, std::string name)
        : BaseTask(isAsync), _journal(journal), _name(std::move(name)) {}
    ITask* Do() override {
        _journal.push_back("do " + _name);
        return this;
    }
    void SetProgress(float p) { _progress = p; }

private:
    std::vector<std::string>& _journal;
    std::string _name;
};

struct TasksLoaderTest : ::testing::Test {
    void SetUp() override {
        engine::Runtime::Get().Reset();
        engine::Log::SetEcho(false);
    }
    void TearDown() override {
        engine::Runtime::Get().Reset();
        engine::Log::SetEcho(true);
    }
    static void Frame() { engine::Runtime::Get().Tick(1.0f / 60.0f); }
};
}  // namespace

// Synchronous tasks run one after another, asynchronous ones start as the walk reaches them;
// progress is the mean; the loader goes away once everything is done.
TEST_F(TasksLoaderTest, RunsSynchronousTasksInTurnAndAsynchronousOnesTogether) {
    std::vector<std::string> journal;
    ManualTask a(false, journal, "a"), b(true, journal, "b"), c(true, journal, "c"), d(false, journal, "d");
    auto* go = engine::GameObject::Create("Loader");
    engine::Ref<engine::GameObject> ref(go);
    auto* loader = go->AddComponent<TasksLoader>();
    std::vector<float> progress;
    int allDone = 0, anyDone = 0;
    loader->DoTasks({&a, &b, &c, &d})
        ->OnAllDone([&] { ++allDone; })
        ->OnAnyDone([&](ITask*) { ++anyDone; })
        ->OnProgress([&](float p) { progress.push_back(p); });
    EXPECT_TRUE(journal.empty());  // the walk waits one frame
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"do a"}));
    a.Complete();
    Frame();  // the next walk waits a frame, then starts b and c together and stops at d
    EXPECT_EQ(journal, (std::vector<std::string>{"do a", "do b", "do c", "do d"}));
    b.SetProgress(0.5f);
    Frame();
    EXPECT_FLOAT_EQ(progress.back(), (1.0f + 0.5f + 0.0f + 0.0f) / 4.0f);
    b.Complete();
    c.Complete();
    d.Complete();
    Frame();
    EXPECT_EQ(allDone, 1);
    EXPECT_EQ(anyDone, 2);  // only synchronous tasks report through the loader's listener
    EXPECT_FALSE(ref);
}

TEST_F(TasksLoaderTest, BundleCheckCompletesWhenNothingNeedsDownloading) {
    LoadBundlesTask task(false);
    bool done = false;
    task.OnDone([&](ITask*) { done = true; });
    task.Do();
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(task.GetProgress(), 1.0f);
    EXPECT_TRUE(engine::Log::Contains("All bundles is already loaded"));
}

TEST(ResourcesManagerTest, FindsTheAudioSourceTemplate) {
    EXPECT_NE(ResourcesManager::LoadAudioSourcePrefab(), nullptr);
}
