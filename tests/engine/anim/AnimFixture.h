/*
 * Gives animation tests a clean, quiet engine and lets them step time by hand. Each test starts
 * with an empty log history, a reset runtime and normal time scale, moves on by calling Frame, and
 * reads results through the log and the objects' transforms.
 */
#pragma once
#include "engine/anim/detail/AnimJson.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <string>

class AnimFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::ClearHistory();
        // Clears the record of warnings already given, so that a test counting log lines does not
        // depend on earlier tests.
        engine::animdetail::ResetWarnings();
        engine::Runtime::Get().Reset();
        engine::Time::SetTimeScale(1.0f);
    }
    void TearDown() override {
        // The time scale is global and would otherwise leak into the next test.
        engine::Time::SetTimeScale(1.0f);
        engine::Runtime::Get().Reset();
    }
    /// Frames of a quarter second (exact in binary).
    static void Frame(int count = 1, float dt = 0.25f) {
        for (int i = 0; i < count; ++i) engine::Runtime::Get().Tick(dt);
    }
    static int LogLinesWith(const std::string& text) {
        int n = 0;
        for (const auto& line : engine::Log::History())
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }
    static float X(engine::GameObject* go) { return go->transform()->LocalPosition().x; }
};
