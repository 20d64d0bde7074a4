/*
 * Checks how a Sequence lays out tweens, callbacks and gaps on one clock. The tests build a
 * sequence, step it with Frame at 60 frames a second, and compare the transforms at chosen
 * moments. Journal stamps callbacks with the frame they ran in, which shows order and time
 * together; the frame count starts from 0 because the fixture resets the runtime before each test.
 */
#include "TweenFixture.h"

#include <string>
#include <vector>

using namespace engine;

namespace {
// Records "what@frame" so the order and timing of a sequence show in one list.
struct Journal {
    std::vector<std::string> lines;
    // The frame is read when the callback runs, not when Note is called. The lambda keeps a
    // pointer to this Journal, which therefore must stay put and outlive the sequence's last
    // callback.
    std::function<void()> Note(std::string what) {
        return [this, what] { lines.push_back(what + "@" + std::to_string(Time::frameCount())); };
    }
};
}  // namespace

TEST_F(TweenFixture, SequencePlacesTweensAndCallbacksOnOneTimeline) {
    Transform* t = NewTransform();
    Journal j;
    Sequence seq = Tweens::NewSequence();
    // Append and AppendInterval extend the end, Join starts together with the tween before it, and
    // Insert takes an absolute time. The x moves fill 0 to 0.5 and 0.5 to 1 s, y runs from 0.5 to
    // 0.75, and the gap brings the end to 1.25 s, frame 75.
    seq.AppendCallback(j.Note("begin"))
        .Append(Tweens::LocalMoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear).OnComplete(j.Note("x1")))
        .AppendCallback(j.Note("middle"))
        .Append(Tweens::LocalMoveX(t, 3.0f, 0.5f).SetEase(Ease::Linear).OnStart(j.Note("x3 start")))
        .Join(Tweens::LocalMoveY(t, 2.0f, 0.25f).SetEase(Ease::Linear))
        .Insert(0.0f, Tweens::ScaleZ(t, 4.0f, 0.25f).SetEase(Ease::Linear))
        .AppendInterval(0.25f)
        .AppendCallback(j.Note("end"));
    seq.OnComplete(j.Note("complete"));
    EXPECT_FLOAT_EQ(seq.Duration(), 1.25f);

    Frame(15);
    EXPECT_NEAR(t->LocalPosition().x, 0.5f, 1e-4f);
    EXPECT_NEAR(t->LocalScale().z, 4.0f, 1e-4f);
    EXPECT_EQ(t->LocalPosition().y, 0.0f);  // its turn has not come
    Frame(30);
    // 0.75 s: the second move (from 1, where the first left it) is half way; the joined one is done.
    EXPECT_NEAR(t->LocalPosition().x, 2.0f, 1e-4f);
    EXPECT_NEAR(t->LocalPosition().y, 2.0f, 1e-4f);
    Frame(30);
    EXPECT_EQ(t->LocalPosition(), Vector3(3, 2, 0));
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(j.lines, (std::vector<std::string>{"begin@1", "x1@30", "middle@30", "x3 start@30", "end@75",
                                                 "complete@75"}));
}

TEST_F(TweenFixture, PrependIntervalShiftsEverything) {
    Transform* t = NewTransform();
    Journal j;
    Sequence seq = Tweens::NewSequence();
    seq.AppendCallback(j.Note("cb")).Append(Tweens::LocalMoveX(t, 1.0f, 0.25f)).PrependInterval(0.5f);
    EXPECT_FLOAT_EQ(seq.Duration(), 0.75f);
    // The callback has moved from 0 to 0.5 s, so it fires in frame 30, and the move ends at 0.5 +
    // 0.25 = 0.75 s, frame 45.
    Frame(29);
    EXPECT_TRUE(j.lines.empty());
    EXPECT_EQ(t->LocalPosition().x, 0.0f);
    Frame(1);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"cb@30"}));
    Frame(15);
    EXPECT_EQ(t->LocalPosition().x, 1.0f);
}

TEST_F(TweenFixture, SequenceLoopsReplayFromTheStart) {
    Transform* t = NewTransform();
    int beats = 0;
    Sequence seq = Tweens::NewSequence();
    seq.Append(Tweens::LocalMoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::LocalMoveX(t, 0.0f, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++beats; });
    seq.SetLoops(3, LoopType::Restart);
    Frame(75);  // 1.25 s: second loop, a quarter in
    EXPECT_NEAR(t->LocalPosition().x, 0.5f, 1e-3f);
    EXPECT_EQ(beats, 1);
    Frame(105);
    EXPECT_EQ(beats, 3);
    EXPECT_FALSE(seq.IsActive());

    Transform* y = NewTransform("Yoyo");
    Sequence back = Tweens::NewSequence();
    back.Append(Tweens::LocalMoveY(y, 1.0f, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::LocalMoveZ(y, 1.0f, 0.5f).SetEase(Ease::Linear));
    back.SetLoops(2, LoopType::Yoyo);
    // 1.25 s mirrors to 0.75 s of the way out, where y is done and z is half way.
    Frame(75);  // going back: z is undoing first
    EXPECT_NEAR(y->LocalPosition().z, 0.5f, 1e-3f);
    EXPECT_NEAR(y->LocalPosition().y, 1.0f, 1e-3f);
    Frame(45);
    EXPECT_EQ(y->LocalPosition(), Vector3(0, 0, 0));
}

TEST_F(TweenFixture, KillingASequenceEndsItsTweensAndADeadTargetSkipsOnlyItsPart) {
    Transform* a = NewTransform("A");
    Transform* b = NewTransform("B");
    Tween inner = Tweens::LocalMoveX(a, 1.0f, 1.0f);
    Sequence seq = Tweens::NewSequence();
    seq.Append(inner).Join(Tweens::LocalMoveX(b, 1.0f, 1.0f).SetEase(Ease::Linear));
    EXPECT_EQ(Tweens::ActiveCount(), 1u);  // only the sequence runs on its own
    Frame(10);
    DestroyImmediate(a->gameObject());
    Frame(20);
    EXPECT_NEAR(b->LocalPosition().x, 0.5f, 1e-3f);
    inner.Kill();  // refused: the sequence owns it
    // The handle stays active even though its target was destroyed, until the sequence that owns
    // it ends.
    EXPECT_TRUE(inner.IsActive());
    seq.Kill();
    EXPECT_FALSE(inner.IsActive());
    Frame(5);
    EXPECT_NEAR(b->LocalPosition().x, 0.5f, 1e-3f);
}

TEST_F(TweenFixture, SequenceRefusesTweensThatAlreadyRun) {
    Transform* t = NewTransform();
    Tween running = Tweens::LocalMoveX(t, 1.0f, 1.0f);
    Frame();
    Sequence seq = Tweens::NewSequence();
    // One frame is enough to make the tween count as running; the append then logs a message and
    // leaves the sequence empty.
    seq.Append(running);
    EXPECT_TRUE(Log::Contains("join a sequence"));
    EXPECT_FLOAT_EQ(seq.Duration(), 0.0f);
}
