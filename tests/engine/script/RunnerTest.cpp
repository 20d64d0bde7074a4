/*
 * Runs short scripts through ScriptRunner and checks what the game sees of them. Run from the
 * fixture parses the text and ticks the world until the runner finishes or the frame limit is
 * reached; meanwhile the TouchJournal on Room fills touches with frame-stamped entries. The tests
 * then compare those entries, the runner's status and failure text, and the log. Conditions and
 * hooks are global, so tests that install their own rely on the fixture to clear them.
 */
#include "ScriptFixture.h"

using namespace engine;
using namespace engine::script;

namespace {

using Lines = std::vector<std::string>;

class ScriptRunnerTest : public ScriptFixture {};

// Turns a component's Update into a countdown that runs `fn` once, after `frames` frames.
class Later : public Component {
public:
    int frames = 0;
    std::function<void()> fn;

protected:
    void Update() override {
        // fn is tested first, so the count stands still while there is nothing to run. With frames
        // = 20 the call comes in the 20th Update; 0 and 1 both mean the first.
        if (fn && --frames <= 0) {
            auto f = std::move(fn);
            // Emptied before the call, so fn runs once and the callback is free to set a new one.
            fn = nullptr;
            f();
        }
    }
};

TEST_F(ScriptRunnerTest, TapScalesTheReferenceScreenAndTheNextCommandStartsAfterIt) {
    auto r = Run("tap 640 180\ntap 0 720\n");
    EXPECT_EQ(r->status(), ScriptRunner::Status::Passed);
    // Script points count from the top left of 1280 x 720, touches from the bottom left of 1920 x
    // 1080: 640 * 1.5 = 960 and 1080 - 180 * 1.5 = 810. A tap takes two frames, so the second
    // begins in frame 2.
    EXPECT_EQ(touches, (Lines{"0:0:began:960,810", "1:0:ended:960,810", "2:0:began:0,0", "3:0:ended:0,0"}));
}

TEST_F(ScriptRunnerTest, WaitCountsGameClockSecondsEvenWhenTimeIsPaused) {
    Time::SetTimeScale(0.0f);  // a paused game must not stall its script
    auto r = Run("wait 0.5\ntap 10 10\n");
    EXPECT_EQ(r->status(), ScriptRunner::Status::Passed);
    ASSERT_FALSE(touches.empty());
    // 0.5 s at 60 frames a second is frames 0 to 29, so the tap falls in frame 30.
    EXPECT_EQ(touches.front().substr(0, 9), "30:0:bega");
}

TEST_F(ScriptRunnerTest, DragMovesOverItsTimeAndEndsAtTheTarget) {
    auto r = Run("drag 0 0 1280 720 0.1\n");
    EXPECT_EQ(r->status(), ScriptRunner::Status::Passed);
    EXPECT_EQ(touches.front(), "0:0:began:0,1080");
    // 0.1 s gives six moves, in frames 1 to 6; the finger lifts one frame later at the same point.
    EXPECT_EQ(touches.back(), "7:0:ended:1920,0");
    EXPECT_EQ(touches[touches.size() - 2], "6:0:moved:1920,0");
    EXPECT_EQ(touches.size(), 8u);  // began, six moves, ended
}

TEST_F(ScriptRunnerTest, KeyBackIsOneFrameDownThenUp) {
    auto r = Run("key back\ntap 0 0\n");
    EXPECT_EQ(r->status(), ScriptRunner::Status::Passed);
    EXPECT_EQ(touches.front(), "0:back");
    EXPECT_EQ(touches[1].substr(0, 8), "2:0:bega");
}

TEST_F(ScriptRunnerTest, ZoomWaitsForThePinchToFinish) {
    auto r = Run("zoom 2\ntap 0 0\n");
    EXPECT_EQ(r->status(), ScriptRunner::Status::Passed);
    // Began, Moved, Ended of the two stand-in fingers, then the tap.
    ASSERT_EQ(touches.size(), 8u);
    // Entries 0 and 1 are the two fingers in frame 0, so entry 2 is the first finger's move.
    EXPECT_EQ(touches[2].substr(0, 8), "1:8:move");
    EXPECT_EQ(touches[6], "3:0:began:0,1080");
}

TEST_F(ScriptRunnerTest, ConditionsPassOrFailWithExpectedAndGot) {
    Log::Info("door opened at dawn");
    struct Case {
        const char* script;
        const char* failure;  // empty = passes
    };
    const Case cases[] = {
        {"expect object Room/Key active", ""},
        {"expect object Room/Key inactive", "script:1: expected object Room/Key inactive, got active"},
        {"expect object Room/Nope active", "script:1: expected object Room/Nope active, got no object at Room/Nope"},
        {"expect scene Probe", ""},
        {"expect scene scenes/Probe", ""},
        {"expect scene Attic", "script:1: expected scene Attic, got scene Probe"},
        {"expect log opened at", ""},
        {"expect log closed", "script:1: expected log closed, got no such line"},
        {"expect window Settings open", "script:1: expected window Settings open, got no provider for window conditions"},
        {"expect text HUD/Gems 5", "got no provider for text conditions"},
        {"# wait first\n\nwait-until object Room/Key inactive within 0.1",
         "script:3: expected object Room/Key inactive within 0.1 s, got active"},
        {"quit\nexpect scene Attic", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        auto r = Run(c.script);
        if (*c.failure == 0) {
            EXPECT_EQ(r->status(), ScriptRunner::Status::Passed) << r->Failure();
            EXPECT_EQ(r->ExitCode(), 0);
        } else {
            EXPECT_EQ(r->status(), ScriptRunner::Status::Failed);
            EXPECT_EQ(r->ExitCode(), 1);
            EXPECT_NE(r->Failure().find(c.failure), std::string::npos) << r->Failure();
            EXPECT_TRUE(Log::Contains(c.failure));
        }
    }
}

TEST_F(ScriptRunnerTest, WaitUntilReturnsAsSoonAsTheGameGetsThere) {
    auto* later = key->AddComponent<Later>();
    later->frames = 20;
    later->fn = [this] {
        key->SetActive(false);
        Log::Info("key taken");
    };
    auto r = Run("wait-until object Room/Key inactive within 1\nexpect log key taken\n");
    EXPECT_EQ(r->status(), ScriptRunner::Status::Passed) << r->Failure();
    // The change comes around frame 20 while the timeout is 60 frames long, so a runner that
    // waited out its limit would fail here.
    EXPECT_LE(framesRun, 22);
}

TEST_F(ScriptRunnerTest, RegisteredProvidersReceiveTheConditionParts) {
    std::vector<std::vector<std::string>> asked;
    ScriptConditions::Register("pref", [&](const std::vector<std::string>& args) {
        asked.push_back(args);
        return ConditionResult{args[1] == "high", "low"};
    });
    auto r = Run("expect pref graphics high\nexpect pref graphics quality high\n");
    EXPECT_EQ(r->Failure(), "script:2: expected pref graphics quality high, got low");
    // The first word after the kind is one argument and the rest of the line another, spaces
    // included; that is why "quality high" does not equal "high".
    EXPECT_EQ(asked, (std::vector<std::vector<std::string>>{{"graphics", "high"}, {"graphics", "quality high"}}));
}

TEST_F(ScriptRunnerTest, ObjectAndUiTapsGoThroughTheHooks) {
    struct Case {
        const char* script;
        bool objectHook, uiHook;
        const char* outcome;  // first journal line, or the failure
    };
    const Case cases[] = {
        {"tap-object Room/Key", true, false, "0:0:began:100,200"},
        {"tap-ui HUD/Back", false, true, "0:0:began:300,400"},
        {"tap-object Room/Nope", true, false, "script:1: no scene object at Room/Nope"},
        {"tap-object Room/Key", false, false, "no object lookup is installed"},
        {"tap-ui HUD/Missing", false, true, "script:1: no UI element named HUD/Missing"},
        {"tap-ui HUD/Offscreen", false, true, "is drawn off screen at (5000, 10)"},
        {"drag-ui HUD/Back to-object Room/Key", true, true, "0:0:began:300,400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        touches.clear();
        Hooks() = {};
        // This hook answers for every path, so the Room/Nope failure cannot come from it.
        if (c.objectHook)
            Hooks().objectScreenPoint = [](const std::string&, std::string&) -> std::optional<Vector2> {
                return Vector2(100, 200);
            };
        if (c.uiHook)
            Hooks().uiScreenPoint = [](const std::string& path, std::string& whyNot) -> std::optional<Vector2> {
                if (path == "HUD/Offscreen") return Vector2(5000, 10);
                if (path != "HUD/Back") {
                    whyNot = "no UI element named " + path;
                    return std::nullopt;
                }
                return Vector2(300, 400);
            };
        auto r = Run(c.script);
        const std::string outcome = r->status() == ScriptRunner::Status::Passed ? touches.at(0) : r->Failure();
        EXPECT_NE(outcome.find(c.outcome), std::string::npos) << outcome;
    }
    // touches still holds the last row's entries, so the drag-ui case has to stay last. With no
    // duration given it moves for 18 frames, 0.3 s, between began in frame 0 and ended in frame
    // 19.
    EXPECT_EQ(touches.back(), "19:0:ended:100,200");  // the drag-ui ended on the object
}

TEST_F(ScriptRunnerTest, ScreenshotWithoutARendererSaysSoAndGoesOn) {
    bool written = false;
    Hooks().screenshot = [&](const std::string&, std::string&) { return written = true; };
    Screen::SetRenderingAvailable(false);
    auto r = Run("screenshot shots/room.png\nexpect scene Probe\n");
    EXPECT_EQ(r->status(), ScriptRunner::Status::Passed);
    EXPECT_FALSE(written);
    EXPECT_TRUE(Log::Contains("screenshot shots/room.png: skipped"));
}

TEST_F(ScriptRunnerTest, AbortNamesTheLineStillRunning) {
    auto r = Run("wait 1\nwait 100\n", 120);
    ASSERT_FALSE(r->Finished());
    r->Abort("stopped after 120 frames");
    EXPECT_EQ(r->Failure(), "script:2: stopped after 120 frames");
    EXPECT_EQ(r->ExitCode(), 1);
}

}  // namespace
