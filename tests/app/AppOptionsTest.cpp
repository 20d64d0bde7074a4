/*
 * Checks the command-line parser, its help text and the frame-time figures. The parser tests hand
 * an argument list to ParseCommandLine and then read either the filled options or the error text.
 * Parsing reports failure through its return value, with the reason in the string passed by
 * reference. The frame-time test adds samples to one object in stages, so its later figures build
 * on the earlier ones.
 */
#include "app/AppOptions.h"
#include "app/FrameTimes.h"

#include <gtest/gtest.h>

#include <optional>

using namespace app;

namespace {

TEST(AppOptions, EveryOptionReachesItsField) {
    AppOptions o;
    std::string error;
    // A repeated --content adds to a list in the order given. Seed 0 is a valid value, the lowest
    // one accepted.
    ASSERT_TRUE(ParseCommandLine({"--headless", "--size", "800x600", "--frames", "90", "--scene", "Level1", "--data-dir",
                                  "/tmp/d", "--lang", "ja", "--seed", "0", "--script", "s.txt", "--record", "r.txt",
                                  "--screenshot", "p.png", "--dump-state", "w.txt", "--content", "a", "--content", "b"},
                                 o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_EQ(o.frames, 90);
    EXPECT_EQ(o.scene, "Level1");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.lang, "ja");
    EXPECT_EQ(o.seed, 0u);
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.record, "r.txt");
    EXPECT_EQ(o.screenshot, "p.png");
    EXPECT_EQ(o.dumpState, "w.txt");
    EXPECT_EQ(o.contentDirs, (std::vector<std::string>{"a", "b"}));
}

TEST(AppOptions, BadCommandLinesSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Each entry pairs arguments with a fragment of the expected message. A zero dimension gets
    // the same message as a malformed size, and an empty value counts as a missing one.
    const Case cases[] = {
        {{"--size", "1280"}, "--size wants WIDTHxHEIGHT"},
        {{"--size", "0x720"}, "--size wants WIDTHxHEIGHT"},
        {{"--frames", "0"}, "--frames wants a whole number of at least 1"},
        {{"--frames", "ten"}, "--frames wants a whole number"},
        {{"--seed", "-3"}, "--seed wants a whole number of at least 0"},
        {{"--scene"}, "--scene needs a value"},
        {{"--script", ""}, "--script needs a value"},
        {{"--demo", "--script", "s.txt"}, "give one"},
        {{"--fast"}, "unknown option '--fast'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        // Fresh options for each case, so nothing set by one failed parse can reach the next.
        AppOptions o;
        std::string error;
        EXPECT_FALSE(ParseCommandLine(c.args, o, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(AppOptions, PrefsAreNumbersWhenTheyReadAsOneAndRemoteBaseMustBeHttps) {
    AppOptions o;
    std::string error;
    ASSERT_TRUE(ParseCommandLine({"--pref", "Level1=1", "--pref", "LastCompletedLevelID=Level1", "--pref", "gemsBalance=-3",
                                  "--pref", "Settings={\"Quality\":0}", "--pref", "big=4294967296", "--pref", "empty=",
                                  "--pref", "padded= 5", "--remote-base", "http://127.0.0.1:8080"},
                                 o, error))
        << error;
    struct Expected {
        const char* key;
        const char* text;
        std::optional<int32_t> number;
    };
    // A value becomes a number only when the whole text is one that fits 32 bits: "-3" does, while
    // " 5" with its leading space stays text. The text is kept in both cases.
    const Expected expected[] = {
        {"Level1", "1", 1},
        {"LastCompletedLevelID", "Level1", std::nullopt},
        {"gemsBalance", "-3", -3},
        {"Settings", "{\"Quality\":0}", std::nullopt},
        {"big", "4294967296", std::nullopt},  // beyond 32 bits: kept as text
        {"empty", "", std::nullopt},
        {"padded", " 5", std::nullopt},
    };
    // Must stop the test on a mismatch, because the loop indexes both lists with the same i.
    ASSERT_EQ(o.prefs.size(), std::size(expected));
    for (size_t i = 0; i < o.prefs.size(); ++i) {
        EXPECT_EQ(o.prefs[i].key, expected[i].key);
        EXPECT_EQ(o.prefs[i].text, expected[i].text);
        EXPECT_EQ(o.prefs[i].number, expected[i].number) << expected[i].key;
    }
    EXPECT_EQ(o.remoteBase, "http://127.0.0.1:8080");

    // Plain http passes above for the loopback address but fails here for another host, as does an
    // address with no scheme.
    for (std::vector<std::string> bad : {std::vector<std::string>{"--pref", "novalue"}, {"--pref", "=1"},
                                         {"--remote-base", "http://games.example"}, {"--remote-base", "games.example"}}) {
        AppOptions b;
        EXPECT_FALSE(ParseCommandLine(bad, b, error)) << bad[1];
        EXPECT_NE(error.find(bad[0] + " wants"), std::string::npos) << error;
    }
}

TEST(AppOptions, HelpDocumentsEveryOption) {
    const std::string help = HelpText();
    // This list is kept by hand: a new option is covered only once it is added here.
    for (const char* option : {"--headless", "--size", "--frames", "--scene", "--data-dir", "--lang", "--seed",
                               "--script", "--record", "--screenshot", "--dump-state", "--content", "--demo", "--help",
                               "--pref", "--remote-base"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

}  // namespace

TEST(FrameTimes, MeanNinetyFifthPercentileAndWorst) {
    app::FrameTimes t;
    EXPECT_EQ(t.Mean(), 0.0) << "no frames, no figures";
    // Nineteen frames of 1 and one of 21 sum to 40, so the mean over 20 is 2. In sorted order the
    // 19th value is still 1, which is the 95th percentile.
    for (int i = 0; i < 19; ++i) t.Add(1.0);
    t.Add(21.0);
    EXPECT_DOUBLE_EQ(t.Mean(), 2.0);
    EXPECT_DOUBLE_EQ(t.Percentile(0.95), 1.0) << "one slow frame in twenty is above the 95th percentile";
    EXPECT_DOUBLE_EQ(t.Worst(), 21.0);
    // With 21 samples the percentile moves to the 20th sorted value, 21, leaving only the new
    // worst frame above it.
    t.Add(30.0);
    EXPECT_DOUBLE_EQ(t.Percentile(0.95), 21.0);
}
