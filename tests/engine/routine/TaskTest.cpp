/*
 * Checks tasks, coroutines that can return a value and be awaited from routines or other tasks.
 * Results and exceptions travel up the chain of awaits to the routine at the top, and stopping
 * that routine frees the tasks below it. A task can also be started by itself, globally or with an
 * owner, and without being awaited or started it does not run.
 */
#include "RoutineFixture.h"

#include "engine/routine/Task.h"

#include <memory>
#include <stdexcept>

using namespace engine;

namespace {
Task<int> AddLater(int a, int b) {
    co_await NextFrame();
    co_return a + b;
}
Task<int> Immediate(int v) { co_return v; }
Task<std::string> Describe(int a, int b) {
    // Each AddLater call waits one frame, so Describe(2, 3) gets 5 on the first frame and 10 on
    // the second, then returns "5/10".
    int sum = co_await AddLater(a, b);
    int twice = co_await AddLater(sum, sum);
    co_return std::to_string(sum) + "/" + std::to_string(twice);
}
Task<int> FailAfterFrames(int frames) {
    co_await WaitForFrames(frames);
    throw std::runtime_error("no more gems");
}
// The token is taken by value, so it lives in the task's own frame across the wait, and a
// move-only argument works. `out` is only borrowed and must outlive the task.
Task<void> Record(std::vector<std::string>* out, std::unique_ptr<int> token) {
    co_await WaitForSeconds(0.5f);
    out->push_back("recorded " + std::to_string(*token));
}

class Awaiter : public Runner {
public:
    engine::Routine AwaitNested() {
        std::string s = co_await Describe(2, 3);
        journal.push_back(s);
        // Immediate contains no wait, so awaiting it costs no frame: "7" lands in the journal on
        // the same frame as "5/10".
        journal.push_back(std::to_string(co_await Immediate(7)));
    }
    engine::Routine CatchNested() {
        try {
            co_await FailAfterFrames(1);
        } catch (const std::exception& e) {
            journal.push_back(std::string("caught ") + e.what());
        }
    }
    engine::Routine LeaveUncaught() {
        int v = co_await FailAfterFrames(1);
        // Not reached: the co_await above rethrows the task's exception, which then ends the
        // routine. The test's journal check would show a "got" entry.
        journal.push_back("got " + std::to_string(v));
    }
    engine::Routine AwaitLongTask() { co_await FailAfterFrames(1000); }
};
}  // namespace

TEST_F(RoutineFixture, TaskResultsNestAndTakeOneFrameEachWait) {
    auto* a = GameObject::Create("A")->AddComponent<Awaiter>();
    StartRoutine(a, a->AwaitNested());
    Frame();
    EXPECT_TRUE(a->journal.empty());
    Frame();
    EXPECT_EQ(a->journal, (std::vector<std::string>{"5/10", "7"}));
}

TEST_F(RoutineFixture, TaskExceptionsReachTheAwaiter) {
    auto* a = GameObject::Create("Mine")->AddComponent<Awaiter>();
    StartRoutine(a, a->CatchNested());
    RoutineHandle h = StartRoutine(a, a->LeaveUncaught());
    Frame(2);
    EXPECT_EQ(a->journal, (std::vector<std::string>{"caught no more gems"}));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(Log::Contains("no more gems"));
}

TEST_F(RoutineFixture, StoppingARoutineFreesTheTasksItAwaits) {
    auto* a = GameObject::Create("A")->AddComponent<Awaiter>();
    int64_t frames = LiveRoutineFrames();
    StartRoutine(a, a->AwaitLongTask());
    EXPECT_EQ(LiveRoutineFrames(), frames + 2);  // the routine and the task it waits in
    // Disabling the owner removes both frames at once, although the task still had 1000 frames to
    // wait.
    a->SetEnabled(false);
    EXPECT_EQ(LiveRoutineFrames(), frames);
}

TEST_F(RoutineFixture, FireAndForgetTasks) {
    std::vector<std::string> out;
    auto* owner = GameObject::Create("Owner")->AddComponent<Runner>();
    StartGlobalTask(Record(&out, std::make_unique<int>(1)));
    StartTask(owner, Record(&out, std::make_unique<int>(2)));
    RoutineHandle dropped = StartTask(owner, Record(&out, std::make_unique<int>(3)));
    StopRoutine(dropped);
    // The owned task 2 ends with its owner on the first frame, and task 3 was already stopped
    // through its handle. Only the global task 1 reaches the end of its half second.
    Destroy(owner->gameObject());
    // Half a second is 30 frames at 60 per second, so 40 leave a margin for a stopped task to show
    // itself by mistake.
    Frame(40);
    EXPECT_EQ(out, (std::vector<std::string>{"recorded 1"}));
}

TEST_F(RoutineFixture, UnawaitedTaskNeverRuns) {
    std::vector<std::string> out;
    int64_t frames = LiveRoutineFrames();
    {
        Task<void> t = Record(&out, std::make_unique<int>(4));
        // Holding the task is not enough to run it: 60 frames cover twice its wait and `out` stays
        // empty. Its frame is freed at the end of the scope.
        EXPECT_FALSE(t.IsReady());
        Frame(60);
    }
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(LiveRoutineFrames(), frames);
}
