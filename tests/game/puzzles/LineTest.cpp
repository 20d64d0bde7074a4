// The route grid and the arrow path, built in code: the arrow rule as a table, a board covered
// but ended off the water fails at once, and a path that reaches the flag takes no more steps
// (the finish runs once, and the board clears once). The strokes drawn with real touches are
// played by the scripts line-route and line-arrows.
#include "PuzzleFixture.h"

#include "game/puzzles/line/Line2Puzzle.h"
#include "game/puzzles/line/LinePuzzle.h"

using namespace engine;
using namespace game;
using namespace Puzzles::Common;

TEST(ArrowRule, AnArrowCellIsLeftOnlyAlongItsArrow) {
    // d is the current cell's position minus the destination's: +x means the destination is left.
    const Vector2 left{80, 0}, right{-80, 0}, up{0, -80}, down{0, 80};
    struct Case {
        CellType from;
        Vector2 d;
        bool allowed;
    } cases[] = {
        {CellType::rightArrow, right, true}, {CellType::rightArrow, left, false},
        {CellType::rightArrow, up, false},   {CellType::rightArrow, down, false},
        {CellType::leftArrow, left, true},   {CellType::leftArrow, right, false},
        {CellType::leftArrow, up, false},    {CellType::none, up, true},
        {CellType::none, down, true},        {CellType::none, {80, 80}, false},  // a diagonal is out of reach
        {CellType::none, {160, 0}, false},   // two cells away
    };
    for (const auto& c : cases)
        EXPECT_EQ(ArrowStepAllowed(c.from, c.d, 85.0f), c.allowed)
            << "from type " << static_cast<int>(c.from) << " by (" << c.d.x << ", " << c.d.y << ")";
}

class LinePlay : public PuzzleFixture {
protected:
    void SetUp() override {
        PuzzleFixture::SetUp();
        RegisterLineTypes();
        MakeCamera();
        level = MakeLevel();
    }

    /// One row of route cells of the given kinds, opened.
    LinePuzzle* BuildRoute(const std::vector<RoutePuzzleItemType>& kinds, std::vector<LinePuzzleItem*>& items) {
        auto* root = GameObject::Create("Route");
        root->SetActive(false);
        auto* field = GameObject::Create("Field", root->transform())->AddComponent<LinePuzzleField>();
        FieldOf<int32_t>(field, "LinePuzzleField", "_fixedColumns") = static_cast<int32_t>(kinds.size());
        auto& cells = FieldOf<std::vector<Ref<LinePuzzleFieldCell>>>(field, "LinePuzzleField", "_cells");
        for (size_t i = 0; i < kinds.size(); ++i) {
            auto* go = GameObject::Create("Cell" + std::to_string(i), field->transform());
            auto* cell = go->AddComponent<LinePuzzleFieldCell>();
            cell->SetIndexForAuthoring(static_cast<int32_t>(i));
            cells.emplace_back(cell);
            auto* item = go->AddComponent<LinePuzzleItem>();
            FieldOf<RoutePuzzleItemType>(item, "LinePuzzleItem", "_itemType") = kinds[i];
            items.push_back(item);
        }
        auto* puzzle = root->AddComponent<LinePuzzle>();
        FieldOf<Ref<LinePuzzleField>>(puzzle, "LinePuzzle", "_field").Reset(field);
        level->StartPuzzle(MakeActivator(puzzle));
        return puzzle;
    }

    /// A row of arrow-path cells 80 apart, the first the start; opened.
    Line2Puzzle* BuildPath(const std::vector<CellType>& types, std::vector<Line2Cell*>& cells) {
        auto* root = GameObject::Create("Path");
        root->SetActive(false);
        auto* holder = GameObject::Create("Cells", root->transform());
        for (size_t i = 0; i < types.size(); ++i) {
            auto* go = GameObject::Create("Cell" + std::to_string(i), holder->transform());
            go->transform()->SetLocalPosition({80.0f * static_cast<float>(i), 0.0f, 0.0f});
            auto* cell = go->AddComponent<Line2Cell>();
            cell->cellType = types[i];
            cells.push_back(cell);
        }
        auto* puzzle = root->AddComponent<Line2Puzzle>();
        FieldOf<Ref<Transform>>(puzzle, "Line2Puzzle", "_cells").Reset(holder->transform());
        FieldOf<Ref<Line2Cell>>(puzzle, "Line2Puzzle", "_startCell").Reset(cells[0]);
        level->StartPuzzle(MakeActivator(puzzle));
        return puzzle;
    }
};

TEST_F(LinePlay, ABoardCoveredButEndedOffTheWaterFailsBeforeTheRelease) {
    std::vector<LinePuzzleItem*> items;
    auto* route = BuildRoute({RoutePuzzleItemType::Src, RoutePuzzleItemType::Dst, RoutePuzzleItemType::Pass}, items);
    route->Press();
    for (auto* item : items) route->HandlePuzzleItemHover(item);
    EXPECT_EQ(route->State(), PuzzleState::Failed) << "every cell covered, the last not an end cell";
    Seconds(1.6f);
    EXPECT_EQ(route->State(), PuzzleState::Undefined) << "the board cleared itself";
    EXPECT_TRUE(route->Sequence().empty());

    route->Press();
    route->HandlePuzzleItemHover(items[0]);
    route->HandlePuzzleItemHover(items[2]);  // not beside the start: ignored
    EXPECT_EQ(route->Sequence().size(), 1u);
    route->HandlePuzzleItemHover(items[1]);
    EXPECT_EQ(route->State(), PuzzleState::Undefined) << "the water reached with a cell left over";
    route->HandlePuzzleItemHover(items[2]);
    EXPECT_EQ(route->State(), PuzzleState::Failed);
    EXPECT_EQ(completes, 0);
}

TEST_F(LinePlay, ThePathTakesNoStepPastTheFlag) {
    // Start, flag, flag: the drag carried on into the second flag must not start a second finish.
    std::vector<Line2Cell*> cells;
    auto* path = BuildPath({CellType::none, CellType::finish, CellType::finish}, cells);
    path->OnMouseDown();
    path->TryGo(cells[1]);
    EXPECT_TRUE(path->InputBlocked()) << "the first flag ends the stroke";
    path->TryGo(cells[2]);
    EXPECT_EQ(path->CurrentCell(), cells[1]);
    EXPECT_FALSE(cells[2]->checkedCell);
    Seconds(1.6f);
    EXPECT_FALSE(path->InputBlocked()) << "the board has cleared";
    EXPECT_EQ(path->CurrentCell(), cells[0]);
    EXPECT_EQ(path->State(), PuzzleState::Undefined);
}

TEST_F(LinePlay, ACoveringPathCompletesAndTheSolvedBoardClearsButStaysCompleted) {
    std::vector<Line2Cell*> cells;
    auto* path = BuildPath({CellType::rightArrow, CellType::none, CellType::finish}, cells);
    path->OnMouseUp();
    EXPECT_FALSE(path->InputBlocked()) << "a release before any move does nothing";
    path->OnMouseDown();
    path->TryGo(cells[1]);
    path->TryGo(cells[2]);
    Seconds(0.5f);
    EXPECT_EQ(path->State(), PuzzleState::Completed);
    EXPECT_EQ(completes, 1);
    Seconds(1.6f);
    EXPECT_FALSE(cells[1]->checkedCell) << "the board still shown is cleared";
    EXPECT_EQ(path->State(), PuzzleState::Completed);
    EXPECT_EQ(completes, 1);
}
