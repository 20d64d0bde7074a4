/*
 * Checks touch and outcome haptics against the fixture's recording device, which keeps each call
 * with its arguments and time, and against the lines written to the log. Touches go through
 * Vibration, which buzzes the motor and plays a tap limited to one per window. Outcomes go through
 * HapticsManager, whose patterns spread their taps over several frames, so those tests advance
 * time before they read the calls. PlayHaptics reaches the same code from a scene component.
 */
#include "AudioFixture.h"

#include "engine/platform/Rumble.h"
#include "game/audio/HapticsManager.h"
#include "game/audio/PlayHaptics.h"

using namespace audiotest;
using game::HapticsManager;
using game::Vibration;

namespace {

using HapticsTest = AudioFixture;

const char* const kClick = "<color=magenta>Haptics: Click</color>";
const char* const kSoftClick = "<color=blue>Haptics: Soft Click</color>";
const char* const kSuccess = "<color=magenta>Haptics: Success</color>";
const char* const kFailure = "<color=magenta>Haptics: Failure</color>";

TEST_F(HapticsTest, ABurstOfTouchesBuzzesEachTimeButClicksOncePerWindow) {
    struct Case {
        const char* device;
        bool motor, haptics;
        size_t buzzes, taps;
    };
    // Ten touches fall in one window. A motor buzzes for each of them (10), while the haptics
    // engine taps once (1); a missing part leaves its count at 0 without affecting the other.
    const Case cases[] = {{"motor only", true, false, 10, 0},
                          {"haptics engine only", false, true, 0, 1},
                          {"both", true, true, 10, 1},
                          {"neither", false, false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        // The click window is static state and the log and call list accumulate, so they are
        // cleared before each row; otherwise the counts of one device would leak into the next.
        Vibration::ResetForTests();
        engine::Log::ClearHistory();
        device->calls.clear();
        device->motor = c.motor;
        device->haptics = c.haptics;
        Settings(true, true, true);
        Frames(10);

        for (int i = 0; i < 10; ++i) Vibration::Trigger();
        EXPECT_EQ(device->Count("vibrate"), c.buzzes);
        EXPECT_EQ(device->Count("tap"), c.taps);
        EXPECT_EQ(LogCount(kClick), 1);  // logged even where there is no engine to play it
        if (c.buzzes) {
            EXPECT_FLOAT_EQ(device->calls.front().a, 30.0f);
        }

        Frames(5);  // still the same window
        Vibration::TriggerSoft();
        EXPECT_EQ(LogCount(kSoftClick), 0);
        Frames(1);  // more than 5 frames since it began: a new window
        Vibration::TriggerSoft();
        EXPECT_EQ(LogCount(kSoftClick), 1);
        // Both soft touches buzz, including the one whose click the window held back: 10 + 2 = 12.
        // Without a motor the count stays 0.
        EXPECT_EQ(device->Count("vibrate"), c.buzzes ? c.buzzes + 2 : 0);
        if (c.taps) {
            // On a device with both parts the last call is the tap, so a touch must issue its buzz
            // before its tap for back() to find it.
            EXPECT_FLOAT_EQ(device->calls.back().a, 0.7f);  // soft tap: 0.7 / 0.7
            EXPECT_FLOAT_EQ(device->calls.back().b, 0.7f);
        }
        engine::Runtime::Get().Reset();
    }
}

TEST_F(HapticsTest, TheTactileSettingGatesTouchesButNotOutcomes) {
    device->motor = true;
    device->haptics = true;
    game::SettingsManager* settings = Settings(true, true, false);
    Vibration::Trigger();
    Vibration::TriggerSoft();
    Vibration::VibratePattern();
    EXPECT_TRUE(device->calls.empty());
    EXPECT_EQ(LogCount("Haptics:"), 0);

    // An outcome plays although the tactile setting is off. No time has passed yet, so just the
    // first of its two taps is counted.
    HapticsManager::PlaySuccess();
    EXPECT_EQ(LogCount(kSuccess), 1);
    EXPECT_EQ(device->Count("tap"), 1u);

    // Switched on in the settings: the next touch is felt, no restart needed.
    settings->SetTactileResponse(true);
    Frames(10);
    Vibration::Trigger();
    EXPECT_EQ(device->Count("vibrate"), 1u);
    EXPECT_EQ(LogCount(kClick), 1);

    Vibration::VibratePattern();
    EXPECT_EQ(device->waveform, (std::vector<int64_t>{100, 300, 200, 100, 50, 50, 50}));
    EXPECT_FLOAT_EQ(device->calls.back().a, -1.0f);  // not repeated
}

TEST_F(HapticsTest, PatternsPlayTheirTapsOnTimeAndDropRequestsWhileRunning) {
    device->haptics = true;
    HapticsManager::CreateInstance(true);
    Frames(1);
    const double t0 = engine::Time::time();

    HapticsManager::PlaySuccess();
    // At 0.15 s the second tap, due at 0.3 s, is still pending, so the next request meets a
    // running pattern. The further 0.2 s brings the time to 0.35 s, past that tap.
    Seconds(0.15f);
    HapticsManager::PlaySuccess();  // dropped, still logged
    EXPECT_EQ(LogCount(kSuccess), 2);
    Seconds(0.2f);
    ASSERT_EQ(device->Count("tap"), 2u);
    EXPECT_FLOAT_EQ(device->calls[0].a, 0.8f);
    EXPECT_FLOAT_EQ(device->calls[1].a, 1.0f);
    EXPECT_NEAR(device->calls[1].at - t0, 0.3, 0.02);
    EXPECT_FALSE(HapticsManager::IsSuccessPlaying());
    HapticsManager::PlaySuccess();  // accepted again after the second tap
    EXPECT_EQ(device->Count("tap"), 3u);
    // Lets the pattern just accepted finish its second tap at 0.3 s, so that it can't land among
    // the failure calls recorded next.
    Seconds(0.4f);

    device->calls.clear();
    const double t1 = engine::Time::time();
    HapticsManager::PlayFailure();
    // The repeat is dropped as well: four calls are expected below, not eight.
    HapticsManager::PlayFailure();
    Seconds(1.0f);
    ASSERT_EQ(device->calls.size(), 4u);
    const double at[] = {0.0, 0.2, 0.4, 0.6};
    const float intensity[] = {0.8f, 0.8f, 1.0f, 0.6f};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(device->calls[i].at - t1, at[i], 0.02) << i;
        EXPECT_FLOAT_EQ(device->calls[i].a, intensity[i]) << i;
    }
    // The failure pattern ends with a continuous buzz instead of a tap, recorded with two further
    // arguments.
    EXPECT_EQ(device->calls[3].what, "buzz");
    EXPECT_FLOAT_EQ(device->calls[3].b, 0.4f);
    EXPECT_FLOAT_EQ(device->calls[3].c, 0.5f);

    // Without a haptics engine the lines are still logged and nothing runs.
    device->haptics = false;
    device->calls.clear();
    HapticsManager::PlaySuccess();
    HapticsManager::PlayFailure();
    // A request that can't be played must not raise the playing flag, because no routine would run
    // to lower it again.
    EXPECT_FALSE(HapticsManager::IsSuccessPlaying());
    EXPECT_FALSE(HapticsManager::IsFailurePlaying());
    EXPECT_TRUE(device->calls.empty());
}

TEST_F(HapticsTest, TheEngineIsAskedForOnceAtRegistration) {
    for (bool fails : {false, true}) {
        // Resetting the runtime removes the manager of the previous pass, so CreateInstance
        // registers a new one and asks for the engine again.
        engine::Runtime::Get().Reset();
        engine::Log::ClearHistory();
        device->engineFails = fails;
        HapticsManager::CreateInstance(true);
        EXPECT_EQ(LogCount(HapticsManager::HAPTICS_ENGINE_CREATED), fails ? 0 : 1);
        EXPECT_EQ(LogCount(HapticsManager::HAPTICS_ENGINE_ERROR), fails ? 1 : 0);
    }
}

TEST_F(HapticsTest, SceneEventsPlayTheChosenPattern) {
    device->haptics = true;
    Settings(true, true, true);
    auto* play = engine::GameObject::Create("Haptics")->AddComponent<game::PlayHaptics>();
    const std::pair<game::PlayHaptics::HapticType, const char*> cases[] = {
        {game::PlayHaptics::HapticType::Click, kClick},
        {game::PlayHaptics::HapticType::Success, kSuccess},
        {game::PlayHaptics::HapticType::Failure, kFailure}};
    for (auto [type, line] : cases) {
        play->_HapticType = type;
        play->PlayHaptic();
        // Each pattern logs its own line, so a count of one holds although the log isn't cleared
        // between cases.
        EXPECT_EQ(LogCount(line), 1) << line;
    }
}

TEST_F(HapticsTest, TheDesktopDeviceStaysOffControllersHeadless) {
    // Takes the fixture's recording device away. The log still has to show the click and one
    // created engine, and the failure pattern has to run through its full second without a
    // controller.
    game::HapticsDevice::SetCurrent(nullptr);
    Settings(true, true, true);
    HapticsManager::CreateInstance(true);
    Vibration::Trigger();
    HapticsManager::PlayFailure();
    Seconds(1.0f);
    EXPECT_EQ(LogCount(kClick), 1);
    EXPECT_EQ(LogCount(HapticsManager::HAPTICS_ENGINE_CREATED), 1);
    EXPECT_FALSE(engine::Rumble::Available());
}

}  // namespace
