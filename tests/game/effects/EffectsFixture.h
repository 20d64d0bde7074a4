#pragma once
// The tween fixture with the one random generator seeded, so random fades repeat.
#include "../../engine/tween/TweenFixture.h"
#include "engine/core/Random.h"

class EffectsFixture : public TweenFixture {
protected:
    void SetUp() override {
        TweenFixture::SetUp();
        engine::Random::Seed(1);
    }
    static constexpr float kStep = 1.0f / 60.0f;
    static void Seconds(float s) { Frame(int(s / kStep + 0.5f)); }
};
