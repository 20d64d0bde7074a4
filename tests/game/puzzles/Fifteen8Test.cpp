// Sliding blocks on a screen-space canvas, pushed by real finger drags through the canvas
// pointer events: axis choice, obstacles, the exit target, restarts and hiding mid-slide.
#include "PuzzleFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "game/puzzles/fifteen/Fifteen8Puzzle.h"

using namespace engine;
using namespace game;
using namespace Puzzles::Common;

// A 6 x 3 board, 100 pixels a cell, walls all round; the exit is the cell (4, 1).
class Fifteen8Play : public PuzzleFixture {
protected:
    // Pixels per cell. It is both the scale of the grid and the factor from finger travel to
    // screen distance, so the two must stay equal.
    static constexpr float kCell = 100.0f;
    const Vector3 origin{400.0f, 300.0f, 0.0f};
    Fifteen8Puzzle* puzzle = nullptr;
    Transform* grid = nullptr;
    Fifteen8Item* win = nullptr;
    Fifteen8Item* other = nullptr;

    void SetUp() override {
        PuzzleFixture::SetUp();
        level = MakeLevel();
        auto* canvasGo = GameObject::CreateUI("Canvas");
        auto* canvas = canvasGo->AddComponent<ui::Canvas>();
        // Keeps a cell at 100 pixels whatever the screen size; with a scaling canvas the finger
        // distances in Push() would no longer match the board.
        canvas->SetScaleMode(ui::ScaleMode::ConstantPixelSize);
        canvasGo->AddComponent<ui::GraphicRaycaster>();
        auto* root = GameObject::CreateUI("Blocks", canvasGo->transform());
        // Inactive until the whole board stands, so the puzzle, the blocks and the target wake up
        // with their neighbours and fields in place.
        root->SetActive(false);
        puzzle = root->AddComponent<Fifteen8Puzzle>();
        auto* gridGo = GameObject::Create("Grid", root->transform());
        grid = gridGo->transform();
        grid->SetPosition(origin);
        // From here on everything under the grid is measured in cells: a block size of 0.96 is 96
        // pixels.
        grid->SetLocalScale({kCell, kCell, kCell});
        // The rows at y -1 and 3 include the corners, so the side columns below need y 0 to 2
        // alone: 16 walls and 6 more, 22 in all.
        for (int x = -1; x <= 6; ++x) Wall({float(x), -1}), Wall({float(x), 3});
        for (int y = 0; y <= 2; ++y) Wall({-1, float(y)}), Wall({6, float(y)});
        win = Block("Win", {0, 1});
        other = Block("Other", {2, 0});
        auto* target = GameObject::Create("Exit", grid);
        target->transform()->SetLocalPosition({4, 1, 0});
        auto* box = target->AddComponent<BoxCollider>();
        // A trigger does not stand in a block's way. At half a cell it spans x 3.75 to 4.25, so a
        // block resting in cell 3, whose edge is at 3.48, does not touch it.
        box->SetSize({0.5f, 0.5f, 1});
        box->SetIsTrigger(true);
        auto* t = target->AddComponent<Fifteen8Target>();
        FieldOf<Ref<Fifteen8Item>>(t, "Fifteen8Target", "_winItem").Reset(win);
        root->SetActive(true);
        // Gives the canvas a frame to lay itself out before a test asks ScreenOf() for positions.
        Frame();
    }

    void Wall(Vector2 cell) {
        auto* go = GameObject::Create("Wall", grid);
        go->transform()->SetLocalPosition({cell.x, cell.y, 0});
        go->AddComponent<BoxCollider>()->SetSize({0.98f, 0.98f, 1});
    }

    Fifteen8Item* Block(const std::string& name, Vector2 cell) {
        auto* go = GameObject::CreateUI(name, grid);
        auto* rect = static_cast<RectTransform*>(go->transform());
        rect->SetSizeDelta({0.96f, 0.96f});
        go->transform()->SetLocalPosition({cell.x, cell.y, 0});
        go->AddComponent<ui::Image>();
        go->AddComponent<BoxCollider>()->SetSize({0.96f, 0.96f, 1});
        go->AddComponent<Rigidbody>();
        auto* item = go->AddComponent<Fifteen8Item>();
        auto& pivots = FieldOf<std::vector<Ref<Transform>>>(item, "Fifteen8Item", "_rayPivots");
        // One pivot for each direction, right, left, up and down, at 0.47 from the centre and so
        // just inside the collider's edge at 0.48. As children they travel with the block.
        for (Vector2 p : {Vector2{0.47f, 0}, Vector2{-0.47f, 0}, Vector2{0, 0.47f}, Vector2{0, -0.47f}}) {
            auto* pivot = GameObject::Create("Pivot", go->transform());
            pivot->transform()->SetLocalPosition({p.x, p.y, 0});
            pivots.emplace_back(pivot->transform());
        }
        // Both speeds have to let the longest slide finish within the fixed wait of Settle();
        // slower values need a longer wait.
        FieldOf<float>(item, "Fifteen8Item", "_movementSpeed") = 30000.0f;
        FieldOf<float>(item, "Fifteen8Item", "_tweenSpeed") = 4.0f;
        return item;
    }

