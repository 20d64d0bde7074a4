// The cubes lift: the move rule on a plain board (what a row reaches, the slide to the outer
// cell, a drop over an occupied cell), and the live board of its test level: a restart after
// cubes swapped places, the lift's half-way tie, and the lesson leading from where the board is.
#include "PuzzleFixture.h"

#include "app/RegisterTypes.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "game/puzzles/cubes/CubesPuzzle.h"
#include "game/puzzles/cubes/CubesTutorialStep.h"

#include <algorithm>

using namespace engine;
using namespace game;
using namespace Puzzles::Common;

namespace {

// Two rows of left outer, left inner, right inner, right outer; a one-level lift between them.
// Cells 0-3 row 0, 4-7 row 1, 8 the lift's left cell, 9 its right.
CubesLayout TwoRows() {
    // Cells are addressed by their place in this list, so the order of the pushes is the numbering
    // the tests below rely on. Inserting a cell earlier would shift each literal index after it.
    CubesLayout l;
    l.liftStops = 2;
    const float xs[] = {-3, -2, 2, 3};
    const CubesCellType types[] = {CubesCellType::FieldLeftCell, CubesCellType::FieldLeftCell,
                                   CubesCellType::FieldRightCell, CubesCellType::FieldRightCell};
    // Row by row, so a field cell's index is r * 4 + k: the right inner cell of row 1 is 1 * 4 + 2
    // = 6.
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 4; ++k) l.cells.push_back({types[k], r, xs[k]});
    // Both lift cells are stored with row 0, but the row they face follows the board's lift level,
    // as the reach cases show.
    l.cells.push_back({CubesCellType::SliderLeftCell, 0, -1});
    l.cells.push_back({CubesCellType::SliderRightCell, 0, 1});
    return l;
}

// Each pair is {cell, cube}, cell first. A cell named twice keeps the later cube.
CubesBoard With(std::initializer_list<std::pair<int, int>> cubes, int lift) {
    CubesBoard b;
    // Ten is the eight field cells plus the two lift cells, and -1 marks an empty one. The size
    // has to change together with TwoRows.
    b.at.assign(10, -1);
    for (auto [cell, cube] : cubes) b.at[static_cast<size_t>(cell)] = cube;
    b.lift = lift;
    return b;
}

