/*
 * Plays a script while recording the input it causes, then plays the record and checks that both
 * runs end in the same world. Session does one run from a clean, equally seeded state and boils it
 * down to an Outcome: the ball's final transform, its log lines and the frame count. Roller turns
 * touches, pinches and the back key into movement, random turns and log lines, so an input that
 * arrives late or goes missing shows in the Outcome. The first run has to finish its recorder
 * before the file is loaded as the second run's script.
 */
#include "ScriptFixture.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/script/ScriptRecorder.h"

#include <fstream>
#include <sstream>

using namespace engine;
using namespace engine::script;

namespace {

// Reacts to every kind of input, and draws random numbers, so any drift in a replay shows.
class Roller : public Component {
protected:
    void Update() override {
        for (int i = 0; i < Input::touchCount(); ++i) {
            const Touch t = Input::GetTouch(i);
            // The fingers that stand in for a pinch have other ids, so a zoom scales the ball
            // without also moving or turning it.
            if (t.fingerId != 0) continue;
            if (t.phase == TouchPhase::Moved) transform()->Translate(Vector3(t.deltaPosition / 100.0f, 0.0f), true);
            if (t.phase == TouchPhase::Ended) {
                transform()->Rotate(Vector3(0.0f, Random::Range(0.0f, 90.0f), 0.0f));
                Log::Info("roll to {} {}", transform()->Position().x, transform()->Position().y);
            }
        }
        if (Input::PinchFactor() != 1.0f) transform()->SetLocalScale(transform()->LocalScale() * Input::PinchFactor());
        if (Input::BackPressed()) Log::Info("back at frame {}", Time::frameCount());
    }
};

class RecordReplayTest : public ScriptFixture {
protected:
    std::string recordPath = ::testing::TempDir() + "bq_record_replay.txt";

    struct Outcome {
        std::string ball;
        std::vector<std::string> log;
        int frames = 0;
        bool operator==(const Outcome&) const = default;
    };

    // A fresh world each session, same seed.
    Outcome Session(ParsedScript script, bool record) {
        // The fixture's TouchJournal belongs to the world that Reset discards, so the pointer must
        // not outlive it.
        journal = nullptr;
        Runtime::Get().Reset();
        Input::Reset();
        Log::ClearHistory();
        Runtime::Get().SetActiveScene(Runtime::Get().CreateScene("Probe"));
        GameObject* ball = GameObject::Create("Ball");
        ball->AddComponent<Roller>();
        Random::Seed(42);

        std::unique_ptr<ScriptRecorder> recorder;
        if (record) {
            // Starts before the runner so that the very first touch is in the record.
            recorder = std::make_unique<ScriptRecorder>(recordPath, "recorded by the replay test");
            recorder->Start();
        }
        ScriptRunner runner(std::move(script));
        runner.Start();
        Outcome out;
        // The frame cap turns a script that hangs into a failed status check instead of an endless
        // test.
        while (!runner.Finished() && out.frames < 2000) {
            Frame();
            ++out.frames;
        }
        EXPECT_EQ(runner.status(), ScriptRunner::Status::Passed) << runner.Failure();
        if (recorder) recorder->Finish();

        const Transform* t = ball->transform();
        // fmt writes a float as the shortest text that reads back to the same value, so comparing
        // these strings compares the floats exactly, with no tolerance.
        out.ball = fmt::format("{} {} {} / {} {} {} {} / {}", t->Position().x, t->Position().y, t->Position().z,
                               t->Rotation().w, t->Rotation().x, t->Rotation().y, t->Rotation().z, t->LocalScale().x);
        for (const auto& line : Log::History())
            if (line.rfind("roll", 0) == 0 || line.rfind("back", 0) == 0) out.log.push_back(line);
        return out;
    }
};

TEST_F(RecordReplayTest, ReplayingARecordGivesTheSameWorld) {
    const Outcome recorded = Session(ParseScript("tap 100 100\n"
                                                 "drag 100 100 600 400 0.2\n"
                                                 "zoom 1.5\n"
                                                 "key back\n"
                                                 "wait 0.1\n"
                                                 "swipe 200 -100\n"
                                                 "wait-until log roll within 1\n"
                                                 "tap 1200 700\n"
                                                 "wait 0.05\n"),
                                     true);
    ASSERT_EQ(recorded.log.size(), 5u);  // four touches ended, one back

    std::ifstream in(recordPath);
    std::stringstream text;
    text << in.rdbuf();
    const std::string record = text.str();
    EXPECT_EQ(record.rfind("# recorded by the replay test\n", 0), 0u);
    // The record holds screen pixels: 100 on the 1280 wide reference becomes 100 * 1920 / 1280 =
    // 150.
    EXPECT_NE(record.find("touch 0 began 150 "), std::string::npos);
    EXPECT_NE(record.find("pinch 1.5 960 540"), std::string::npos);
    EXPECT_NE(record.find("key back down"), std::string::npos);
    EXPECT_EQ(record.substr(record.size() - 5), "quit\n");
    EXPECT_EQ(record.find("drag"), std::string::npos);

    const ParsedScript replay = LoadScriptFile(recordPath);
    ASSERT_TRUE(replay.ok()) << replay.errors.front();
    const Outcome replayed = Session(replay, false);
    EXPECT_EQ(replayed.ball, recorded.ball);
    EXPECT_EQ(replayed.log, recorded.log);
    EXPECT_EQ(replayed.frames, recorded.frames);
}

}  // namespace
