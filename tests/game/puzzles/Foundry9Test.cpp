// The foundry moulds: the turn rule and its rounding, the search the layout check runs, and
// play: the two pours come in turn, taps while a mould turns are dropped, a carried mould turns
// with the one beneath it, and a restart puts the moulds back but keeps the first pour.
#include "PuzzleFixture.h"

#include "engine/core/Transform.h"
#include "game/puzzles/foundry/Foundry9Puzzle.h"
#include "game/puzzles/foundry/Foundry9Rules.h"

using namespace engine;
using namespace game;
using namespace Puzzles::Common;

namespace {
// One bit per mould, so a tap that turns several at once is written as an or of these: kMold3 |
// kMold2 is 3.
constexpr uint8_t kMold2 = 1, kMold3 = 2, kMold4 = 4;
}

// Rounding comes before wrapping, so 359.9999 becomes 360 and then 0, never 360. Halves go to the
// even neighbour: 180.5 gives 180 but 181.5 gives 182. Negative angles and angles past a full
// circle come back into 0 to 359, as -90 to 270 and 450 to 90.
TEST(Foundry9Rules, TurnsRoundToWholeDegreesInsideOneCircle) {
    struct Case {
        float degrees;
        int32_t expected;
    };
    const Case cases[] = {
        {359.9999f, 0}, {-0.0001f, 0}, {180.5f, 180}, {181.5f, 182}, {0.5f, 0}, {-90.0f, 270}, {450.0f, 90},
    };
    for (const auto& c : cases) EXPECT_EQ(Foundry9Rules::WholeDegrees(c.degrees), c.expected) << c.degrees;
}

TEST(Foundry9Rules, ThePoursAskForDifferentStandsAndComeInTurn) {
    struct Case {
        Foundry9Rules::Turns turns;  // mould 2, 3, 4
        bool firstPour, casting;
    };
    // Only the differences between moulds count, and a half turn changes nothing. The first pour
    // wants moulds 2 and 3 in line; the casting wants mould 3 across mould 2 and mould 2 in line
    // with mould 4. {45, 315, 45} casts because 315 - 45 is 270, a quarter off, while 45 - 45 is
    // 0. {100, 10, 10} fails both, since mould 2 is a quarter off the other two.
    const Case cases[] = {
        {{0, 0, 0}, true, false},     {{180, 0, 0}, true, false},  {{90, 0, 0}, false, false},
        {{0, 90, 0}, false, true},    {{180, 270, 0}, false, true}, {{100, 10, 10}, false, false},
        {{45, 315, 45}, false, true}, {{270, 0, 90}, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Foundry9Rules::FirstPourReady(c.turns), c.firstPour) << c.turns[0] << " " << c.turns[1] << " " << c.turns[2];
        EXPECT_EQ(Foundry9Rules::CastingReady(c.turns), c.casting) << c.turns[0] << " " << c.turns[1] << " " << c.turns[2];
    }

    // Each tap is a mask of moulds and the degrees it adds to them. From {90, 0, 0} the shortest
    // way is {180, 0, 0}, which makes the first pour, then {270, 90, 0}, then {0, 90, 0}, which
    // casts.
    const std::vector<Foundry9Rules::Tap> taps{{kMold2, 90}, {kMold3 | kMold2, 90}, {kMold4, 90}};
    EXPECT_EQ(Foundry9Rules::TapsToCast({90, 0, 0}, taps), 3) << "mould 2 square, mould 3 across, mould 2 square again";
    // The stand has to be left and found again: {90, 90, 0} makes the first pour and {180, 90, 0}
    // casts.
    EXPECT_EQ(Foundry9Rules::TapsToCast({0, 90, 0}, taps), 2) << "a start standing for the casting still needs the first pour";
    // The one tap adds the same 90 to all three, so mould 2 stays a quarter off mould 3 and the
    // first pour never comes; the search has to end with -1 rather than run on.
    const std::vector<Foundry9Rules::Tap> together{{kMold2 | kMold3 | kMold4, 90}};
    EXPECT_EQ(Foundry9Rules::TapsToCast({90, 0, 0}, together), -1) << "moulds that only turn together never change their stand";
    // Modulo 180 nothing moves here, so moulds 2 and 3 keep their quarter between them and the
    // first pour is out of reach.
    const std::vector<Foundry9Rules::Tap> halves{{kMold2, 180}, {kMold3, 180}};
    EXPECT_EQ(Foundry9Rules::TapsToCast({90, 0, 0}, halves), -1) << "half turns never bring mould 3 across";
}

