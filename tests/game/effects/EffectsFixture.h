#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

class EffectsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Get().Reset();
        engine::Tweens::KillAll();
        engine::Log::SetEcho(false);
        engine::Log::ClearHistory();
        engine::Random::Seed(1);
    }
    void TearDown() override {
        engine::Tweens::KillAll();
        engine::StopAllRoutines();
        engine::Runtime::Get().Reset();
        engine::Time::SetTimeScale(1.0f);
        engine::Log::SetEcho(true);
    }
    static constexpr float kStep = 1.0f / 60.0f;
    static void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine::Runtime::Get().Tick(kStep);
    }
    static void Seconds(float s) { Frame(int(s / kStep + 0.5f)); }
};
