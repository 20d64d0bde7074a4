/*
 * Checks how long each kind of wait holds a routine. Fixed waits are measured by FramesUntilDone,
 * which counts frames at a given time scale. Waits on conditions and on other routines are checked
 * by stepping frames and reading a Runner's journal. Conditions are looked at once at the start
 * and then after each frame's Update.
 */
#include "RoutineFixture.h"

using namespace engine;

namespace {
class Timing : public Component {
public:
    // Stays -1 until the routine resumes, which FramesUntilDone uses both to end its loop and to
    // report a wait that did not finish.
    int64_t doneFrame = -1;
    engine::Routine Wait(engine::WaitInstruction wait) {
        co_await wait;
        doneFrame = Time::frameCount();
    }
};

// Frames until the routine resumes, when started before the first of them.
int64_t FramesUntilDone(const WaitInstruction& wait, float timeScale, int limit = 400) {
    // The scale is left as set here. The next call sets its own, and the fixture's TearDown puts
    // it back to 1.
    Time::SetTimeScale(timeScale);
    auto* t = GameObject::Create("T")->AddComponent<Timing>();
    int64_t start = Time::frameCount();
    StartRoutine(t, t->Wait(wait));
    for (int i = 0; i < limit && t->doneFrame < 0; ++i) Runtime::Get().Tick(1.0f / 60.0f);
    int64_t result = t->doneFrame < 0 ? -1 : t->doneFrame - start;
    // This also stops a routine that is still waiting, as in the paused case, so its frame does
    // not count as leaked.
    DestroyImmediate(t->gameObject());
    return result;
}
}  // namespace

TEST_F(RoutineFixture, TimeWaitsFollowScaledOrRealTime) {
    struct Case {
        const char* name;
        WaitInstruction wait;
        float timeScale;
        int64_t frames;  // -1: still waiting after 400 frames
    };
    // Each tick is 1/60 second. At half speed a scaled second gains 1/120 per frame and takes 120
    // frames, while the realtime one still takes 60. At scale 0 a scaled wait does not advance,
    // but realtime waits and frame counts do.
    const Case cases[] = {
        {"scaled, normal speed", WaitForSeconds(1.0f), 1.0f, 60},
        {"scaled, half speed", WaitForSeconds(1.0f), 0.5f, 120},
        {"scaled, paused", WaitForSeconds(1.0f), 0.0f, -1},
        {"realtime, half speed", WaitForSecondsRealtime(1.0f), 0.5f, 60},
        {"realtime, paused", WaitForSecondsRealtime(0.5f), 0.0f, 30},
        {"zero seconds still takes a frame", WaitForSeconds(0.0f), 1.0f, 1},
        {"next frame", NextFrame(), 0.0f, 1},
        {"three frames", WaitForFrames(3), 1.0f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FramesUntilDone(c.wait, c.timeScale), c.frames);
    }
}

TEST_F(RoutineFixture, ConditionsAreCheckedEachFrameAfterUpdate) {
    int frame = 0;
    auto* counter = GameObject::Create("C")->AddComponent<Runner>();
    // Raises the shared counter once per Update, so `frame` equals the number of frames run so far
    // and the conditions below have exact thresholds.
    struct Tick : Component {
        int* frame;
        explicit Tick(int* f) : frame(f) {}
        void Update() override { ++*frame; }
    };
    counter->gameObject()->AddComponent<Tick>(&frame);
    StartRoutine(counter, counter->WaitThen(WaitUntil([&] { return frame >= 3; }), "until"));
    StartRoutine(counter, counter->WaitThen(WaitWhile([&] { return frame < 5; }), "while"));
    StartRoutine(counter, counter->WaitThen(WaitUntil([] { return true; }), "already true"));
    // A condition that already holds lets the routine go on inside StartRoutine, with no frame
    // spent, unlike a wait of zero seconds.
    EXPECT_EQ(counter->journal, (std::vector<std::string>{"already true"}));
    Frame(2);
    EXPECT_EQ(counter->journal.size(), 1u);
    Frame();  // Update makes frame 3; the routine phase that follows sees it
    EXPECT_EQ(counter->journal.back(), "until");
    // These are frames 4 and 5. WaitWhile ends on the second, when frame < 5 turns false.
    Frame(2);
    EXPECT_EQ(counter->journal.back(), "while");
}

TEST_F(RoutineFixture, AwaitingAnotherRoutineEndsWhenItFinishesOrStops) {
    auto* r = GameObject::Create("R")->AddComponent<Runner>();
    RoutineHandle worker = StartRoutine(r, r->Steps(3));
    StartRoutine(r, r->WaitThen(WaitForRoutine(worker), "after worker"));
    // The worker writes "step0" at the start and "step2" on the second frame, so it is still
    // running here. It writes "done" on the third, and the waiting routine follows by the fourth.
    Frame(2);
    EXPECT_NE(r->journal.back(), "after worker");
    Frame(2);
    EXPECT_EQ(r->journal.back(), "after worker");
    EXPECT_EQ(r->journal[r->journal.size() - 2], "done");

    RoutineHandle endless = StartRoutine(r, r->Steps(1000));
    StartRoutine(r, r->WaitThen(WaitForRoutine(endless), "after stop"));
    Frame();
    StopRoutine(endless);
    // Stopping the awaited routine releases the waiter just as finishing does, so a wait on a
    // stopped routine does not hang.
    Frame();
    EXPECT_EQ(r->journal.back(), "after stop");
}

TEST_F(RoutineFixture, ThrowingConditionEndsOnlyItsRoutine) {
    auto* r = GameObject::Create("R")->AddComponent<Runner>();
    int calls = 0;
    RoutineHandle bad = StartRoutine(r, r->WaitThen(WaitUntil([&]() -> bool {
                                                        // The first check happens when the routine starts
                                                        // and returns false. The second comes during the
                                                        // frames below, so the throw happens inside a tick.
                                                        if (++calls == 2) throw std::runtime_error("bad check");
                                                        return false;
                                                    }),
                                                    "never"));
    RoutineHandle good = StartRoutine(r, r->Steps(3));
    Frame(2);
    EXPECT_FALSE(bad.IsRunning());
    // The other routine has written "step2" and is parked before "done", so the throw neither
    // stopped it nor cut the tick short.
    EXPECT_TRUE(good.IsRunning());
    EXPECT_TRUE(Log::Contains("bad check"));
}