// Plays the puzzle through real clicks and elapsed time. Build sets the table up and opens it, and
// the two listeners count the pours, so a test can tell a pour raised twice from one raised once.
// Index i in molds is mould i + 2.
class Foundry9Play : public PuzzleFixture {
protected:
    Foundry9Puzzle* foundry = nullptr;
    Transform* table = nullptr;
    std::array<Foundry9Mold*, 3> molds{};
    PuzzleActivator* activator = nullptr;
    int firstPours = 0, castings = 0;

    void SetUp() override {
        PuzzleFixture::SetUp();
        RegisterFoundry9Types();
    }

    /// Moulds 2, 3 and 4 at these turns on a table turned `tableTurn` in the world; mould 3
    /// carries mould 2.
    void Build(const Foundry9Rules::Turns& turns, float tableTurn = 0.0f) {
        MakeCamera();
        level = MakeLevel();
        auto* root = GameObject::Create("Foundry");
        // The root stays inactive while moulds, references and listeners are attached; opening it
        // is left to StartPuzzle below.
        root->SetActive(false);
        foundry = root->AddComponent<Foundry9Puzzle>();
        table = GameObject::Create("Molds", root->transform())->transform();
        table->SetLocalEulerAngles({0.0f, tableTurn, 0.0f});
        for (int i = 0; i < 3; ++i) {
            auto* go = GameObject::Create("Mold" + std::to_string(i + 2), table);
            go->transform()->SetLocalEulerAngles({0.0f, static_cast<float>(turns[i]), 0.0f});
            molds[i] = go->AddComponent<Foundry9Mold>();
        }
        // Carrying goes one way: a tap on mould 3 also turns mould 2, but a tap on mould 2 leaves
        // mould 3 where it is.
        molds[1]->_carries.push_back(Ref<Foundry9Mold>(molds[0]));
        foundry->molds.Reset(table);
        foundry->mold2.Reset(molds[0]->transform());
        foundry->mold3.Reset(molds[1]->transform());
        foundry->mold4.Reset(molds[2]->transform());
        // Attached before the puzzle opens, so a pour raised during opening would be counted too.
        foundry->OnPlate3Check.AddListener([this] { ++firstPours; });
        foundry->OnPlate4Check.AddListener([this] { ++castings; });
        activator = MakeActivator(foundry);
        level->StartPuzzle(activator);
    }
    void TapAndWait(int mold) {
        molds[mold]->Click();
        // Long enough for a quarter turn to end; a shorter wait would let the next tap fall into
        // the turn and be dropped.
        Seconds(0.6f);
    }
    // Reads the local angle, so the table's own turn stays out of it, and rounds away what the
    // animation leaves behind the decimal point.
    int32_t Turn(int mold) const { return Foundry9Rules::WholeDegrees(molds[mold]->transform()->LocalEulerAngles().y); }
};

