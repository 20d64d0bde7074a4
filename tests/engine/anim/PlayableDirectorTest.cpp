/*
 * Plays timelines through a director and checks what reaches the outside: the events it reports,
 * the objects its tracks drive and the clock it keeps. The fixture builds a small cutscene whose
 * four kinds of track act on a door, some bars and a camera, and writes every event into one
 * journal, so that the order between different events can be compared. Tests call Play, step
 * frames of 0.25 s and compare time, targets and journal. The last two tests set up their own
 * directors, for missing targets and for starting on activation.
 */
#include "AnimFixture.h"

#include "engine/anim/PlayableDirector.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/camera/VirtualCamera.h"

#include <vector>

using namespace engine;

namespace {

// The signals are listed out of time order on purpose of the ordering test, and mid-a and mid-b
// share the time 1 on separate tracks. The door's clip gives no duration and so runs for the
// length of slide, from 0.5 to 1.5. The bars are on from 0.5 to 1.5, the shot from 1 to 2.
const char* kIntro = R"({ "name": "intro", "duration": 2,
  "clips": { "slide": { "length": 1, "curves": [ { "property": "localPosition.x", "keys": [[0, 0], [1, 1]] } ] } },
  "tracks": [
    { "type": "Signal", "name": "cues",
      "signals": [ { "time": 2, "name": "end" }, { "time": 0, "name": "start" }, { "time": 1, "name": "mid-a" } ] },
    { "type": "Animation", "target": "Door", "clips": [ { "start": 0.5, "clip": "slide" } ] },
    { "type": "Activation", "target": "Bars", "clips": [ { "start": 0.5, "duration": 1 } ], "postPlayback": "Revert" },
    { "type": "CameraShot", "clips": [ { "start": 1, "duration": 1, "camera": "Shot", "priority": 500 } ] },
    { "type": "Signal", "name": "more", "signals": [ { "time": 1, "name": "mid-b" } ] } ] })";

class DirectorFixture : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        std::string error;
        timeline = TimelineAsset::FromJson(kIntro, &error);
        ASSERT_TRUE(timeline) << error;
        auto* root = GameObject::Create("Cutscene");
        door = GameObject::Create("Door", root->transform());
        bars = GameObject::Create("Bars", root->transform());
        bars->SetActive(false);
        shot = GameObject::Create("Shot")->AddComponent<VirtualCamera>();
        // A priority other than the track's 500, so that both taking it over and giving it back
        // can be seen.
        shot->SetPriority(5);
        director = root->AddComponent<PlayableDirector>();
        director->SetTimeline(timeline);
        director->Played.Add([this](PlayableDirector*) { journal.push_back("played"); });
        director->Paused.Add([this](PlayableDirector*) { journal.push_back("paused"); });
        director->Stopped.Add([this](PlayableDirector*) { journal.push_back("stopped"); });
        director->OnSignal.Add([this](const std::string& s) { journal.push_back(s); });
    }

    std::shared_ptr<TimelineAsset> timeline;
    GameObject* door = nullptr;
    GameObject* bars = nullptr;
    VirtualCamera* shot = nullptr;
    PlayableDirector* director = nullptr;
    std::vector<std::string> journal;
};

}  // namespace

// Signals are raised by frames and not by Play, so start follows played only after the first
// frame. Time stands still between Pause and Resume, and Resume reports played again. Seven more
// steps go from 0.25 to 2.0, where the end signal still comes before stopped and the time returns
// to 0.
TEST_F(DirectorFixture, NotificationsAndSignalsComeInOrder) {
    EXPECT_EQ(director->State(), PlayState::Stopped);  // no timeline when it woke: no auto play
    director->Play();
    EXPECT_EQ(journal, (std::vector<std::string>{"played"}));  // reported during Play
    Frame();
    director->Pause();
    director->Pause();  // nothing more
    Frame(2);
    EXPECT_DOUBLE_EQ(director->Time(), 0.25);
    director->Resume();
    Frame(7);
    EXPECT_EQ(journal, (std::vector<std::string>{"played", "start", "paused", "played", "mid-a", "mid-b", "end",
                                                 "stopped"}));
    EXPECT_EQ(director->State(), PlayState::Stopped);
    EXPECT_DOUBLE_EQ(director->Time(), 0.0);
    director->Stop();  // already stopped: no second report
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "stopped"), 1);
}

// A clip covers its start but not its end: the shot takes its priority at exactly 1.0, and the
// bars go off at exactly 1.5. The door is 0.25 s into slide at 0.75, hence x = 0.25.
TEST_F(DirectorFixture, TracksDriveTheirTargetsAndAreUndoneOnStop) {
    director->Play();
    Frame(3);  // 0.75
    EXPECT_FLOAT_EQ(X(door), 0.25f);
    EXPECT_TRUE(bars->ActiveSelf());
    EXPECT_EQ(shot->Priority(), 5);
    Frame();  // 1.0
    EXPECT_EQ(shot->Priority(), 500);
    Frame(2);  // 1.5: the bars' clip is over, the door's clip just ends
    EXPECT_FALSE(bars->ActiveSelf());
    EXPECT_FLOAT_EQ(X(door), 1.0f);
    // Stopped at 1.5, in the middle of the shot, so the camera's old priority has to be restored
    // by Stop itself.
    director->Stop();
    EXPECT_EQ(shot->Priority(), 5);
    EXPECT_FALSE(bars->ActiveSelf());
    EXPECT_FLOAT_EQ(X(door), 1.0f);  // animation keeps its last pose
}

