// The connection tiles: the reading and the turn rule on plain numbers (a turn is compared as a
// signed angle, so from 0 it is -60 and never 300), and play: the match is judged as a turn
// starts, taps during a turn are dropped, a restart puts the start angles back.
#include "PuzzleFixture.h"

#include "engine/core/Transform.h"
#include "game/puzzles/connections/ConnectionsPuzzle.h"
#include "game/puzzles/connections/ConnectionsRules.h"

using namespace engine;
using namespace game;
using namespace Puzzles::Common;

TEST(ConnectionsRules, ReadingsRoundHalvesToEvenAndStayBelow360) {
    const struct {
        float degrees;
        int reading;
    } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-60.0f, 300}, {299.7f, 300}, {359.6f, 0}, {420.0f, 60}};
    for (const auto& c : cases) EXPECT_EQ(ConnectionsRules::Reading(c.degrees), c.reading) << c.degrees;
}

TEST(ConnectionsRules, TurnsAreComparedSignedWithoutReduction) {
    const struct {
        float from, target;
        int taps;  ///< -1: no turn ever matches
    } cases[] = {
        {0, -60, 1},    // the first turn from 0 is -60 ...
        {0, 300, -1},   // ... so 300 is never met, though the picture would look the same
        {0, 0, 6},      // a tile already on 0 comes back after a full round
        {300, 240, 1},  // from 300 the turns are positive again
        {60, 0, 1},
        {0, 240, 2},
        {30, -30, 1},   // off-grid starts keep their own six angles
        {0, 90, -1},
        {0.4f, -60, 1}, // read and rounded first
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConnectionsRules::TapsToTarget(c.from, c.target), c.taps) << c.from << " -> " << c.target;
}

class ConnectionsPlay : public PuzzleFixture {
protected:
    ConnectionsPuzzle* board = nullptr;
    std::vector<ConnectionsItem*> tiles;

    void SetUp() override {
        PuzzleFixture::SetUp();
        RegisterConnectionsTypes();
    }

    /// One tile per (start angle, target); each turns a picture child.
    void Build(std::vector<std::pair<float, float>> layout, bool open = true) {
        MakeCamera();
        level = MakeLevel();
        auto* root = GameObject::Create("Board");
        root->SetActive(false);
        board = root->AddComponent<ConnectionsPuzzle>();
        for (auto [start, target] : layout) {
            auto* go = GameObject::Create("Tile", root->transform());
            auto* image = GameObject::Create("Image", go->transform())->transform();
            image->SetLocalEulerAngles({0, 0, start});
            auto* tile = go->AddComponent<ConnectionsItem>();
            tile->_imageTrans.Reset(image);
            tile->_targetRot = target;
            tiles.push_back(tile);
        }
        if (open) level->StartPuzzle(MakeActivator(board));
        else root->SetActive(true);
    }
    static float Angle(ConnectionsItem* t) { return t->Image()->LocalEulerAngles().z; }
};

TEST_F(ConnectionsPlay, TheMatchIsJudgedAsTheTurnStartsAndTapsMidTurnAreDropped) {
    Build({{0, -60}, {0, 240}});
    tiles[0]->PointerDown();
    EXPECT_TRUE(tiles[0]->isPlaced) << "the turn from 0 is judged as -60 before the picture moves";
    tiles[0]->PointerDown();
    Seconds(0.3f);
    EXPECT_NEAR(Angle(tiles[0]), 300.0f, 0.01f) << "the tap during the turn was dropped";
    EXPECT_TRUE(tiles[0]->isPlaced);

    tiles[1]->PointerDown();
    Seconds(0.3f);
    EXPECT_FALSE(tiles[1]->isPlaced);
    EXPECT_EQ(board->State(), PuzzleState::Undefined);
    tiles[1]->PointerDown();
    EXPECT_EQ(board->State(), PuzzleState::Completed) << "the win is told as the last turn starts";
    Seconds(0.3f);
    EXPECT_NEAR(Angle(tiles[1]), 240.0f, 0.01f);
    tiles[1]->PointerDown();
    Seconds(0.3f);
    EXPECT_NEAR(Angle(tiles[1]), 240.0f, 0.01f) << "a won board turns no more";
    EXPECT_EQ(completes, 1);
}

TEST_F(ConnectionsPlay, ARestartPutsTheStartAnglesBackEvenMidTurn) {
    Build({{120, 0}, {240, 240}, {0, 240}});  // the last tile keeps the board unsolved
    EXPECT_FALSE(tiles[0]->isPlaced);
    tiles[0]->PointerDown();
    Seconds(0.3f);
    tiles[0]->PointerDown();  // 60 -> 0: placed, then the restart lands mid-turn
    EXPECT_TRUE(tiles[0]->isPlaced);
    board->Restart();
    Seconds(0.3f);
    EXPECT_NEAR(Angle(tiles[0]), 120.0f, 0.01f);
    EXPECT_FALSE(tiles[0]->isPlaced);
    tiles[0]->PointerDown();
    Seconds(0.3f);
    EXPECT_NEAR(Angle(tiles[0]), 60.0f, 0.01f) << "the restarted tile turns again";

    // A tile on its target as created counts as placed, and a tap turns it off again.
    EXPECT_TRUE(tiles[1]->isPlaced);
    tiles[1]->PointerDown();
    EXPECT_FALSE(tiles[1]->isPlaced) << "240 -> 180";
}

TEST_F(ConnectionsPlay, ABoardNotOpenTakesNoTaps) {
    Build({{0, -60}}, false);
    tiles[0]->PointerDown();
    EXPECT_EQ(board->State(), PuzzleState::Undefined) << "a win made before opening would never reach the level";
    EXPECT_NEAR(Angle(tiles[0]), 0.0f, 0.01f);
    level->StartPuzzle(MakeActivator(board));
    tiles[0]->PointerDown();
    EXPECT_EQ(board->State(), PuzzleState::Completed);
}
