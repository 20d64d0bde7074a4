/*
 * Gives each test an empty runtime and a clock stepped by hand, where 30 frames make half a
 * second.
 */
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/routine/Routine.h"

#include <gtest/gtest.h>

class UtilsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Get().Reset();
        engine::StopAllRoutines();
        engine::Log::SetEcho(false);
        engine::Log::ClearHistory();
    }
    void TearDown() override {
        engine::StopAllRoutines();
        engine::Runtime::Get().Reset();
        /* The scale is global and a test may leave it at zero, which would freeze timers in later
           tests. */
        engine::Time::SetTimeScale(1.0f);
        engine::Log::SetEcho(true);
    }
    static void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine::Runtime::Get().Tick(1.0f / 60.0f);
    }
};
