// The layout check over every authored sliding-tiles puzzle, and what it says about broken ones.
#include "game/puzzles/fifteen/FifteenLayoutCheck.h"

#include <gtest/gtest.h>

#include <string>

using game::FifteenLayoutCheck;

TEST(FifteenLayouts, EveryAuthoredLayoutIsSolvedByItsSolution) {
    int found = 0;
    // Each problem becomes its own failure, so one run lists all broken layouts and not just the
    // first.
    for (const char* root : {BQ_CONTENT_ROOT, BQ_TEST_CONTENT_DIR})
        for (const auto& p : FifteenLayoutCheck::CheckTree(root, &found)) ADD_FAILURE() << p.Describe();
    // A wrong path would yield no problems either; the count shows that layouts were really read.
    EXPECT_GE(found, 1) << "the test level's ring at least";
}

TEST(FifteenLayouts, BrokenLayoutsNameFileObjectAndKey) {
    struct Case {
        const char* file;
        const char* object;
        const char* key;
        const char* says;
    };
    const Case cases[] = {
        {"IndexOutOfRange", "Ring/Field/Cell2/Tile2", "_index", "7 is outside the field's cells 0..2"},
        {"EmptyField", "Ring/Field", "_cells", "no cells"},
        {"MissingTile", "Ring", "_validCombination[1]", "\"t9\""},
        {"Unsolvable", "Ring", "_field", "cannot be solved"},
        {"WrongSolution", "Ring", "_validCombination", "does not end solved"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = std::string(BQ_FIXTURE_DIR "/") + c.file + ".json";
        const auto problems = FifteenLayoutCheck::CheckFile(path);
        // Each broken file must give exactly one problem, with no follow-up reports from the same
        // fault. The ASSERT also guards problems[0] below.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].file, path);
        EXPECT_EQ(problems[0].object, c.object);
        EXPECT_EQ(problems[0].key, c.key);
        // File, object and key are compared whole, the message by a fragment, so its wording can
        // change around that part.
        EXPECT_NE(problems[0].message.find(c.says), std::string::npos) << problems[0].Describe();
    }
}
