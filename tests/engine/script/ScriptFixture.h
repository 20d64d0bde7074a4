/*
 * Drives the engine by hand for the script tests. SetUp builds a small known world on a 1920 x
 * 1080 screen, Run plays a script in it at a fixed 60 frames a second, and TouchJournal writes
 * each touch it sees into the fixture's touches. Runtime, input, hooks and conditions are global,
 * so both SetUp and TearDown reset them.
 */
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/script/ScriptConditions.h"
#include "engine/script/ScriptHooks.h"
#include "engine/script/ScriptRunner.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// What game code saw of the touches, one entry per touch per frame:
// "F:finger:phase:x,y" with F the frame the runner started in counted from 0.
class TouchJournal : public engine::Component {
public:
    // Points at the fixture's touches; it must be set before the first Update that sees a touch,
    // which writes through it.
    std::vector<std::string>* lines = nullptr;
    int64_t firstFrame = 0;

protected:
    void Update() override {
        for (int i = 0; i < engine::Input::touchCount(); ++i) {
            const engine::Touch t = engine::Input::GetTouch(i);
            lines->push_back(fmt::format("{}:{}:{}:{},{}", engine::Time::frameCount() - firstFrame, t.fingerId,
                                         engine::script::PhaseName(t.phase), t.position.x, t.position.y));
        }
        if (engine::Input::BackPressed())
            lines->push_back(fmt::format("{}:back", engine::Time::frameCount() - firstFrame));
    }
};

// A clean world with a scene "Probe" holding Room/Key, and a journal of touches.
class ScriptFixture : public ::testing::Test {
protected:
    std::vector<std::string> touches;
    engine::GameObject* key = nullptr;
    TouchJournal* journal = nullptr;

    void SetUp() override {
        using namespace engine;
        Runtime::Get().Reset();
        Time::SetTimeScale(1.0f);
        Screen::Set(1920, 1080);
        Input::Reset();
        script::ScriptConditions::ResetToBuiltIns();
        script::Hooks() = {};
        Log::SetEcho(false);
        Log::ClearHistory();
        Scene* scene = Runtime::Get().CreateScene("Probe", "scenes/Probe");
        Runtime::Get().SetActiveScene(scene);
        GameObject* room = GameObject::Create("Room");
        key = GameObject::Create("Key", room->transform());
        journal = room->AddComponent<TouchJournal>();
        journal->lines = &touches;
    }
    void TearDown() override {
        engine::Runtime::Get().Reset();
        engine::Input::Reset();
        // Tests register lambdas that hold references to their own locals, so these must go before
        // another test can call them.
        engine::script::ScriptConditions::ResetToBuiltIns();
        engine::script::Hooks() = {};
        engine::Time::SetTimeScale(1.0f);
        engine::Log::SetEcho(true);
    }

    static void Frame() { engine::Runtime::Get().Tick(1.0f / 60.0f); }

    // Runs a script to its end (or the frame limit); returns the runner for its verdict.
    std::unique_ptr<engine::script::ScriptRunner> Run(const std::string& text, int maxFrames = 600) {
        auto parsed = engine::script::ParseScript(text);
        EXPECT_TRUE(parsed.ok()) << (parsed.errors.empty() ? "" : parsed.errors.front());
        auto runner = std::make_unique<engine::script::ScriptRunner>(std::move(parsed));
        // The next Tick is frame frameCount() + 1, so that one becomes 0 in the journal. A test
        // that has dropped the fixture's world sets journal to null and skips this.
        if (journal) journal->firstFrame = engine::Time::frameCount() + 1;
        runner->Start();
        // framesRun ends at maxFrames when the script is still running, and the caller gets an
        // unfinished runner to inspect or Abort.
        for (framesRun = 0; framesRun < maxFrames && !runner->Finished(); ++framesRun) Frame();
        return runner;
    }
    int framesRun = 0;
};
