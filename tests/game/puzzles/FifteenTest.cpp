// Sliding tiles: the move rule, the solver over every authored layout, and a game played by
// real taps from the activator to OnComplete, with an interrupted run; broken layouts of every
// family log and stay closable.
#include "PuzzleFixture.h"

#include "game/puzzles/fifteen/Fifteen8Puzzle.h"
#include "game/puzzles/fifteen/FifteenPuzzle.h"
#include "game/puzzles/fifteen/FifteenSolver.h"
#include "game/puzzles/lamps/LampsPuzzle.h"
#include "game/puzzles/fifteen/FifteenTutorialStep.h"
#include "game/level/TutorialManager.h"

#include <cmath>

using namespace engine;
using namespace game;
using namespace Puzzles::Common;

TEST(FifteenRule, NearEmptyCell) {
    struct Case {
        const char* what;
        std::vector<int> layout;
        int from, to;
    };
    const Case cases[] = {
        {"ring 1 to hub", {-1, 1, 2, 3, 4, 5, 6, 7, 8}, 1, 0},
        {"ring 1 wraps back to 8", {0, 1, 2, 3, 4, 5, 6, 7, -1}, 1, 8},
        {"ring 1 forward to 2", {0, 1, -1, 3, 4, 5, 6, 7, 8}, 1, 2},
        {"ring 8 wraps forward to 1", {0, -1, 2, 3, 4, 5, 6, 7, 8}, 8, 1},
        {"ring 8 back to 7", {0, 1, 2, 3, 4, 5, 6, -1, 8}, 8, 7},
        {"hub goes to the lowest empty", {0, 1, 2, -1, 4, -1, 6, 7, 8}, 0, 3},
        {"hub wins over a ring neighbour", {-1, 1, -1, 3, 4, 5, 6, 7, 8}, 1, 0},
        {"no empty neighbour", {0, 1, 2, 3, -1, 5, 6, 7, 8}, 1, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(FifteenPuzzleField::NearEmptyCell(c.layout, c.from), c.to) << c.what;
}

TEST(FifteenRule, SolverProvesLayoutsAndNamesProblems) {
    // Solved but for tile 1 and the hub: tap 1 (to hub), then 2 ... shortest known.
    const std::vector<int> start{1, -1, 2, 3, 4, 5, 6, 7, 8};
    auto ok = FifteenSolver::Check(start, {1});
    EXPECT_TRUE(ok.solvable);
    EXPECT_EQ(ok.shortest, 1);
    EXPECT_TRUE(ok.solutionSolves);
    EXPECT_TRUE(ok.error.empty());

    auto wrong = FifteenSolver::Check(start, {2});
    EXPECT_FALSE(wrong.solutionSolves);
    EXPECT_NE(wrong.error.find("does not end solved"), std::string::npos) << wrong.error;

    auto stuck = FifteenSolver::Check({0, 1, 2, 3, -1, 5, 6, 7, 8}, {1});
    EXPECT_NE(stuck.error.find("step 0 taps tile 1"), std::string::npos) << stuck.error;

    auto range = FifteenSolver::Check({0, 9, 2, -1}, {});
    EXPECT_NE(range.error.find("outside"), std::string::npos);
    EXPECT_FALSE(FifteenSolver::Check({}, {}).error.empty());

    // Deep scrambles with one empty cell are solvable from the ring's shape, the search only
    // bounded; a two-empty layout is searched in full.
    auto far = FifteenSolver::Check({-1, 8, 7, 6, 5, 4, 3, 2, 1}, {});
    EXPECT_TRUE(far.solvable && far.byStructure);
    EXPECT_FALSE(far.searchExhausted);
    std::vector<int> big(16);
    big[0] = -1;
    for (int i = 1; i < 16; ++i) big[static_cast<size_t>(i)] = 16 - i;
    EXPECT_TRUE(FifteenSolver::Check(big, {}).solvable);
    auto two = FifteenSolver::Check({-1, 2, -1, 3, 1}, {});
    EXPECT_TRUE(two.solvable);
    EXPECT_FALSE(two.byStructure);
    EXPECT_GT(two.shortest, 0);
}

class FifteenPlay : public PuzzleFixture {
protected:
    FifteenPuzzle* puzzle = nullptr;
    std::vector<FifteenPuzzleItem*> tiles;  // by Index
    FifteenPuzzleField* field = nullptr;
    Vector2 CellScreen(int i) { return Camera::main()->WorldToScreenPoint(CellPos(i)); }
    static Vector3 CellPos(int i) {
        if (i == 0) return {0, 0, 0};
        const float a = (i - 1) * 6.2831853f / 8.0f;
        return {2.5f * std::cos(a), 2.5f * std::sin(a), 0};
    }

    /// Nine cells; every tile home except tile 1, which sits in the hub (cell 1 empty).
    void Build() {
        MakeCamera();
        level = MakeLevel();
        auto* root = GameObject::Create("Fifteen");
        root->SetActive(false);
        field = GameObject::Create("Field", root->transform())->AddComponent<FifteenPuzzleField>();
        auto& cells = FieldOf<std::vector<Ref<FifteenPuzzleFieldCell>>>(field, "FifteenPuzzleField", "_cells");
        tiles.assign(9, nullptr);
        for (int i = 0; i < 9; ++i) {
            auto* cgo = GameObject::Create("Cell" + std::to_string(i), field->transform());
            cgo->transform()->SetPosition(CellPos(i));
            auto* cell = cgo->AddComponent<FifteenPuzzleFieldCell>();
            cell->SetIndexForAuthoring(i);
            cells.emplace_back(cell);
            const int holds = i == 0 ? 1 : (i == 1 ? -1 : i);
            if (holds < 0) continue;
            auto* tgo = GameObject::Create("Tile" + std::to_string(holds), cgo->transform());
            tgo->transform()->SetLocalPosition({0, 0, 0});
            tgo->AddComponent<BoxCollider>();
            auto* tile = tgo->AddComponent<FifteenPuzzleItem>();
            tile->SetIndex(holds);
            tiles[static_cast<size_t>(holds)] = tile;
        }
        puzzle = root->AddComponent<FifteenPuzzle>();
        FieldOf<Ref<FifteenPuzzleField>>(puzzle, "FifteenPuzzle", "_field").Reset(field);
        FieldOf<std::vector<Ref<FifteenPuzzleItem>>>(puzzle, "FifteenPuzzle", "_validCombination").emplace_back(tiles[1]);
        root->SetActive(true);
    }
};

TEST_F(FifteenPlay, TapsSolveFromActivatorToOnComplete) {
    Build();
    auto* act = MakeActivator(puzzle);
    level->StartPuzzle(act);
    EXPECT_EQ(starts, 1);

    const auto check = FifteenSolver::Check(puzzle->StartLayout(), puzzle->SolutionTiles());
    EXPECT_TRUE(check.solvable && check.solutionSolves) << check.error;

    Tap(CellScreen(3));  // tile 3 has no empty neighbour (cell 1 is two steps away)
    EXPECT_FALSE(puzzle->Busy());
    Tap(CellScreen(0));  // tile 1 from the hub to the first empty cell: 1
    EXPECT_TRUE(puzzle->Busy());
    Tap(CellScreen(2));  // tapped during the move: dropped
    Seconds(0.6f);
    EXPECT_FALSE(puzzle->Busy());
    EXPECT_EQ(puzzle->Layout(), (std::vector<int>{-1, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(puzzle->State(), PuzzleState::Completed);
    EXPECT_EQ(completes, 0) << "announced 0.3 s after the move";
    Seconds(0.35f);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(puzzle->gameObject()->ActiveSelf()) << "a scene puzzle stays in the level";
}

TEST_F(FifteenPlay, InterruptedGameBackKeyReopenAndRestart) {
    Build();
    auto* act = MakeActivator(puzzle);
    level->StartPuzzle(act);
    Tap(CellScreen(0));      // the winning move, then the player leaves mid-move
    level->StopActivePuzzle();
    puzzle->Restart();       // a restart kills the move and clears the busy flag
    EXPECT_FALSE(puzzle->Busy());
    EXPECT_EQ(puzzle->Layout(), puzzle->StartLayout());
    Seconds(1.0f);
    EXPECT_EQ(completes, 0) << "the move was undone";
    EXPECT_EQ(puzzle->State(), PuzzleState::Undefined);

    level->StartPuzzle(act);  // reopen and win
    Tap(CellScreen(0));
    Seconds(0.6f);
    level->StopActivePuzzle();  // leaving during the 0.3 s wait does not lose the win
    Seconds(0.4f);
    EXPECT_EQ(completes, 1);
}

TEST_F(FifteenPlay, BrokenLayoutsLogAndStayClosable) {
    MakeCamera();
    level = MakeLevel();
    struct Case {
        const char* name;
        std::function<Puzzles::Common::Puzzle*(GameObject*)> make;
        const char* logs;
    };
    const Case cases[] = {
        {"Ring", [](GameObject* go) { return go->AddComponent<FifteenPuzzle>(); }, "Ring: _field: names no FifteenPuzzleField"},
        {"Blocks", [](GameObject* go) { return go->AddComponent<game::Fifteen8Puzzle>(); },
         "Blocks: Fifteen8Item: the puzzle has no blocks"},
        {"Lamps", [](GameObject* go) { return go->AddComponent<game::LampsPuzzle>(); }, "Lamps: _cells: the field has no cells"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* root = GameObject::Create(c.name);
        root->SetActive(false);
        auto* p = c.make(root);
        root->SetActive(true);
        EXPECT_TRUE(Log::Contains(c.logs));
        auto* act = MakeActivator(p);
        level->StartPuzzle(act);
        EXPECT_EQ(controller->ActivePuzzle(), p);
        level->StopActivePuzzle();
        EXPECT_EQ(controller->ActivePuzzle(), nullptr);
    }
}

// The lesson lets only the tile the hand shows take a tap, and only 0.75 s after the hand came.
TEST_F(FifteenPlay, TheLessonShowsTheSolutionTileByTile) {
    Build();
    auto* act = MakeActivator(puzzle);
    level->StartPuzzle(act);
    auto* lessonRoot = GameObject::Create("Lesson");
    auto* step = GameObject::Create("Tiles", lessonRoot->transform())->AddComponent<TutorialStepFifteenMinigame>();
    step->_fifteenMinigame.Reset(act);
    auto* lesson = lessonRoot->AddComponent<Tutorial>();
    TutorialManager::Instance()->StartTutorial(lesson);

    Tap(CellScreen(0));
    EXPECT_FALSE(puzzle->Busy()) << "the lesson waits before its first tile";
    Seconds(1.6f);
    EXPECT_EQ(step->Current(), tiles[1]);
    Tap(CellScreen(0));
    EXPECT_FALSE(puzzle->Busy()) << "too soon after the hand moved";
    Seconds(0.8f);
    Tap(CellScreen(2));
    EXPECT_FALSE(puzzle->Busy()) << "not the tile pointed at";
    Tap(CellScreen(0));
    EXPECT_TRUE(puzzle->Busy());
    Seconds(1.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(TutorialManager::Instance()->IsTutorialActive()) << "the game's completion ends the lesson";
}
