/*
 * Checks when a routine starts, resumes and ends, and that its coroutine frame is freed in each
 * case. The tests start routines on Runner components, step the runtime and compare the journal,
 * the handle and the count of live frames. Endings covered include finishing, the owner being
 * disabled or destroyed, being stopped, throwing, and a runtime reset. The local Runner subclasses
 * put the act that ends a routine inside a routine, where teardown has to wait until the running
 * code lets go.
 */
#include "RoutineFixture.h"

#include "engine/core/Object.h"

#include <functional>

using namespace engine;

TEST_F(RoutineFixture, RunsToFirstWaitAtOnceThenOneStepPerFrame) {
    auto* r = GameObject::Create("R")->AddComponent<Runner>();
    RoutineHandle h = StartRoutine(r, r->Steps(2));
    // StartRoutine runs the body up to its first wait before returning, so "step0" is there
    // without a frame. With a count of 2, frame 1 adds "step1", and frame 2 leaves the loop and
    // adds "done".
    EXPECT_EQ(r->journal, (std::vector<std::string>{"step0"}));
    EXPECT_TRUE(h.IsRunning());
    Frame();
    EXPECT_EQ(r->journal, (std::vector<std::string>{"step0", "step1"}));
    Frame();
    EXPECT_EQ(r->journal.back(), "done");
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(RunningRoutineCount(), 0u);
}

