/*
 * Feeds script text to ParseScript and file paths to LoadScriptFile, and checks the commands or
 * errors that come back. Parsing carries on after a bad line, and each bad line adds one message
 * that starts with its line number. A good line becomes a Command whose verb decides which fields
 * carry its arguments. LoadScriptFile also refuses paths that are not readable, regular files of
 * moderate size.
 */
#include "engine/script/ActionScript.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace engine;
using namespace engine::script;

namespace {

// Each case is one mistake set between good lines, so a second error would mean that the mistake
// had spilled over to its neighbours.
TEST(ActionScriptParse, BadLinesAreReportedWithTheirLineAndNothingElse) {
    struct Case {
        const char* line;
        const char* error;  // expected to appear in the message
    };
    // Limits are tested just past their edge where that is cheap: 1300 is beyond the 1280 width
    // and -1 is below zero. The frame limit matches the time limit at 60 frames a second: 86400 *
    // 60 = 5184000.
    const Case cases[] = {
        {"tapp 1 2", "unknown verb 'tapp'"},
        {"tap 10", "usage: tap X Y"},
        {"tap 1300 10", "off the 1280x720 reference screen"},
        {"tap 10 -1", "off the 1280x720 reference screen"},
        {"tap ten 10", "X must be a number, not 'ten'"},
        {"wait -1", "must not be negative"},
        {"wait 1s", "SECONDS must be a number"},
        {"wait-frames 2.5", "whole number"},
        {"drag 1 2 3 4 0", "SECONDS must be more than 0"},
        {"drag-ui Bar/Rope to-nowhere Room/Door", "the target must be to-object|to-ui"},
        {"swipe 700 0", "must stay on the 1280x720 reference screen"},
        {"zoom 0", "FACTOR must be more than 0"},
        {"key home", "unknown key 'home'"},
        {"key back sideways", "must be 'down' or 'up'"},
        {"expect", "missing condition"},
        {"expect weather sunny", "unknown condition 'weather'"},
        {"expect window Settings ajar", "window state must be open|closed"},
        {"expect item rope", "item ITEM_ID present|absent"},
        {"expect puzzle Room/Safe completed", "Undefined|Completed|Failed"},
        {"expect scene A B", "condition usage: scene NAME"},
        {"wait-until object Room/Key active within 0", "time limit must be more than 0"},
        {"wait-until", "missing condition"},
        {"tap \"10 20", "unclosed quote"},
        {"touch 0 hovering 1 2", "unknown touch phase 'hovering'"},
        {"button 0 down", "1 (right) or 2 (middle)"},
        {"quit now", "usage: quit"},
        {"\"tap\" 1 2", "starts with a verb"},
        // Durations past a day are slips that would keep a run going for ever.
        {"wait 99999999999999999999", "SECONDS must be at most 86400 (a day)"},
        {"drag 1 2 3 4 1e9", "SECONDS must be at most 86400"},
        {"drag-ui Bar/Rope to-ui Bar/Slot 90000", "SECONDS must be at most 86400"},
        {"swipe 10 10 1e6", "SECONDS must be at most 86400"},
        {"wait-until log done within 1e7", "the time limit must be at most 86400"},
        {"wait-frames 999999999", "N must be at most 5184000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The bad line sits on line 3, after a comment and a blank line.
        const ParsedScript s = ParseScript(std::string("# probe\n\n") + c.line + "\nwait 1\n");
        ASSERT_EQ(s.errors.size(), 1u);
        EXPECT_EQ(s.errors[0].rfind("script:3: ", 0), 0u) << s.errors[0];
        EXPECT_NE(s.errors[0].find(c.error), std::string::npos) << s.errors[0];
        EXPECT_FALSE(s.ok());
    }
}

TEST(ActionScriptParse, EveryBadLineIsReportedNotJustTheFirst) {
    const ParsedScript s = ParseScript("tap 1 2\nfly\nwait\nquit\nhop\n");
    ASSERT_EQ(s.errors.size(), 3u);
    EXPECT_EQ(s.errors[0].rfind("script:2:", 0), 0u);
    EXPECT_EQ(s.errors[1].rfind("script:3:", 0), 0u);
    EXPECT_EQ(s.errors[2].rfind("script:5:", 0), 0u);
}

TEST(ActionScriptParse, ConditionsKeepTheirPartsAndFreeText) {
    const ParsedScript s = ParseScript(
        "expect log \"Level  started # 1\"   # a comment\n"
        "wait-until text HUD/Title Hello   world within 5\n"
        "wait-until log still waiting within\n"
        "expect pref music_volume 0.5\n"
        "expect object \"Room/Old Shelf\" inactive\n");
    ASSERT_TRUE(s.ok()) << s.errors.front();
    ASSERT_EQ(s.commands.size(), 5u);
    // Inside quotes the double space and the # survive; outside them the # starts a comment.
    EXPECT_EQ(s.commands[0].condition.args, std::vector<std::string>{"Level  started # 1"});

    const Command& waitText = s.commands[1];
    EXPECT_EQ(waitText.verb, Verb::WaitUntil);
    EXPECT_EQ(waitText.condition.kind, "text");
    // Unquoted words are joined by single spaces, so the three spaces between Hello and world
    // shrink to one. The trailing "within 5" is split off and ends up in numbers[0].
    EXPECT_EQ(waitText.condition.args, (std::vector<std::string>{"HUD/Title", "Hello world"}));
    EXPECT_FLOAT_EQ(waitText.numbers[0], 5.0f);
    // The text is put together again from the kind and the arguments, without the time limit.
    EXPECT_EQ(waitText.condition.text, "text HUD/Title Hello world");

    // "within" without a number is part of the text; the default limit applies.
    EXPECT_EQ(s.commands[2].condition.args, std::vector<std::string>{"still waiting within"});
    EXPECT_FLOAT_EQ(s.commands[2].numbers[0], kDefaultWithinSeconds);

    // Arguments stay strings, even when they look like numbers.
    EXPECT_EQ(s.commands[3].condition.args, (std::vector<std::string>{"music_volume", "0.5"}));
    EXPECT_EQ(s.commands[4].condition.args, (std::vector<std::string>{"Room/Old Shelf", "inactive"}));
    EXPECT_EQ(s.commands[4].line, 5);
}

TEST(ActionScriptParse, GesturesAndRawVerbs) {
    const ParsedScript s = ParseScript(
        "drag 0 0 1280 720\n"
        "drag-ui Bar/Slot1 to-object Room/Door 1.5\n"
        "key Back down\n"
        "touch 2 Ended 10.5 -3\n"
        "pinch 1.25 960 540\n");
    ASSERT_TRUE(s.ok()) << s.errors.front();
    // A drag stores its two points in numbers[0] to numbers[3], so the duration is numbers[4];
    // left out here, it takes the default. The corner 1280 720 still counts as on the screen.
    EXPECT_FLOAT_EQ(s.commands[0].numbers[4], kDefaultDragSeconds);
    EXPECT_TRUE(s.commands[1].toObject);
    // Source first, then target; to-object or to-ui decides toObject.
    EXPECT_EQ(s.commands[1].paths, (std::vector<std::string>{"Bar/Slot1", "Room/Door"}));
    // The ends of drag-ui are paths, so its duration is numbers[0] and not numbers[4] as for drag.
    EXPECT_FLOAT_EQ(s.commands[1].numbers[0], 1.5f);
    EXPECT_EQ(s.commands[2].key, KeyCode::Back);
    EXPECT_EQ(s.commands[2].keyAction, KeyAction::Down);
    EXPECT_EQ(s.commands[3].count, 2);
    EXPECT_EQ(s.commands[3].phase, TouchPhase::Ended);
    // Raw touches may lie off the screen: -3 is accepted here, whereas tap refuses -1.
    EXPECT_EQ(s.commands[3].numbers, (std::vector<float>{10.5f, -3.0f}));
    EXPECT_EQ(s.commands[4].verb, Verb::Pinch);
}

TEST(ActionScriptParse, DurationsUpToADayAndALeadingByteOrderMarkAreFine) {
    // The three leading bytes are the UTF-8 byte order mark; left in place they would become part
    // of the first word, and wait would be an unknown verb. The limit is inclusive, so exactly
    // 86400 passes.
    const ParsedScript s = ParseScript("\xEF\xBB\xBFwait 86400\ndrag 1 2 3 4 86400\n");
    ASSERT_TRUE(s.ok()) << s.errors.front();
    ASSERT_EQ(s.commands.size(), 2u);
    EXPECT_EQ(s.commands[0].verb, Verb::Wait);
    EXPECT_FLOAT_EQ(s.commands[1].numbers[4], kMaxSeconds);
}

// What is not a script file is one error, never an empty script that passes or a read that
// does not end.
TEST(ActionScriptParse, FilesThatAreNotScriptsAreOneError) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("bq-script-files-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        // The inner block closes the stream, so the whole file is written out before it is loaded.
        std::ofstream big(dir / "big.txt", std::ios::binary);
        // With its newline each line is 1024 bytes. The loop also runs when written equals the
        // limit, so the file ends up past it: a limit of 4194304 bytes gives 4097 lines. All of
        // them are comments, so nothing but the size can be at fault.
        const std::string line(1023, '#');
        for (size_t written = 0; written <= kMaxScriptBytes; written += 1024) big << line << '\n';
    }
    struct Case {
        std::string path;
        const char* error;
    };
    // /dev/zero never reaches an end, so it has to be refused by its file type before any reading
    // starts.
    const Case cases[] = {
        {"/nonexistent/probe.txt", "cannot read '/nonexistent/probe.txt': no such file"},
        {dir.string(), "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {(dir / "big.txt").string(), "larger than 4 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const ParsedScript s = LoadScriptFile(c.path);
        ASSERT_EQ(s.errors.size(), 1u);
        EXPECT_NE(s.errors[0].find(c.error), std::string::npos) << s.errors[0];
        // A caller that looked at the commands alone would take this for an empty script, which is
        // why the error count is checked first.
        EXPECT_TRUE(s.commands.empty());
    }
    fs::remove_all(dir);
}

}  // namespace
