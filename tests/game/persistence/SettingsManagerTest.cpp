/*
 * Checks how settings pass between the stored text, the settings manager and the engine's quality
 * level. The store, the runtime, the log and the quality level are reached through static calls,
 * so the fixture puts them back to a known state around each of its tests. A test usually prepares
 * the store, calls Run() to start a manager on it, then compares the manager, the engine level and
 * the stored keys. Calling Run() again stands for a restart over the same store. The tests after
 * the fixture's own cover the JSON conversion and the key formats, and need no manager.
 */
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Quality.h"
#include "game/persistence/PrefKeys.h"
#include "game/persistence/SettingsManager.h"

#include <gtest/gtest.h>

#include <vector>

using engine::PlayerPrefs;
using engine::render::Quality;
using game::SettingsManager;
namespace PrefKeys = game::PrefKeys;

namespace {

class SettingsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Get().Reset();
        // Echo stays off during a test and comes back on in TearDown. The history is emptied so
        // that ErrorLines() counts only what this test causes.
        engine::Log::SetEcho(false);
        engine::Log::ClearHistory();
        PlayerPrefs::OpenInMemory();
        // The level is engine-wide, so a test that sets 0 would otherwise pass it on to the next
        // one.
        Quality::Set(Quality::Count() - 1);
    }
    void TearDown() override {
        engine::Runtime::Get().Reset();
        PlayerPrefs::OpenInMemory();
        Quality::Set(Quality::Count() - 1);
        engine::Log::SetEcho(true);
    }
    /// A new run: the previous manager is gone and a new one reads the store.
    static SettingsManager* Run() {
        // The reset drops the old manager, so a pointer from an earlier Run() must not be used
        // afterwards. The store is not reopened here, which is what lets saved settings reach the
        // next run.
        engine::Runtime::Get().Reset();
        return SettingsManager::CreateInstance(false);
    }
    static int ErrorLines() {
        int n = 0;
        // Matches on the name in the text, and a line that holds it twice still counts once.
        for (const std::string& line : engine::Log::History())
            if (line.find("SettingsManager") != std::string::npos) ++n;
        return n;
    }
};

TEST_F(SettingsManagerTest, FirstRunComesUpOnAtTheHighestLevelAndWritesNothing) {
    // Starts at the lowest level, so finding the highest one below proves that the manager applied
    // it.
    Quality::Set(0);
    SettingsManager* s = Run();
    EXPECT_EQ(s->Quality(), Quality::Count() - 1);
    EXPECT_EQ(Quality::Level(), Quality::Count() - 1);  // applied
    EXPECT_TRUE(s->SoundOn());
    EXPECT_TRUE(s->MusicOn());
    EXPECT_TRUE(s->TactileResponse());
    EXPECT_TRUE(PlayerPrefs::Keys().empty());
}

TEST_F(SettingsManagerTest, StoredVibrationCountsFromTheSecondRunThatFindsSettings) {
    // The stored text says vibration off, but the FIRST_START key is absent. The first run
    // therefore reports true and writes FIRST_START as 1, and the second run takes the stored
    // false. The other members count from the first run.
    PlayerPrefs::SetString(PrefKeys::SETTINGS, R"({"Quality":0,"TactileResponse":false,"SoundOn":true,"MusicOn":true})");
    SettingsManager* s = Run();
    EXPECT_TRUE(s->TactileResponse());
    EXPECT_EQ(s->Quality(), 0);
    EXPECT_EQ(Quality::Level(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::FIRST_START), 1);

    s = Run();
    EXPECT_FALSE(s->TactileResponse());
    EXPECT_TRUE(s->SoundOn());
    EXPECT_TRUE(s->MusicOn());
}

TEST_F(SettingsManagerTest, QualityBeyondTheEngineLevelsComesUpAsTheLast) {
    Quality::Set(0);
    // With three levels the valid indices are 0 to 2, so 7 comes up as 2. The false sound and
    // music values show that the rest of the text is still used.
    PlayerPrefs::SetString(PrefKeys::SETTINGS, R"({"Quality":7,"TactileResponse":true,"SoundOn":false,"MusicOn":false})");
    SettingsManager* s = Run();
    EXPECT_EQ(s->Quality(), Quality::Count() - 1);
    EXPECT_EQ(Quality::Level(), Quality::Count() - 1);
    EXPECT_FALSE(s->SoundOn());
    EXPECT_FALSE(s->MusicOn());
}

TEST_F(SettingsManagerTest, SaveWritesTheCompactTextAndTheNextRunReadsItBack) {
    SettingsManager* s = Run();
    s->SetMusicOn(false);
    s->SaveSettings();
    // The literal 2 is the last of three levels, so this text has to change if the number of
    // levels does. Member order and the lack of spaces are part of the comparison.
    EXPECT_EQ(PlayerPrefs::GetString("Settings"), R"({"Quality":2,"TactileResponse":true,"SoundOn":true,"MusicOn":false})");

    s->SetQuality(0);
    s->SetTactileResponse(false);
    s->SetSoundOn(false);
    s->SaveSettings();
    EXPECT_EQ(PlayerPrefs::GetString("Settings"), R"({"Quality":0,"TactileResponse":false,"SoundOn":false,"MusicOn":false})");
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::FIRST_START), 1) << "what this build saves counts as it is";
    s = Run();  // a new player's vibration-off holds at the next start
    EXPECT_EQ(s->Quality(), 0);
    EXPECT_FALSE(s->TactileResponse());
    EXPECT_FALSE(s->SoundOn());
    EXPECT_FALSE(s->MusicOn());
}

