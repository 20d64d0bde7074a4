/*
 * Gives routine tests a clean runtime, a way to step frames by hand and a component that records
 * its progress. SetUp counts the live coroutine frames and TearDown expects the same count, so
 * every test using the fixture is also a leak check. Runner's routines write to a journal that
 * tests compare after each step.
 */
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/routine/Routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class RoutineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Get().Reset();
        engine::StopAllRoutines();
        engine::Log::SetEcho(false);
        engine::Log::ClearHistory();
        // The baseline is taken after leftovers are stopped; counted earlier, it could include
        // frames that are about to go.
        _framesBefore = engine::LiveRoutineFrames();
    }
    void TearDown() override {
        engine::Runtime::Get().Reset();
        engine::StopAllRoutines();
        // The time scale is global, so a test that slows or pauses time must not pass that on.
        engine::Time::SetTimeScale(1.0f);
        engine::Log::SetEcho(true);
        EXPECT_EQ(engine::LiveRoutineFrames(), _framesBefore) << "routine frames leaked";
    }
    static void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine::Runtime::Get().Tick(1.0f / 60.0f);
    }

private:
    int64_t _framesBefore = 0;
};

// A component whose routines write what they reach into a journal.
class Runner : public engine::Component {
public:
    std::vector<std::string> journal;

    engine::Routine Steps(int count) {
        for (int i = 0; i < count; ++i) {
            journal.push_back("step" + std::to_string(i));
            co_await engine::NextFrame();
        }
        journal.push_back("done");
    }
    engine::Routine WaitThen(engine::WaitInstruction wait, std::string tag) {
        co_await wait;
        journal.push_back(tag);
    }
};