TEST_F(Foundry9Play, TheFirstPourThenTheCastingWinOnATurnedTable) {
    Build({90, 0, 0}, 37.0f);
    TapAndWait(0);
    EXPECT_EQ(firstPours, 1);
    EXPECT_TRUE(foundry->FirstPourDone());
    EXPECT_EQ(foundry->State(), PuzzleState::Undefined);
    TapAndWait(1);  // mould 3 a quarter on, mould 2 with it: still square, so no second first pour
    EXPECT_EQ(Turn(0), 270);
    EXPECT_EQ(Turn(1), 90);
    EXPECT_EQ(firstPours, 1);
    EXPECT_EQ(castings, 0) << "mould 2 stands across mould 4";
    TapAndWait(0);
    EXPECT_EQ(castings, 1);
    EXPECT_EQ(foundry->State(), PuzzleState::Completed);
    // The completion is counted after some further frames, which also gives a second one the
    // chance to show up.
    Frame(30);
    EXPECT_EQ(completes, 1);
    // Mould 2 already reads 0 from the winning tap (270 + 90), so a turn wrongly taken here would
    // read 90.
    TapAndWait(0);
    EXPECT_EQ(Turn(0), 0) << "a finished casting takes no more turns";
}

TEST_F(Foundry9Play, TapsDuringATurnAreDroppedAndARestartKeepsTheFirstPour) {
    Build({90, 0, 0});
    // Build has already opened the table, so it is closed again to try a tap on it.
    level->StopActivePuzzle();
    TapAndWait(0);
    EXPECT_EQ(Turn(0), 90) << "a table the level has not opened takes no turns";
    level->StartPuzzle(activator);
    molds[0]->Click();
    molds[0]->Click();
    // Mould 4 is not the one turning, yet its tap is dropped too: one turn locks the whole table.
    molds[2]->Click();
    EXPECT_TRUE(foundry->Turning());
    Seconds(0.6f);
    EXPECT_FALSE(foundry->Turning());
    EXPECT_EQ(Turn(0), 180) << "one quarter, not two";
    EXPECT_EQ(Turn(2), 0);
    EXPECT_EQ(firstPours, 1);

    molds[1]->Click();
    Frame(5);
    // Mould 2 was on its way from 180 and mould 3 from 0. The restart must drop that turn and go
    // back to the start {90, 0, 0}, not to the stand before the tap.
    foundry->Restart();  // in the middle of a turn
    EXPECT_FALSE(foundry->Turning());
    EXPECT_EQ(Turn(0), 90);
    EXPECT_EQ(Turn(1), 0);
    EXPECT_TRUE(foundry->FirstPourDone());
    // Gives {180, 90, 0}, which casts in a single tap only because the first pour was kept; moulds
    // 2 and 3 are never in line after the restart.
    TapAndWait(1);  // from the start, with the first pour made: mould 3 across, mould 2 square
    EXPECT_EQ(castings, 1);
    EXPECT_EQ(firstPours, 1);
}

TEST_F(Foundry9Play, TheChecksMeasureOneMouldFromAnotherAsTheyStand) {
    Build({90, 0, 0}, 200.0f);
    // The result is the first mould's turn less the second's, 90 - 0; the other way round it would
    // be 270. The table's 200 degrees cancel out.
    EXPECT_EQ(Foundry9Puzzle::RelativeTurn(*foundry->mold2, *foundry->mold3), 90);
    EXPECT_FALSE(foundry->Plate3Check());
    EXPECT_EQ(firstPours, 0);
    // Setting the transform directly bypasses the carrying, so mould 2 stays at 90. The difference
    // of 179.9996 must round to 180 for the moulds to count as in line.
    molds[1]->transform()->SetLocalEulerAngles({0.0f, 269.9996f, 0.0f});
    EXPECT_EQ(Foundry9Puzzle::RelativeTurn(*foundry->mold3, *foundry->mold2), 180);
    EXPECT_TRUE(foundry->Plate3Check()) << "a check called by a scene event raises its event";
    EXPECT_EQ(firstPours, 1);
    // Now mould 2 at 90 is a quarter off mould 3 and a half turn off mould 4 at 270, which is a
    // casting stand.
    molds[1]->transform()->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    molds[2]->transform()->SetLocalEulerAngles({0.0f, 270.0f, 0.0f});
    EXPECT_TRUE(foundry->Plate4Check());
    EXPECT_EQ(castings, 1);
}