    Vector2 ScreenOf(Vector2 cell) const {
        const Vector3 p = grid->TransformPoint({cell.x, cell.y, 0});  // the canvas places the board
        return {p.x, p.y};
    }
    // The local position is already in cells, since the grid carries the scale. During a slide it
    // has fractions.
    static Vector2 Cell(Fifteen8Item* item) {
        const Vector3 p = item->transform()->LocalPosition();
        return {p.x, p.y};
    }

    /// Press on the block's cell, move the finger by `travel` cells in a few steps, release.
    void Push(Vector2 cell, Vector2 travel, bool release = true) {
        // cell must be where the block is now, otherwise the press misses it. A travel of 0.9
        // cells moves the finger to 22.5, 45, 67.5 and 90 pixels from the start.
        const Vector2 start = ScreenOf(cell);
        Touch(TouchPhase::Began, start);
        for (int i = 1; i <= 4; ++i) Touch(TouchPhase::Moved, start + travel * (kCell * static_cast<float>(i) / 4.0f));
        if (release) Touch(TouchPhase::Ended, start + travel * kCell);
    }
    void Settle() { Seconds(1.5f); }
};

TEST_F(Fifteen8Play, DragsChooseTheLargerAxisAndStopAtObstacles) {
    struct Case {
        const char* what;
        Fifteen8Item* b;
        Vector2 travel;
        Vector2 expectCell;
    };
    // The rows share one board and build on each other, so their order matters: the other block
    // goes from (2, 0) to (2, 2) and then to (0, 2), where the last row pushes it against the
    // wall. The length of the drag does not set the distance: 0.9 cells of travel carries the
    // block two cells.
    const Case cases[] = {
        {"release inside the block: no move", other, {0.2f, 0.1f}, {2, 0}},
        {"one free cell, then the wall: one step", win, {0.0f, -0.9f}, {0, 0}},
        {"diagonal, larger y: up until the wall", other, {0.6f, 0.9f}, {2, 2}},
        {"an exact diagonal goes along x", other, {-0.9f, -0.9f}, {0, 2}},
        {"towards an adjacent wall: stays", other, {-0.9f, 0.0f}, {0, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fifteen8Item* b = c.b;
        Push(Cell(b), c.travel);
        Settle();
        EXPECT_FALSE(b->IsDragging());
        EXPECT_NEAR(Cell(b).x, c.expectCell.x, 1e-3f);
        EXPECT_NEAR(Cell(b).y, c.expectCell.y, 1e-3f);
    }
    // The win block has only gone from (0, 1) to (0, 0), far from the exit at (4, 1).
    EXPECT_EQ(puzzle->State(), PuzzleState::Undefined);
}

TEST_F(Fifteen8Play, OnlyTheWinBlockCompletesAndRestartStopsEverything) {
    auto* act = MakeActivator(puzzle);
    level->StartPuzzle(act);
    EXPECT_EQ(starts, 1);

    // The other block slides through the exit row first: nothing happens.
    Push({2, 0}, {0, 0.9f});
    Settle();
    EXPECT_NEAR(Cell(other).y, 2.0f, 1e-3f);
    Push({2, 2}, {0.9f, 0});
    Settle();
    EXPECT_EQ(completes, 0);

    // Interrupted: the win block is pushed, the back key hides the puzzle mid-slide.
    Push({0, 1}, {0.9f, 0});
    // There is no Settle() before this check, because the slide must still be running when the
    // puzzle is hidden.
    EXPECT_TRUE(win->IsDragging());
    level->StopActivePuzzle();
    EXPECT_FALSE(win->IsDragging()) << "hiding ends the slide";
    level->StartPuzzle(act);
    // Has to undo two things: the win block's broken-off slide and the other block's finished
    // moves.
    puzzle->Restart();
    Frame();
    EXPECT_NEAR(Cell(win).x, 0.0f, 1e-3f);
    EXPECT_NEAR(Cell(other).x, 2.0f, 1e-3f);
    EXPECT_NEAR(Cell(other).y, 0.0f, 1e-3f);
    // The interrupted slide must hand the body back as kinematic, or forces and collisions could
    // move the resting block.
    EXPECT_TRUE(win->GetComponent<Rigidbody>()->IsKinematic());

    // Same push as the interrupted one, now with row 1 clear up to the exit.
    Push({0, 1}, {0.9f, 0});
    Settle();
    EXPECT_EQ(completes, 1) << "the win block reached the exit";
    EXPECT_EQ(puzzle->State(), PuzzleState::Completed);
    // Completing also hides the puzzle's own object.
    EXPECT_FALSE(puzzle->gameObject()->ActiveSelf());
}