// The result is sorted so that the tests do not depend on the order in which the rule finds cells.
// Expected lists must therefore be written in ascending order.
std::vector<int32_t> Reach(const CubesBoard& b, int cell) {
    std::vector<int32_t> out;
    ReachableCells(TwoRows(), b, cell, out);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// With the lift at level 0, cell 0 reaches 1 and then 8. At level 1 the lift stands beside row 1,
// so the same cube stops at 1.
TEST(CubesRule, ARowReachesThroughEmptyCellsOnlyAndTheLiftFacesItsLevel) {
    struct Case {
        const char* what;
        CubesBoard board;
        int cell;
        std::vector<int32_t> reach;
    };
    const Case cases[] = {
        {"outer left, inner and lift cell empty: as far as the lift", With({{0, 0}}, 0), 0, {1, 8}},
        {"outer left behind an occupied inner cell: nowhere", With({{0, 0}, {1, 1}}, 0), 0, {}},
        {"the lift at level 1 faces row 1, not row 0", With({{0, 0}}, 1), 0, {1}},
        {"a cube on the lift at level 1 reaches row 1's left cells", With({{8, 0}}, 1), 8, {4, 5}},
        {"right side: towards the lift and the outer cell", With({{6, 0}}, 1), 6, {7, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Reach(c.board, c.cell), c.reach);
    }
}

TEST(CubesRule, DropsSlideToTheFreeOuterCellAndNeverLandOnACube) {
    const CubesLayout l = TwoRows();
    // The last two arguments are the cell the cube leaves and the cell it is dropped on. The
    // result is where it ends up, or -1 for a refused drop.
    EXPECT_EQ(DropCell(l, With({{9, 0}}, 0), 9, 2), 3) << "dropped on the inner right cell, it slides on out";
    EXPECT_EQ(DropCell(l, With({{9, 0}, {3, 1}}, 0), 9, 2), 2) << "the outer cell is taken: it stays inner";
    // Inner cell 1 is free here, yet the cube does not stop there: a refused target gives -1, not
    // the nearest free cell.
    EXPECT_EQ(DropCell(l, With({{0, 0}, {8, 1}}, 0), 0, 8), -1) << "pulled over the full lift cell, it comes back";
    EXPECT_EQ(DropCell(l, With({{0, 0}}, 0), 0, 6), -1) << "another row is out of reach";
    // Moving the lift counts as a move: 0 to 8, lift to level 1, 8 to 4 makes three.
    EXPECT_EQ(FewestMoves(l, With({{0, 0}}, 0), {{4, 0}}), 3) << "onto the lift, the lift down, off the lift";
    EXPECT_EQ(FewestMoves(l, With({{0, 0}}, 0), {{3, 0}}), -1) << "a left cube never crosses to the right";
}

// Plays the real puzzle from the test level through its activator, so cell and cube numbers in
// these tests are those of that scene, not of TwoRows.
class CubesPlay : public PuzzleFixture {
protected:
    CubesPuzzle* puzzle = nullptr;
    PuzzleActivator* activator = nullptr;

    // A pointer that stands wherever the test puts it and has no camera.
    struct Pointer : IInteract {
        Vector2 at{0.0f};
        Vector2 PointerPos() const override { return at; }
        engine::Camera* Camera() const override { return nullptr; }
    };

    void SetUp() override {
        PuzzleFixture::SetUp();
        // Types and content roots are set up before the scene is loaded. If loading fails, the
        // ASSERT leaves SetUp at once and googletest skips the test body, so the null puzzle is
        // not used there.
        app::RegisterAllTypes();
        AssetDatabase::Get().AddRoot(BQ_TEST_CONTENT_DIR);
        AssetDatabase::Get().AddRoot(BQ_CONTENT_ROOT);
        std::string error;
        ASSERT_TRUE(SceneManager::LoadScene("CubesTestLevel", &error)) << error;
        level = game::Level::Instance();
        level->Play();
        activator = GameObject::Find("CubesActivator")->GetComponent<PuzzleActivator>();
        level->StartPuzzle(activator);
        Seconds(1.0f);
        puzzle = GameObject::Find("PuzzlesCanvas/CubesPuzzle")->GetComponent<CubesPuzzle>();
    }
    void TearDown() override {
        // The roots added in SetUp are taken out again and the database cleared, so later tests do
        // not find this level's content.
        AssetDatabase::Get().RemoveRoot(BQ_TEST_CONTENT_DIR);
        AssetDatabase::Get().RemoveRoot(BQ_CONTENT_ROOT);
        AssetDatabase::Get().Clear();
        PuzzleFixture::TearDown();
    }
    // World x and y serve directly as pointer coordinates, with no camera conversion.
    static Vector2 At(const Component* c) {
        const Vector3 p = c->transform()->Position();
        return {p.x, p.y};
    }
    /// A drag of a piece from where it stands to a point.
    static void Drag(IDraggHandler& piece, Vector2 from, Vector2 to) {
        // The calls run back to back with a single DragMove and no frame between, so a piece has
        // to cover the whole distance in one step.
        Pointer p;
        p.at = from;
        piece.DragStart(p);
        p.at = to;
        piece.DragMove(p);
        piece.DragEnd(p);
    }
    CubesPuzzleCell* Cell(int i) const { return puzzle->Field()->CellAt(i); }
    CubesPuzzleItem* Cube(int i) const { return puzzle->Cubes()[static_cast<size_t>(i)].Get(); }
};

TEST_F(CubesPlay, ARestartAfterCubesSwappedPlacesPutsEveryCubeBackWithoutLosingOne) {
    // The green and blue crates trade cells (the layout keeps both sides of every link).
    CubesPuzzleItem* green = Cell(9)->Item();
    CubesPuzzleItem* blue = Cell(8)->Item();
    ASSERT_TRUE(green && blue);
    // Cell 5 is only a parking spot: green goes 9 to 5, blue 8 to 9, then green 5 to 8. Each cube
    // thus enters an empty cell.
    green->SetParentCell(Cell(5));
    blue->SetParentCell(Cell(9));
    green->SetParentCell(Cell(8));
    ASSERT_EQ(Cell(8)->Item(), green);
    ASSERT_EQ(Cell(9)->Item(), blue);
    // Each of the two home cells now holds the other cube, so whichever cube returns first meets
    // an occupied cell.
    puzzle->Restart();
    EXPECT_EQ(Cell(8)->Item(), blue);
    EXPECT_EQ(Cell(9)->Item(), green);
    EXPECT_EQ(Cell(5)->Item(), nullptr);
    // The link is checked from both ends, since a cube may name its cell while the cell has lost
    // the cube.
    for (size_t c = 0; c < puzzle->Cubes().size(); ++c) {
        CubesPuzzleItem* cube = puzzle->Cubes()[c].Get();
        EXPECT_EQ(cube->ParentCell(), cube->StartCell()) << "cube " << c;
        EXPECT_EQ(cube->ParentCell()->Item(), cube) << "cube " << c << ": its cell holds it";
    }
}

TEST_F(CubesPlay, TheLiftLetGoHalfWaySettlesOnTheUpperLevelAndRestartPutsItOnTop) {
    CubesPuzzleSlider* lift = puzzle->Field()->Slider();
    const float top = lift->LevelY(0), next = lift->LevelY(1);
    const Vector2 grip = At(lift);
    // The distance is signed, so it works whichever way y runs. With top 300 and next 200, half
    // way is 250 and the 0.6 drag below ends at 240, past the tie.
    Drag(*lift, grip, {grip.x, grip.y + (next - top) * 0.5f});
    EXPECT_EQ(lift->Level(), 0) << "a tie goes to the upper level";
    Drag(*lift, At(lift), {grip.x, grip.y + (next - top) * 0.6f});
    EXPECT_EQ(lift->Level(), 1);
    puzzle->Restart();
    EXPECT_EQ(lift->Level(), 0);
    // No frame runs after Restart, so the lift must already stand on top when the call returns.
    EXPECT_NEAR(lift->transform()->Position().y, top, 0.01f);
}

TEST_F(CubesPlay, ACubePulledOverAnOccupiedCellGoesBack) {
    // Row 2 left: blue outer, green inner; blue can go nowhere, even pulled onto green.
    CubesPuzzleItem* blue = Cell(8)->Item();
    Drag(*blue, At(blue), At(Cell(9)));
    EXPECT_EQ(Cell(8)->Item(), blue);
    // Cube numbers follow the puzzle's own list, where green is 1; they are not cell numbers.
    EXPECT_EQ(Cell(9)->Item(), Cube(1));
    EXPECT_NEAR(At(blue).x, At(Cell(8)).x, 0.01f) << "back on its own cell";
}

TEST(CubesLesson, TheScriptIsReplayedThroughTheRuleAndAMoveThatCannotBeMadeIsNamed) {
    const CubesLayout l = TwoRows();
    const CubesBoard start = With({{0, 0}}, 0);
    // Starts at 0 so that the -1 expected for a good script has to be written by the call.
    int32_t bad = 0;
    // The lists run in parallel, one entry per step: cube 0 to cell 8, the lift to level 1, cube 0
    // to cell 4. Three steps give four boards.
    const auto boards = CrystalScriptBoards(l, start, {0, 0, 0}, {8, 0, 4}, {0, 1, 0}, {0, 1, 0}, &bad);
    ASSERT_EQ(boards.size(), 4u);
    EXPECT_EQ(bad, -1);
    EXPECT_EQ(boards.back().at[4], 0);
    // Without the lift step the cube on cell 8 still faces row 0, so cell 4 is out of reach. The
    // result is empty and bad holds the zero-based step, 1.
    EXPECT_TRUE(CrystalScriptBoards(l, start, {0, 0}, {8, 4}, {0, 0}, {0, 0}, &bad).empty());
    EXPECT_EQ(bad, 1) << "the lift was never moved down";
}
