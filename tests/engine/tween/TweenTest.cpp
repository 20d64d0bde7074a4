/*
 * Checks single tweens against the transforms, colours and plain values they drive. A test makes a
 * tween through Tweens, chains its settings, steps time with Frame and reads the target, often
 * with a linear ease so that the expected number is plain proportion. Tween variables are handles
 * to tweens that the engine ticks; IsActive tells whether the one behind a handle is still alive.
 * Many lambdas capture test locals by reference, so these must live for as long as frames are run.
 */
#include "TweenFixture.h"

#include "engine/core/RectTransform.h"

#include <string>
#include <vector>

using namespace engine;

TEST_F(TweenFixture, MoveRunsItsCourseWithCallbacksInOrder) {
    Transform* t = NewTransform();
    std::vector<std::string> calls;
    int updates = 0;
    Tween tw = Tweens::LocalMove(t, {10, 0, 0}, 1.0f)
                   .OnStart([&] { calls.push_back("start"); })
                   .OnUpdate([&] { ++updates; })
                   .OnComplete([&] { calls.push_back("complete"); })
                   .OnKill([&] { calls.push_back("kill"); });
    Frame(30);
    EXPECT_NEAR(t->LocalPosition().x, 7.5f, 1e-3f);  // OutQuad by default: 1 - 0.5^2
    EXPECT_TRUE(tw.IsPlaying());
    Frame(30);
    EXPECT_EQ(t->LocalPosition().x, 10.0f);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "complete", "kill"}));
    // OnUpdate runs in the final frame too, so the count is 60 and not 59.
    EXPECT_EQ(updates, 60);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenFixture, KillAndComplete) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*end)(Tween&);
        float x;
        bool completed;
    };
    const Case cases[] = {
        {"kill stays put", [](Tween& tw) { tw.Kill(); }, 5.0f, false},
        {"kill completing jumps to the end", [](Tween& tw) { tw.Kill(true); }, 10.0f, true},
        {"complete jumps to the end", [](Tween& tw) { tw.Complete(); }, 10.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* t = NewTransform();
        bool completed = false, killed = false;
        Tween tw = Tweens::LocalMoveX(t, 10.0f, 1.0f)
                       .SetEase(Ease::Linear)
                       .OnComplete([&] { completed = true; })
                       .OnKill([&] { killed = true; });
        Frame(30);
        c.end(tw);
        EXPECT_FALSE(tw.IsActive());
        EXPECT_NEAR(t->LocalPosition().x, c.x, 1e-3f);
        EXPECT_EQ(completed, c.completed);
        EXPECT_TRUE(killed);
        // A tween still running would reach 10 within these frames, and the row that stays at 5
        // would show it.
        Frame(30);
        EXPECT_NEAR(t->LocalPosition().x, c.x, 1e-3f);
        tw.Kill();  // a stale handle is harmless
    }
}

TEST_F(TweenFixture, LoopsRestartYoyoIncremental) {
    struct Case {
        LoopType type;
        float quarter, half, threeQuarters, end;  // x at 0.5 s, 1 s, 1.5 s of two 1 s loops, and at the end
    };
    const Case cases[] = {
        {LoopType::Restart, 5, 10, 5, 10},
        {LoopType::Yoyo, 5, 10, 5, 0},
        {LoopType::Incremental, 5, 10, 15, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Transform* t = NewTransform();
        Tween tw = Tweens::LocalMoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2, c.type);
        Frame(30);
        EXPECT_NEAR(t->LocalPosition().x, c.quarter, 1e-3f);
        // Stops at frame 59, one short of the loop boundary, where Restart jumps back to 0. x is
        // then 10 * 59 / 60 = 9.83, hence the wide tolerance.
        Frame(29);
        EXPECT_NEAR(t->LocalPosition().x, c.half, 0.2f);
        Frame(31);
        // Frame 90 is half way through the second loop, which Incremental starts from 10 and so
        // passes 15.
        EXPECT_NEAR(t->LocalPosition().x, c.threeQuarters, 1e-3f);
        Frame(30);
        EXPECT_NEAR(t->LocalPosition().x, c.end, 1e-3f);
        EXPECT_FALSE(tw.IsActive());
    }
}

TEST_F(TweenFixture, EndlessLoopRunsUntilCompletedAtTheEndOfItsLoop) {
    Transform* t = NewTransform();
    int completes = 0;
    Tween tw = Tweens::ScaleX(t, 2.0f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completes; });
    // 600 frames are 10 s, or 20 loops of 0.5 s, numbered 0 to 19.
    Frame(600);
    EXPECT_TRUE(tw.IsActive());
    EXPECT_EQ(completes, 0);
    Frame(20);  // inside loop 20 (an even one: going out)
    tw.Complete();
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(completes, 1);
    EXPECT_NEAR(t->LocalScale().x, 2.0f, 1e-4f);
    EXPECT_EQ(t->LocalScale().y, 1.0f);
}

