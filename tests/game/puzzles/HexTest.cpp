// The hex board: a tap turns one lever a sixth of a turn, the valid pattern freezes the board
// and is told once the finish light has shown, and the lesson points at the first tile still
// wrong and lets only that one turn.
#include "PuzzleFixture.h"

#include "game/level/Tutorial.h"
#include "game/level/TutorialManager.h"
#include "game/puzzles/hex/HexPuzzle.h"
#include "game/puzzles/hex/HexTutorialStep.h"

#include <cmath>

using namespace engine;
using namespace game;
using namespace Puzzles::Common;

class HexPlay : public PuzzleFixture {
protected:
    HexPuzzle* board = nullptr;
    PuzzleActivator* act = nullptr;
    std::vector<HexPuzzleItem*> tiles;
    std::vector<GameObject*> lights;

    void SetUp() override {
        PuzzleFixture::SetUp();
        RegisterHexTypes();
    }

    /// One row of tiles with six states each, at the given start states; the board is opened.
    void Build(const std::vector<int32_t>& start, const std::vector<int32_t>& valid) {
        MakeCamera();
        level = MakeLevel();
        auto* root = GameObject::Create("Hex");
        root->SetActive(false);
        auto* field = GameObject::Create("Field", root->transform())->AddComponent<HexPuzzleField>();
        auto& cells = FieldOf<std::vector<Ref<HexPuzzleFieldCell>>>(field, "HexPuzzleField", "_cells");
        for (size_t i = 0; i < start.size(); ++i) {
            auto* cell = GameObject::Create("Cell" + std::to_string(i), field->transform())->AddComponent<HexPuzzleFieldCell>();
            cell->SetIndexForAuthoring(static_cast<int32_t>(i));
            cells.emplace_back(cell);
            auto* tile = GameObject::Create("Tile" + std::to_string(i), cell->transform())->AddComponent<HexPuzzleItem>();
            FieldOf<int32_t>(tile, "PuzzleItem", "_statesLimit") = 6;
            FieldOf<int32_t>(tile, "PuzzleItem", "_state") = start[i];
            FieldOf<Ref<Transform>>(tile, "HexPuzzleItem", "_lever").Reset(GameObject::Create("Lever", tile->transform())->transform());
            auto* light = GameObject::Create("Light", tile->transform());
            FieldOf<Ref<GameObject>>(tile, "HexPuzzleItem", "_completeObject").Reset(light);
            lights.push_back(light);
            tiles.push_back(tile);
        }
        board = root->AddComponent<HexPuzzle>();
        FieldOf<Ref<HexPuzzleField>>(board, "HexPuzzle", "_field").Reset(field);
        FieldOf<std::vector<int32_t>>(board, "HexPuzzle", "_validItemStates") = valid;
        act = MakeActivator(board);
        level->StartPuzzle(act);
    }

    /// The lever's x axis, as the player sees it turned.
    static Vector2 LeverPointing(const HexPuzzleItem* tile) {
        const Vector3 x = tile->Lever()->LocalRotation() * Vector3(1, 0, 0);
        return {x.x, x.y};
    }
};

TEST_F(HexPlay, EachTapTurnsTheLeverMinusSixtyDegreesAndTheSixthComesHome) {
    Build({0, 0}, {3, 3});
    auto* tile = tiles[0];
    for (int tap = 1; tap <= 6; ++tap) {
        tile->Click();
        const float rad = static_cast<float>(-60 * tap) * 3.14159265f / 180.0f;
        const Vector2 p = LeverPointing(tile);
        EXPECT_EQ(tile->State(), tap % 6) << "tap " << tap;
        EXPECT_NEAR(p.x, std::cos(rad), 1e-4f) << "tap " << tap;
        EXPECT_NEAR(p.y, std::sin(rad), 1e-4f) << "tap " << tap << ": clockwise, a sixth of a turn";
    }
    EXPECT_EQ(tiles[1]->State(), 0) << "a tap turns its own tile only";
}

TEST_F(HexPlay, TheValidPatternFreezesTheBoardAndIsToldAfterTheLight) {
    Build({5, 2}, {0, 2});
    EXPECT_FALSE(lights[0]->ActiveSelf()) << "the finish light waits for the win";
    tiles[0]->Click();
    EXPECT_EQ(board->State(), PuzzleState::Completed);
    EXPECT_TRUE(lights[0]->ActiveSelf() && lights[1]->ActiveSelf());
    tiles[1]->Click();
    EXPECT_EQ(tiles[1]->State(), 2) << "a finished board turns no tile";
    EXPECT_FALSE(tiles[0]->Active());
    // No animation on the lights: a second of light, then half a second, then the win.
    Seconds(1.3f);
    EXPECT_EQ(completes, 0);
    Seconds(0.4f);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(lights[0]->ActiveSelf()) << "the solved board stays lit";
}

TEST_F(HexPlay, ARestartBeforeTheWinIsToldStillEndsInTheWin) {
    // The tiles keep their rotation through a restart, so a board still in its pattern is won.
    Build({5}, {0});
    tiles[0]->Click();
    board->Restart();
    EXPECT_EQ(board->State(), PuzzleState::Completed);
    Seconds(1.7f);
    EXPECT_EQ(completes, 1);
}

TEST_F(HexPlay, TheLessonPointsAtTheFirstWrongTileAndOnlyThatOneTurns) {
    Build({0, 4, 1}, {0, 5, 2});
    auto* lessonRoot = GameObject::Create("Lesson");
    auto* step = GameObject::Create("Hex", lessonRoot->transform())->AddComponent<TutorialStepHexMinigame>();
    step->_hexMinigame.Reset(act);
    TutorialManager::Instance()->StartTutorial(lessonRoot->AddComponent<Tutorial>());

    EXPECT_EQ(step->Current(), tiles[1]) << "tile 0 is right already";
    tiles[2]->Click();
    tiles[0]->Click();
    EXPECT_EQ(tiles[2]->State(), 1) << "not the tile pointed at";
    EXPECT_EQ(tiles[0]->State(), 0);
    tiles[1]->Click();
    EXPECT_EQ(step->Current(), tiles[2]) << "the tap made tile 1 right: the search moves on";
    tiles[2]->Click();
    EXPECT_EQ(step->Current(), nullptr);
    EXPECT_EQ(board->State(), PuzzleState::Completed);
    EXPECT_TRUE(TutorialManager::Instance()->IsTutorialActive()) << "the lesson waits for the win to be told";
    Seconds(1.7f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(TutorialManager::Instance()->IsTutorialActive());
}
