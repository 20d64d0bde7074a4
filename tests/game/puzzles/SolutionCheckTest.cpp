// The layout check of every puzzle family: all authored content passes, and each kind of broken
// layout is named by file, object and key.
#include "app/RegisterTypes.h"
#include "engine/scene/AssetDatabase.h"
#include "game/puzzles/common/SolutionCheck.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

using Puzzles::Common::SolutionChecks;

namespace {

class SolutionCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::RegisterAllTypes();
        saved = engine::AssetDatabase::Get().Roots();
    }
    void TearDown() override { engine::AssetDatabase::Get().SetRoots(saved); }
    std::vector<std::string> saved;
};

TEST_F(SolutionCheckTest, EveryAuthoredLayoutIsSolvable) {
    engine::AssetDatabase::Get().AddRoot(BQ_TEST_CONTENT_DIR);
    const auto result = SolutionChecks::CheckAll();
    for (const auto& p : result.problems) ADD_FAILURE() << p.Describe();
    // Level1's ring, the test levels' ring and lamps, and the blocks overlay at least.
    EXPECT_GE(result.puzzlesChecked, 4);
}

TEST_F(SolutionCheckTest, BrokenLayoutsNameFileObjectAndKey) {
    engine::AssetDatabase::Get().AddRoot(BQ_FIXTURE_DIR);
    struct Case {
        const char* scene;
        const char* object;  // empty: the loader refused the file; its message names both
        const char* key;
        const char* says;
    };
    const Case cases[] = {
        // the ring
        {"IndexOutOfRange", "Ring/Field/Cell2/Tile2", "_index", "7 is outside the field's cells 0..2"},
        {"EmptyField", "Ring/Field", "_cells", "no cells"},
        {"MissingTile", "", "", "object 'Ring', key 'FifteenPuzzle._validCombination[1]': no object with id 't9'"},
        {"Unsolvable", "Ring", "_field", "cannot be solved"},
        {"WrongSolution", "Ring", "_validCombination", "does not end solved"},
        // the blocks
        {"BlocksNoWinItem", "Blocks/Board/Exit", "_winItem", "names no block"},
        {"BlocksUnsolvable", "Blocks/Board/Exit", "_winItem", "cannot reach the exit"},
        {"BlocksOffBoard", "Blocks/Board/Cart", "position", "sliding up off the board"},
        {"BlocksWrongHint", "Blocks/Board/Hints/Hint", "position", "step 0: 'Cart' cannot slide"},
        // the lamps of the worked example
        {"LampsUnsolvable", "Lamps", "_field", "can never light every lamp"},
        {"LampsHintsLeaveDark", "Lamps/Hints", "children", "lamps still dark"},
        // the hex board
        {"HexStatesShort", "Hex", "_validItemStates", "has 1 states for 2 cells"},
        {"HexStateOutOfRange", "Hex", "_validItemStates[1]", "4 is outside the states 0..3 of tile 'Tile1'"},
        // the locks and the water vessels
        {"LockStateOutOfRange", "Lock", "_validItemStates[1]", "3 is outside the states 0..1 of piece 'Piece1'"},
        {"LockRestartSolves", "Lock", "_validItemStates", "a restart puts every lock piece in state 1"},
        {"VesselsUnsolvable", "Vessels", "_validItemStates", "no pours and taps reach the pattern"},
        {"VesselsHintPoursNothing", "Vessels/Hints/Hint1", "place", "the pour moves no water"},
        // the route grid, the arrow path and the memory cards
        {"RouteUnsolvable", "Route", "_field", "no stroke from a start cell visits every open cell"},
        {"RouteHintsJump", "Route/Hints", "children", "not one stroke the board allows"},
        {"ArrowsUnsolvable", "Path", "_cells", "no stroke from the start cell covers every cell"},
        {"CardsOddPair", "Cards/Card0", "cardFaceNum", "pair 0 is on 3 card(s)"},
        {"CardsHintsMismatch", "Cards/Hints/Hint1", "target", "is not the partner"},
        // the symbol series
        {"SymbolsTargetShort", "Symbols/Target1", "ItemsState", "has 1 states for 2 knobs"},
        {"SymbolsRepeatedTarget", "Symbols/Target2", "ItemsState", "the states of the target before it"},
        // the labyrinth
        {"LabyrinthBallMisnamed", "Labyrinth/Marble", "name", "only an object named \"Ball\" enters the finish"},
        {"LabyrinthStartElsewhere", "Labyrinth/Ball", "transform.position", "every restart puts the ball at (0, 610, 0)"},
        // the press sequences (the window starts as zeros, so (0, 1) is won by pressing 1 alone)
        {"BellsUnknownIndex", "Bells", "_validSequence[2]", "5 is the index of no piece"},
        {"BellsNoDelay", "Bells", "_failDelay", "could never be won"},
        {"BellsHintsShort", "Bells/Hints", "children", "do not complete the sequence"},
        {"BellsHintsPastWin", "Bells/Hints/Hint1", "target", "already complete at hint 0"},
        // the light box
        {"LensBoxHintsShort", "LensBoxPuzzle/Hints", "children", "leave the ray short of every target"},
        // the cubes lift
        {"CubesUnsolvable", "CubesPuzzle", "_targets", "no sequence of moves"},
        // the latch safe (every number the dial passes counts)
        {"SafeCodeUnreachable", "Safe", "_validSequence[1]", "cannot turn from 1 to 3 without passing a number not yet entered"},
        {"SafeCodeRepeats", "Safe", "_validSequence[2]", "1 comes twice"},
        {"SafeCodeOffDial", "Safe", "_validSequence[1]", "6 is not on the dial (numbers 0..5)"},
        // the colour grid
        {"Cage8Unsolvable", "Cage", "children", "no sequence of the grid's arrows"},
        {"Cage8HintsLeaveUnmatched", "Cage/Hints", "children", "the hints end with discs off"},
        // the connection tiles (a turn is compared signed: from 0 it is -60, never 300)
        {"ConnectionsTargetNeverMet", "Board/Tile1", "_targetRot", "300 is never met turning from 0 degrees"},
        {"ConnectionsHintsLeaveOff", "Board/Hints", "children", "the hints end with tiles off their target angles"},
        // the cage circuit
        {"CageLockNeverOpens", "Cage", "children", "no setting of the switches powers every latch"},
        {"CageLockTargetsLeaveClosed", "Cage", "children", "the switches' target states leave a latch unpowered"},
        // the origami station
        {"OrigamiRequiredUnfoldable", "Origami", "_requiredItems[0]", "no button gives its colour"},
        {"OrigamiHintsFoldTwice", "Origami/Hints/Hint3", "target", "folds the same figure and colour as an earlier hint"},
        {"OrigamiHintsFoldNothingNeeded", "Origami/Hints", "children", "fold no figure the level needs"},
        {"OrigamiHintsPastFold", "Origami/Hints", "children", "go on after the last fold"},
        // the rotating plates
        {"Plates9Blocked", "Plates", "_plates", "no order of turns brings every plate onto its goal"},
        {"Plates9HintsOutsideIn", "Plates/Hints/Hint0", "target", "'Outer' cannot snap yet"},
        {"Plates9StartsPast", "Plates/A", "rightDir", "already past its goal 90"},
        // the hex triangles (a scene component: the check reads the taps' wiring)
        {"Hex9Short", "Hex", "triangles", "5 triangles; the hexagon is read from triangles 0 to 5"},
        {"Hex9TapShowsAnother", "Hex/Tap2", "OnClick", "does not show its triangle 'Tri2'"},
        {"Hex9NoHidingTap", "Hex", "trianglesInteracts[3]", "the first child of 'Tap3' carries no Clickable"},
        // the foundry moulds: half turns never bring mould 3 across mould 4
        {"Foundry9Unsolvable", "Foundry", "children", "no sequence of taps on the moulds"},
        {"Foundry9HintsLeaveUncast", "Foundry/Hints", "children", "the hints end before the casting"},
        // every family
        {"HintWithoutPiece", "Blocks/Board/Hints/Hint", "target", "names no piece"},
        {"PlaceNoPieceFits", "Blocks/Board/Socket", "kind", "kind 2: no piece"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        const auto result = SolutionChecks::CheckScene(c.scene);
        ASSERT_EQ(result.problems.size(), 1u) << (result.problems.empty() ? "" : result.problems[1 % result.problems.size()].Describe());
        const auto& p = result.problems[0];
        EXPECT_EQ(p.file, std::string("scenes/") + c.scene + ".json");
        EXPECT_EQ(p.object, c.object);
        EXPECT_EQ(p.key, c.key);
        EXPECT_NE(p.message.find(c.says), std::string::npos) << p.Describe();
    }
    // A layout the hints solve passes.
    const auto good = SolutionChecks::CheckScene("BlocksSolvedByHints");
    EXPECT_TRUE(good.problems.empty()) << good.problems.front().Describe();
    EXPECT_EQ(good.puzzlesChecked, 1);
    const auto poured = SolutionChecks::CheckScene("VesselsSolvedByHints");
    EXPECT_TRUE(poured.problems.empty()) << poured.problems.front().Describe();
    EXPECT_EQ(poured.puzzlesChecked, 1);
}

// Sizes no board has (a hostile or mistyped file) are cells far away, not a numeric overflow.
TEST_F(SolutionCheckTest, BlocksOfAbsurdSizeAreChecked) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("bq-blocks-" + std::to_string(::getpid()));
    fs::create_directories(root / "puzzles");
    std::string doc, error;
    ASSERT_TRUE(engine::AssetDatabase::Get().ReadText("puzzles/Fifteen8Puzzle", {".json"}, doc, error)) << error;
    const size_t size = doc.find("\"size\"");
    ASSERT_NE(size, std::string::npos);
    doc.replace(size, doc.find(']', size) - size + 1, "\"size\": [1e30, 1e30, 1]");
    std::ofstream(root / "puzzles" / "Huge.json") << doc;
    engine::AssetDatabase::Get().AddRoot(root.string());
    const auto result = SolutionChecks::CheckPrefab("puzzles/Huge");
    EXPECT_EQ(result.puzzlesChecked, 1);
    fs::remove_all(root);
}

}  // namespace