TEST_F(SettingsManagerTest, SettersTellListenersAtOnceAndStoreNothing) {
    SettingsManager* s = Run();
    std::vector<std::string> heard;
    s->OnSoundChange.Add([&](bool on) { heard.push_back(on ? "sound on" : "sound off"); });
    s->OnMusicChange.Add([&](bool on) { heard.push_back(on ? "music on" : "music off"); });
    s->OnTactileResponseChange.Add([&](bool on) { heard.push_back(on ? "tactile on" : "tactile off"); });
    s->OnQualityChange.Add([&](int q) { heard.push_back("quality " + std::to_string(q)); });
    s->SetSoundOn(false);
    s->SetMusicOn(false);
    s->SetTactileResponse(false);
    s->SetQuality(1);  // stored only: no event, not applied
    EXPECT_EQ(Quality::Level(), Quality::Count() - 1);
    // The exact list checks the order of the calls as well as the missing quality entry.
    EXPECT_EQ(heard, (std::vector<std::string>{"sound off", "music off", "tactile off"}));
    EXPECT_FALSE(PlayerPrefs::HasKey("Settings"));
}

TEST_F(SettingsManagerTest, SwitchQualityStepsAndWrapsToTheFirstLevel) {
    SettingsManager* s = Run();
    std::vector<int> heard;
    s->OnQualityChange.Add([&](int q) { heard.push_back(q); });
    // The steps below count from the last level: 2 wraps to 0, then 0 goes to 1. Unlike
    // SetQuality, each step is applied to the engine and told to listeners at once.
    ASSERT_EQ(s->Quality(), Quality::Count() - 1);
    s->SwitchQuality();
    EXPECT_EQ(s->Quality(), 0);
    EXPECT_EQ(Quality::Level(), 0);
    EXPECT_EQ(s->QualityName(), "QUALITY_LOW");
    s->SwitchQuality();
    EXPECT_EQ(Quality::Level(), 1);
    EXPECT_EQ(s->QualityName(), "QUALITY_MEDIUM");
    EXPECT_EQ(heard, (std::vector<int>{0, 1}));
    EXPECT_FALSE(PlayerPrefs::HasKey("Settings"));
}

TEST_F(SettingsManagerTest, UnreadableStoredTextGivesDefaultsOneLineAndStaysUntilTheNextSave) {
    // Covers text that is not JSON, a root that is not an object, and members of the wrong type: a
    // string or a fraction for Quality, a number for a bool. One bad member rejects the whole
    // text, so the false values beside it are not taken over.
    const char* texts[] = {
        "not json",
        "[1,2]",
        R"({"Quality":"High","TactileResponse":false,"SoundOn":false,"MusicOn":false})",
        R"({"Quality":0,"TactileResponse":0,"SoundOn":false,"MusicOn":false})",
        R"({"Quality":0.5})",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // The save at the end of the previous pass left valid text and FIRST_START behind, so each
        // text needs a fresh store.
        PlayerPrefs::OpenInMemory();
        engine::Log::ClearHistory();
        PlayerPrefs::SetString(PrefKeys::SETTINGS, text);
        SettingsManager* s = Run();
        EXPECT_EQ(s->Quality(), Quality::Count() - 1);
        EXPECT_TRUE(s->SoundOn());
        EXPECT_TRUE(s->MusicOn());
        EXPECT_TRUE(s->TactileResponse());
        EXPECT_EQ(ErrorLines(), 1);
        EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::SETTINGS), text);
        // Unreadable text does not count as found settings, so the first-start mark stays
        // unwritten until the save.
        EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::FIRST_START));
        s->SaveSettings();
        EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::SETTINGS),
                  R"({"Quality":2,"TactileResponse":true,"SoundOn":true,"MusicOn":true})");
    }
}

TEST(SettingsDataTest, ReadsMembersByNameAndKeepsDefaultsForMissingOnes) {
    using Data = SettingsManager::SettingsData;
    struct Case {
        const char* text;
        Data expected;
    };
    // The expected values are in the order Quality, TactileResponse, SoundOn, MusicOn. A missing
    // member reads as 0 or false here, whereas a manager without stored settings starts with
    // sound, music and vibration on.
    const Case cases[] = {
        {R"({"MusicOn":true,"SoundOn":true,"TactileResponse":false,"Quality":1})", {1, false, true, true}},
        {R"({"Quality":1})", {1, false, false, false}},
        {R"({"Quality":-4,"Extra":"kept out"})", {0, false, false, false}},  // negative index reads as 0
        {"{ \"SoundOn\" : true }", {0, false, true, false}},
    };
    for (const Case& c : cases) {
        auto data = Data::FromJson(c.text);
        // Stops before the dereference below when the text gave no data.
        ASSERT_TRUE(data) << c.text;
        EXPECT_EQ(*data, c.expected) << c.text;
    }
    EXPECT_EQ(Data{}.ToJson(), R"({"Quality":0,"TactileResponse":false,"SoundOn":false,"MusicOn":false})");
}

TEST(PrefKeysTest, FormattedKeys) {
    EXPECT_EQ(PrefKeys::LevelKey(3), "Level3");
    EXPECT_EQ(PrefKeys::RewardForCompletingLevelReceived(12), "RewardForCompletingLevel12Received");
    EXPECT_EQ(PrefKeys::DocumentVersionKey("WatchAdsData"), PrefKeys::WATCH_ADS_DATA_VERSION);
}

}  // namespace