TEST_F(TweenFixture, DelayReadsTheStartValueWhenItEnds) {
    Transform* t = NewTransform();
    Tweens::LocalMoveY(t, 10.0f, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    Frame(15);
    EXPECT_EQ(t->LocalPosition().y, 0.0f);
    t->SetLocalPosition({3, 4, 5});  // moved during the delay: the tween starts from here
    Frame(15 + 15);
    // 15 frames finish the delay and 15 are half of the move: 4 + (10 - 4) / 2 = 7. A start value
    // read at creation would give 5.
    EXPECT_NEAR(t->LocalPosition().y, 7.0f, 1e-3f);
    EXPECT_EQ(t->LocalPosition().x, 3.0f);  // other axes untouched
    EXPECT_EQ(t->LocalPosition().z, 5.0f);
}

TEST_F(TweenFixture, UnscaledTweensIgnoreTheTimeScale) {
    Transform* scaled = NewTransform("Scaled");
    Transform* real = NewTransform("Real");
    Tweens::LocalMoveX(scaled, 1.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::LocalMoveX(real, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    Time::SetTimeScale(0.0f);
    Frame(30);
    EXPECT_EQ(scaled->LocalPosition().x, 0.0f);
    EXPECT_NEAR(real->LocalPosition().x, 0.5f, 1e-3f);
    Time::SetTimeScale(2.0f);
    // At double speed 15 frames make 15 * 2 / 60 = 0.5 s of scaled time, the paused frames having
    // added nothing.
    Frame(15);
    EXPECT_NEAR(scaled->LocalPosition().x, 0.5f, 1e-3f);
}

TEST_F(TweenFixture, DestroyedTargetEndsTheTweenQuietly) {
    Transform* t = NewTransform();
    bool called = false;
    Tween move = Tweens::Move(t, {5, 5, 5}, 1.0f).OnComplete([&] { called = true; }).OnKill([&] { called = true; });

    struct Tinted : Component {
        Color color{1, 1, 1, 1};
    };
    auto* tinted = GameObject::Create("Tinted")->AddComponent<Tinted>();
    int sets = 0;
    // tinted is passed as the target so that the tween ends with it; the lambdas use the raw
    // pointer and must not be called after that.
    Tween fade = Tweens::Fade(
        tinted, [tinted] { return tinted->color; },
        [tinted, &sets](Color c) {
            ++sets;
            tinted->color = c;
        },
        0.0f, 1.0f);
    Frame(10);
    int setsBefore = sets;
    DestroyImmediate(t->gameObject());
    Destroy(tinted->gameObject());  // gone at the end of the next frame
    Frame(2);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(called);
    EXPECT_EQ(sets, setsBefore + 1);  // the frame before the object went
}

TEST_F(TweenFixture, FadeChangesOnlyAlpha) {
    Color c{1, 0, 0, 1};
    Tweens::Fade(nullptr, [&] { return c; }, [&](Color v) { c = v; }, 0.0f, 1.0f).SetEase(Ease::Linear);
    Frame(30);
    c.g = 1.0f;  // someone else tints it meanwhile
    // The tween reads the colour afresh and replaces its alpha alone; writing back a colour kept
    // from the start would undo the new green. Alpha is 1 - 31 / 60 = 29 / 60 by now.
    Frame(1);
    EXPECT_EQ(c.g, 1.0f);
    EXPECT_NEAR(c.a, 29.0f / 60.0f, 1e-3f);
    Frame(29);
    EXPECT_EQ(c, Color(1, 1, 0, 0));
}

TEST_F(TweenFixture, RotateModes) {
    struct Case {
        const char* name;
        RotateMode mode;
        Vector3 euler;
        Vector3 start;
        float halfYaw;  // expected yaw (0..360) half way, linear
    };
    // Fast treats 270 as a turn of -90, half way at -45, which is 315. FastBeyond360 takes the
    // numbers as they are, so 720 is at 360, or 0, half way. The add modes reach 30 + 90 / 2 = 75.
    const Case cases[] = {
        {"shortest goes back through 315", RotateMode::Fast, {0, 270, 0}, {0, 0, 0}, 315.0f},
        {"beyond 360 goes the long way", RotateMode::FastBeyond360, {0, 270, 0}, {0, 0, 0}, 135.0f},
        {"beyond 360 makes two turns", RotateMode::FastBeyond360, {0, 720, 0}, {0, 0, 0}, 0.0f},
        {"local add from 30", RotateMode::LocalAxisAdd, {0, 90, 0}, {0, 30, 0}, 75.0f},
        {"world add from 30", RotateMode::WorldAxisAdd, {0, 90, 0}, {0, 30, 0}, 75.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* t = NewTransform();
        t->SetLocalEulerAngles(c.start);
        Tweens::LocalRotate(t, c.euler, 1.0f, c.mode).SetEase(Ease::Linear);
        Frame(30);
        float yaw = t->LocalEulerAngles().y;
        // DeltaAngle compares around the circle, so a yaw of 359.99 counts as close to 0.
        EXPECT_NEAR(Mathf::DeltaAngle(yaw, c.halfYaw), 0.0f, 0.05f) << yaw;
        Frame(30);
        // Adding the Euler angles gives the right end here because both turn about y alone.
        Quaternion expected = c.mode == RotateMode::LocalAxisAdd || c.mode == RotateMode::WorldAxisAdd
                                  ? EulerDegrees(c.start + c.euler)
                                  : EulerDegrees(c.euler);
        // q and -q are the same rotation, so a dot product of -1 is as good as 1.
        EXPECT_NEAR(std::fabs(glm::dot(t->LocalRotation(), expected)), 1.0f, 1e-5f);
    }
}

TEST_F(TweenFixture, RectLayoutAndValueTweens) {
    // The cast relies on CreateUI giving the object a RectTransform.
    auto* ui = static_cast<RectTransform*>(GameObject::CreateUI("Panel")->transform());
    Tweens::AnchorPosX(ui, 100.0f, 0.5f);
    Tweens::SizeDelta(ui, {300, 50}, 0.5f);
    float f = 0;
    Quaternion q{1, 0, 0, 0};
    Quaternion target = EulerDegrees({0, 90, 0});
    Tweens::To(nullptr, [&] { return f; }, [&](float v) { f = v; }, 4.0f, 0.5f);
    Tweens::To(nullptr, [&] { return q; }, [&](Quaternion v) { q = v; }, target, 0.5f);
    Frame(30);
    EXPECT_EQ(ui->AnchoredPosition(), Vector2(100, 0));
    EXPECT_EQ(ui->SizeDelta(), Vector2(300, 50));
    EXPECT_EQ(f, 4.0f);
    EXPECT_NEAR(std::fabs(glm::dot(q, target)), 1.0f, 1e-6f);
}

TEST_F(TweenFixture, KillByTargetLeavesOthers) {
    Transform* a = NewTransform("A");
    Transform* b = NewTransform("B");
    Tweens::Move(a, {1, 1, 1}, 1.0f);
    Tweens::Scale(a, 2.0f, 1.0f);
    Tween other = Tweens::Move(b, {1, 1, 1}, 1.0f);
    EXPECT_TRUE(Tweens::IsTweening(a));
    // Kill and Complete by target return how many tweens they ended.
    EXPECT_EQ(Tweens::Kill(a), 2);
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_TRUE(other.IsActive());
    EXPECT_EQ(Tweens::Complete(b), 1);
    EXPECT_EQ(b->Position(), Vector3(1, 1, 1));
}

TEST_F(TweenFixture, CallbacksMayKillAndMakeTweens) {
    Transform* t = NewTransform();
    Tween second;
    // first, second and doomed are captured before they hold a tween; that works because these
    // callbacks run from Frame, by which time the handles of first and doomed are assigned.
    Tween first = Tweens::LocalMoveX(t, 1.0f, 0.1f).OnComplete([&] {
        second = Tweens::LocalMoveY(t, 1.0f, 0.1f);
        first.Kill();  // already ending; harmless
    });
    Tween doomed = Tweens::ScaleX(t, 3.0f, 1.0f).OnUpdate([&] { doomed.Kill(); });
    Frame(6);
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(second.IsActive());
    EXPECT_FALSE(doomed.IsActive());
    // second was made during frame 6 and lasts 0.1 s, six more frames.
    Frame(6);
    EXPECT_EQ(t->LocalPosition(), Vector3(1, 1, 0));
}

namespace {
class Mover : public Component {
public:
    std::vector<std::string> journal;
    engine::Routine MoveThenNote() {
        Tween tw = Tweens::LocalMoveX(transform(), 2.0f, 0.25f);
        co_await tw.WaitForCompletion();
        // The int cast truncates, so this reads 2 only if x has fully arrived; 1.9999 would give
        // 1.
        journal.push_back("arrived at " + std::to_string(static_cast<int>(transform()->LocalPosition().x)));
    }
};
}  // namespace

TEST_F(TweenFixture, RoutineAwaitsCompletion) {
    auto* m = GameObject::Create("M")->AddComponent<Mover>();
    StartRoutine(m, m->MoveThenNote());
    Frame(14);
    EXPECT_TRUE(m->journal.empty());
    // The move ends in frame 15; the sixteenth leaves room for the routine to resume a frame
    // later.
    Frame(2);
    EXPECT_EQ(m->journal, (std::vector<std::string>{"arrived at 2"}));
}

namespace {
}  // namespace

TEST_F(TweenFixture, ResetEndsTweensWithoutCallbacks) {
    float v = 0;
    bool called = false;
    Tween tw = Tweens::To(nullptr, [&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f)
                   .OnKill([&] { called = true; });
    Frame();
    // Reset drops the tween outright, unlike Kill, which calls OnKill.
    Runtime::Get().Reset();
    EXPECT_FALSE(tw.IsActive());
    EXPECT_FALSE(called);
}