// Play applies the tracks at time 0 straight away, so the bars go off without a frame being run.
// Stop then puts back the state they had before Play, here on, as the track's Revert asks.
TEST_F(DirectorFixture, ActivationPostPlaybackReverts) {
    bars->SetActive(true);
    director->Play();  // at 0 the bars' clip has not begun
    EXPECT_FALSE(bars->ActiveSelf());
    director->Stop();
    EXPECT_TRUE(bars->ActiveSelf());
}

// Nine steps make 2.25 s on a timeline of 2 s. None stops and returns to 0, Hold keeps playing at
// 2.0, and Loop wraps round to 0.25 and so raises start a second time. The end signal comes once
// in each mode, even when Hold spends a further frame at the end.
TEST_F(DirectorFixture, WrapModesAtTheEnd) {
    struct Case {
        DirectorWrapMode wrap;
        PlayState state;
        double time;
        int starts;
    };
    const Case cases[] = {{DirectorWrapMode::None, PlayState::Stopped, 0.0, 1},
                          {DirectorWrapMode::Hold, PlayState::Playing, 2.0, 1},
                          {DirectorWrapMode::Loop, PlayState::Playing, 0.25, 2}};
    for (const Case& c : cases) {
        journal.clear();
        // The Hold case leaves the director playing at 2.0, so it must be stopped for the next
        // Play to begin at 0. Any stopped entry this adds to the journal does no harm, as only
        // start and end are counted.
        director->Stop();
        director->SetExtrapolationMode(c.wrap);
        director->Play();
        Frame(9);  // 2.25 s
        EXPECT_EQ(director->State(), c.state) << int(c.wrap);
        EXPECT_DOUBLE_EQ(director->Time(), c.time) << int(c.wrap);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "start"), c.starts) << int(c.wrap);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "end"), 1) << int(c.wrap);
    }
}

TEST_F(DirectorFixture, UnscaledDirectorsRunWhileTheGameIsPaused) {
    Time::SetTimeScale(0.0f);
    director->Play();
    Frame(2);
    EXPECT_DOUBLE_EQ(director->Time(), 0.0);
    // The mode is changed while playing: the director carries on from 0 and two unscaled steps
    // bring it to 0.5.
    director->SetTimeUpdateMode(DirectorUpdateMode::UnscaledGameTime);
    Frame(2);
    EXPECT_DOUBLE_EQ(director->Time(), 0.5);
}

// Two directors play the same timeline, yet each missing target is logged once in total. Both
// still raise their signal, which gives the count of 2.
TEST_F(AnimFixture, MissingTargetIsLoggedOnceAndOnlyThatTrackIsSkipped) {
    auto timeline = TimelineAsset::FromJson(R"({ "name": "broken", "duration": 1, "tracks": [
        { "type": "Activation", "target": "Nobody", "clips": [ { "start": 0, "duration": 1 } ] },
        { "type": "CameraShot", "clips": [ { "start": 0, "duration": 1, "camera": "NoCamera" } ] },
        { "type": "Animation", "target": "Door", "clips": [ { "start": 0, "clip": "gone" } ] },
        { "type": "Signal", "signals": [ { "time": 0.5, "name": "still" } ] } ] })");
    ASSERT_TRUE(timeline);
    // The unknown clip is reported while the JSON is parsed, before any director exists.
    EXPECT_EQ(LogLinesWith("'gone'"), 1);
    int signals = 0;
    for (int i = 0; i < 2; ++i) {
        auto* director = GameObject::Create("Director")->AddComponent<PlayableDirector>();
        director->SetTimeline(timeline);
        director->OnSignal.Add([&signals](const std::string&) { ++signals; });
        director->Play();
    }
    Frame(4);
    EXPECT_EQ(signals, 2);
    EXPECT_EQ(LogLinesWith("'Nobody'"), 1);
    EXPECT_EQ(LogLinesWith("'NoCamera'"), 1);
}

// The timeline is set while the object is still inactive, so it is there when the director wakes.
// In the fixture the director is added to an active object and wakes without one, which is why
// nothing starts there.
TEST_F(AnimFixture, PlayOnAwakeStartsWhenEnabledWithATimeline) {
    auto timeline = TimelineAsset::FromJson(R"({ "duration": 1, "tracks": [] })");
    auto* go = GameObject::Create("Auto");
    go->SetActive(false);
    auto* director = go->AddComponent<PlayableDirector>();
    director->SetTimeline(timeline);
    go->SetActive(true);
    EXPECT_TRUE(director->IsPlaying());
    go->SetActive(false);  // switching the object off stops it
    EXPECT_EQ(director->State(), PlayState::Stopped);
}