// However the owner stops being active and enabled, its parked routine never resumes and its
// frame is gone at once, also after the owner comes back.
TEST_F(RoutineFixture, OwnerGoingAwayStopsParkedRoutine) {
    struct Case {
        const char* name;
        std::function<void(Runner*)> leave;
        std::function<void(Runner*)> comeBack;
        bool atOnce;  // disabling stops at once; destruction waits for the end of the frame
    };
    const Case cases[] = {
        {"component disabled", [](Runner* r) { r->SetEnabled(false); }, [](Runner* r) { r->SetEnabled(true); }, true},
        {"object deactivated", [](Runner* r) { r->gameObject()->SetActive(false); },
         [](Runner* r) { r->gameObject()->SetActive(true); }, true},
        {"parent deactivated", [](Runner* r) { r->transform()->Parent()->gameObject()->SetActive(false); },
         [](Runner* r) { r->transform()->Parent()->gameObject()->SetActive(true); }, true},
        {"component destroyed", [](Runner* r) { Destroy(r); }, nullptr, false},
        {"object destroyed", [](Runner* r) { Destroy(r->gameObject()); }, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* parent = GameObject::Create("Parent");
        auto* r = GameObject::Create("R", parent->transform())->AddComponent<Runner>();
        // The Ref tests false once the component is destroyed, while the raw pointer would dangle.
        // The code after the leave step goes through it for that reason.
        Ref<Runner> ref(r);
        int64_t frames = LiveRoutineFrames();
        RoutineHandle h = StartRoutine(r, r->WaitThen(WaitForSeconds(0.1f), "resumed"));
        EXPECT_EQ(LiveRoutineFrames(), frames + 1);
        Frame();
        c.leave(r);
        // Destroy is deferred, so in those two cases the routine still counts as running here and
        // is gone after the next frame.
        EXPECT_EQ(h.IsRunning(), !c.atOnce);
        Frame();
        EXPECT_FALSE(h.IsRunning());
        EXPECT_EQ(LiveRoutineFrames(), frames);
        if (c.comeBack && ref) c.comeBack(r);
        // Twenty frames are about 0.33 seconds, well past the 0.1 second wait, so a routine that
        // had survived would have written "resumed" by now.
        Frame(20);
        if (ref) {
            EXPECT_TRUE(ref->journal.empty());
        }
        // Each case builds its own parent and child. Removing the parent takes the child with it,
        // so nothing carries over to the next case.
        DestroyImmediate(parent);
    }
}

class SelfDisabler : public Runner {
public:
    int afterSecondWait = 0;
    engine::Routine DisableSelf() {
        co_await NextFrame();
        // Disabling the owner stops this routine while it is executing. Its frame cannot be freed
        // under running code, so the body goes on to the next co_await and is torn down there.
        SetEnabled(false);
        journal.push_back("same resume goes on");  // the frame outlives this resume
        co_await NextFrame();
        ++afterSecondWait;
    }
    engine::Routine DestroySelf() {
        co_await NextFrame();
        DestroyImmediate(gameObject());  // `this` is gone; touch nothing of it from here on
        co_await NextFrame();
        // If the routine were ever resumed after its owner was destroyed, this would end the whole
        // test process instead of passing unnoticed.
        std::abort();
    }
};

TEST_F(RoutineFixture, RoutineMayDisableOrDestroyItsOwnComponent) {
    auto* s = GameObject::Create("S")->AddComponent<SelfDisabler>();
    int64_t frames = LiveRoutineFrames();
    RoutineHandle h = StartRoutine(s, s->DisableSelf());
    Frame();
    EXPECT_EQ(s->journal, (std::vector<std::string>{"same resume goes on"}));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(LiveRoutineFrames(), frames);
    // Enabling the component again must not revive the stopped routine, so the counter stays 0
    // over three more frames.
    s->SetEnabled(true);
    Frame(3);
    EXPECT_EQ(s->afterSecondWait, 0);

    RoutineHandle d = StartRoutine(s, s->DestroySelf());
    // The routine destroys the object on the first of these frames, so `s` dangles from here on
    // and only the handle and the frame count are checked.
    Frame(3);
    EXPECT_FALSE(d.IsRunning());
    EXPECT_EQ(LiveRoutineFrames(), frames);
}

TEST_F(RoutineFixture, StartOnInactiveOwnerIsRefused) {
    auto* go = GameObject::Create("Off");
    auto* r = go->AddComponent<Runner>();
    go->SetActive(false);
    // r->Steps(1) creates the coroutine but runs none of it. The refused start gives an empty
    // handle, and the empty journal shows the body was not entered.
    RoutineHandle h = StartRoutine(r, r->Steps(1));
    EXPECT_FALSE(h);
    EXPECT_TRUE(r->journal.empty());
    EXPECT_TRUE(Log::Contains("not active"));
}

class Stopper : public Runner {
public:
    RoutineHandle victim;
    engine::Routine StopOther() {
        co_await NextFrame();
        int64_t before = LiveRoutineFrames();
        // The count is compared right after the stop, inside the same resume, so a teardown put
        // off to the end of the frame would be recorded as "kept".
        StopRoutine(victim);
        // A parked routine that is not running is torn down on the spot.
        journal.push_back(LiveRoutineFrames() == before - 1 ? "freed" : "kept");
    }
    // The routine needs its own handle, which exists only once StartRoutine has returned. It takes
    // a pointer and reads it after the first wait, when the caller has filled it in. The
    // pointed-to handle must stay alive until then.
    engine::Routine StopSelf(RoutineHandle* self) {
        co_await NextFrame();
        StopRoutine(*self);
        journal.push_back("after stop");
        co_await NextFrame();
        journal.push_back("never");
    }
};

TEST_F(RoutineFixture, StoppingFromAnotherRoutineAndFromItself) {
    auto* s = GameObject::Create("S")->AddComponent<Stopper>();
    auto* other = GameObject::Create("O")->AddComponent<Runner>();
    // The victim is started before its stopper. On the first frame it therefore writes "step1"
    // before being stopped, which gives the two entries expected below.
    s->victim = StartRoutine(other, other->Steps(100));
    StartRoutine(s, s->StopOther());
    RoutineHandle self;
    self = StartRoutine(s, s->StopSelf(&self));
    Frame(3);
    EXPECT_EQ(s->journal, (std::vector<std::string>{"freed", "after stop"}));
    EXPECT_EQ(other->journal.size(), 2u);  // step0 at start, step1 on the first frame
    EXPECT_EQ(RunningRoutineCount(), 0u);
}

TEST_F(RoutineFixture, StopAllRoutinesOfOneOwnerLeavesOthers) {
    auto* a = GameObject::Create("A")->AddComponent<Runner>();
    auto* b = GameObject::Create("B")->AddComponent<Runner>();
    StartRoutine(a, a->Steps(5));
    StartRoutine(a, a->Steps(5));
    RoutineHandle hb = StartRoutine(b, b->Steps(5));
    // Both of a's routines end with one call. The one left in the count is b's.
    StopAllRoutines(a);
    EXPECT_EQ(RunningRoutineCount(), 1u);
    EXPECT_TRUE(hb.IsRunning());
}

class Thrower : public Runner {
public:
    engine::Routine Fail() {
        co_await NextFrame();
        throw std::runtime_error("the rope snapped");
    }
};

TEST_F(RoutineFixture, ExceptionIsLoggedAndEndsTheRoutine) {
    auto* t = GameObject::Create("Well")->AddComponent<Thrower>();
    RoutineHandle h = StartRoutine(t, t->Fail());
    // The exception is caught by the routine system and does not escape from the tick. The log
    // must hold both the message and the name of the owning object.
    Frame();
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(Log::Contains("the rope snapped"));
    EXPECT_TRUE(Log::Contains("Well"));
}

TEST_F(RoutineFixture, UnstartedRoutineFreesItsFrame) {
    auto* r = GameObject::Create("R")->AddComponent<Runner>();
    int64_t frames = LiveRoutineFrames();
    {
        // The Routine object owns the coroutine frame, so one that is never started frees it when
        // it leaves scope.
        Routine never = r->Steps(3);
        EXPECT_EQ(LiveRoutineFrames(), frames + 1);
    }
    EXPECT_EQ(LiveRoutineFrames(), frames);
    EXPECT_TRUE(r->journal.empty());
}

namespace {
// The routine keeps a bare pointer to the caller's counter, so it has to be stopped before that
// counter goes out of scope. The reset in the test below does that.
engine::Routine Forever(int* ticks) {
    for (;;) {
        co_await NextFrame();
        ++*ticks;
    }
}
}  // namespace

TEST_F(RoutineFixture, ResetEndsGlobalRoutines) {
    int ticks = 0;
    RoutineHandle h = StartGlobalRoutine(Forever(&ticks));
    Frame(2);
    Runtime::Get().Reset();
    EXPECT_FALSE(h.IsRunning());
    Frame(2);
    // Two frames ran before the reset, and the two after it add nothing.
    EXPECT_EQ(ticks, 2);
}
