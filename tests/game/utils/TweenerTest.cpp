/*
 * Runs tweens as global routines and records each value they hand to the callback. Starting one
 * already delivers the first value, before a frame has passed; the rest come as Frame advances the
 * clock. The easing curves are checked separately as plain functions, with no runtime.
 */
#include "UtilsFixture.h"

#include "game/utils/Tweener.h"

#include <vector>

using namespace engine;
using Utils::Tweener;

TEST_F(UtilsFixture, TweenCallsFromThenOneValuePerFrameThenExactlyTo) {
    std::vector<float> values;
    StartGlobalTask(Tweener::Tween(0.0f, 10.0f, 1.0f, [&](float v) { values.push_back(v); }, Tweener::EaseInOutCubic));
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0], 0.0f);
    Frame(70);
    // One second is about 60 steps, plus the starting value; the range leaves room for rounding in
    // the summed time.
    ASSERT_GE(values.size(), 61u);
    ASSERT_LE(values.size(), 63u);
    EXPECT_EQ(values.back(), 10.0f);
    for (size_t i = 1; i < values.size(); ++i) EXPECT_GE(values[i], values[i - 1]);
    EXPECT_NEAR(values[30], 5.0f, 0.01f);  // half way on a symmetric curve
    EXPECT_EQ(RunningRoutineCount(), 0u);
}

TEST_F(UtilsFixture, ZeroDurationCallsFromAndToAtOnce) {
    std::vector<Vector3> values;
    StartGlobalTask(Tweener::Tween(Vector3(1), Vector3(2), 0.0f, [&](Vector3 v) { values.push_back(v); }, nullptr));
    EXPECT_EQ(values, (std::vector<Vector3>{Vector3(1), Vector3(2)}));
}

TEST_F(UtilsFixture, CancelledTweenStopsWithoutTheFinalCall) {
    std::vector<Quaternion> values;
    CancellationSource cancel;
    Quaternion to = EulerDegrees({0, 90, 0});
    StartGlobalTask(Tweener::Tween(Quaternion(1, 0, 0, 0), to, 1.0f, [&](Quaternion q) { values.push_back(q); },
                                   Tweener::EaseLinear, cancel));
    Frame(30);
    cancel.Cancel();
    // Counted after Cancel, so a final call made by the cancelling itself is not what the later
    // comparison detects.
    size_t count = values.size();
    Frame(60);
    EXPECT_EQ(values.size(), count);
    EXPECT_NEAR(glm::length(values.back()), 1.0f, 1e-5f);
    // q and -q are the same rotation, hence the absolute dot product; a value near 1 would mean
    // the target was reached.
    EXPECT_LT(std::fabs(glm::dot(values.back(), to)), 0.9999f);
}

TEST(TweenerEasing, CurvesAsDefined) {
    struct Case {
        float (*curve)(float);
        float x, expected;
    };
    // For example, quint at 0.25 is 16 * 0.25^5 = 0.015625, and at 0.75 its mirror, 1 - 0.015625.
    const Case cases[] = {
        {Tweener::EaseInOutCubic, 0.5f, 0.5f},     {Tweener::EaseInOutQuint, 0.25f, 0.015625f},
        {Tweener::EaseInSine, 1.0f, 1.0f},         {Tweener::EaseOutSine, 1.0f, 1.0f},
        {Tweener::EaseLinear, 0.3f, 0.3f},         {Tweener::EaseInOutCubic, 0.75f, 0.9375f},
        {Tweener::EaseInOutQuint, 0.75f, 0.984375f}, {Tweener::EaseInSine, 0.0f, 0.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(c.curve(c.x), c.expected) << c.x;
}
