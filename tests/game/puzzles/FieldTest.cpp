// Grid and hex fields (columns, layout, lookup by position, neighbours), places on a canvas
// (ray neighbours, the place under a piece, the one-to-one link with pieces) and the renderer
// wrapper.
#include "PuzzleFixture.h"

#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "game/puzzles/common/Field.h"
#include "game/puzzles/common/PuzzlePlace.h"
#include "game/puzzles/common/RendererWrap.h"

using namespace engine;
using namespace Puzzles::Common;

namespace {
// Empty concrete types, just enough to instantiate the field and cell templates.
struct Tile : PuzzleItem {};
struct Square : GridCell<Tile> {};
struct Hexagon : HexCell<Tile> {};

// Opens the inherited layout numbers to the tests, which otherwise come from authored data.
struct Board : GridField<Square, Tile> {
    void Shape(int fixedColumns, int columns) {
        _fixedColumns = fixedColumns;
        _columns = columns;
    }
    // The arguments go in pairs, horizontal before vertical: cell size, gap, offset.
    void Spacing(int w, int h, int sx, int sy, int ox, int oy) {
        _cellWidth = w, _cellHeight = h, _spaceX = sx, _spaceY = sy, _offsetX = ox, _offsetY = oy;
    }
};
// Here columns sets the fixed count and zColumns the length of every second row. A zColumns of 0
// gives all rows the same length.
struct Honeycomb : HexField<Hexagon, Tile> {
    void Shape(int columns, int zColumns, bool firstLineShift) {
        _fixedColumns = columns;
        _zColumns = zColumns;
        _firstLineShift = firstLineShift;
    }
};

// Builds a field whose cells are numbered in creation order, so out[i] has index i. Nothing is
// laid out yet: the caller sets the shape and calls Layout.
template <typename F, typename C>
F* MakeField(int cells, std::vector<C*>& out) {
    auto* field = GameObject::Create("Field")->AddComponent<F>();
    out.clear();
    for (int i = 0; i < cells; ++i) {
        Transform* parent = field->transform();
        auto* c = GameObject::Create("Cell" + std::to_string(i), parent)->AddComponent<C>();
        c->SetIndexForAuthoring(i);
        field->MutableCells().emplace_back(c);
        out.push_back(c);
    }
    return field;
}

// Keeps the order in which the field lists its neighbours, so the comparisons below check that
// order as well as the members.
template <typename C>
std::vector<int> Indices(const CellNeighbours<C>& around) {
    std::vector<int> out;
    for (C* c : around) out.push_back(c->Index());
    return out;
}
}  // namespace

TEST_F(PuzzleFixture, FieldColumnsPreferTheFixedCount) {
    // The layout numbers as a file sets them, through the registered fields.
    meta::Class<Board> cls("TestBoard");
    // The fields must be registered under this name before FieldOf can look them up by it.
    cls.Base<Component>();
    Board::DescribeFields(cls);
    struct Case {
        int fixedColumns, columns, expect;
    };
    // A fixed count of 0 means unset and falls back to _columns: {0, 5} gives 5 and {4, 5} gives
    // 4. With both at 0 the answer is 0.
    for (const Case& c : {Case{0, 5, 5}, Case{4, 5, 4}, Case{0, 0, 0}}) {
        auto* board = GameObject::Create("B")->AddComponent<Board>();
        auto* comb = GameObject::Create("H")->AddComponent<Honeycomb>();
        FieldOf<int32_t>(board, "TestBoard", "_fixedColumns") = c.fixedColumns;
        FieldOf<int32_t>(board, "TestBoard", "_columns") = c.columns;
        EXPECT_EQ(board->Columns(), c.expect) << c.fixedColumns << " " << c.columns;
        // SetColumns has to win over either source, including the fixed 4 of the second case.
        board->SetColumns(3);
        EXPECT_EQ(board->Columns(), 3);
        // The honeycomb has no second count to fall back on, so a fixed count of 0 stays 0.
        comb->Shape(c.fixedColumns, 0, false);
        EXPECT_EQ(comb->Columns(), c.fixedColumns);
        comb->SetColumns(3);
        EXPECT_EQ(comb->Columns(), 3);
    }
}

TEST_F(PuzzleFixture, GridLaysCellsOutAndFindsThemAndTheirNeighbours) {
    // Seven cells in three columns:  0 1 2 / 3 4 5 / 6
    std::vector<Square*> cells;
    auto* board = MakeField<Board>(7, cells);
    board->Shape(3, 0);
    // A 100 by 50 cell with gaps of 10 and 5 gives steps of 110 and 55. Cell 4, at column 1 and
    // row 1, lands on x = 20 + 110 = 130 and y = -(30 + 55) = -85, as rows run downwards.
    board->Spacing(100, 50, 10, 5, 20, 30);
    board->Layout();
    // Seven cells in threes round up to three rows, the last holding one cell.
    EXPECT_EQ(board->Rows(), 3);
    EXPECT_EQ(cells[4]->GridPos(), glm::ivec2(1, 1));
    EXPECT_EQ(cells[4]->transform()->LocalPosition(), Vector3(20 + 110, -(30 + 55), 0));
    EXPECT_EQ(board->CellAt(glm::ivec2(0, 2)), cells[6]);
    // Column 1 of row 2 is inside the grid's outline but past the last cell. Column 3 of row 0
    // must not wrap round to cell 3.
    for (glm::ivec2 off : {glm::ivec2(1, 2), glm::ivec2(3, 0), glm::ivec2(-1, 0), glm::ivec2(0, 3)})
        EXPECT_EQ(board->CellAt(off), nullptr) << off.x << "," << off.y;

    struct Case {
        int cell;
        std::vector<int> around;  // left, right, above, below
    };
    // Missing sides are left out, not filled with null. Cell 4 has nothing below, and cell 3 does
    // not count cell 2 as its left neighbour, since that one ends the row above.
    for (const Case& c : {Case{0, {1, 3}}, Case{4, {3, 5, 1}}, Case{3, {4, 0, 6}}, Case{6, {3}}})
        EXPECT_EQ(Indices(board->Neighbours(cells[static_cast<size_t>(c.cell)])), c.around) << c.cell;
    EXPECT_TRUE(board->Neighbours(nullptr).empty());

    // Authored positions are looked up as they stand; two cells on one spot are reported.
    board->Shape(0, 0);
    // Cell 6 is put on the spot cell 1 already holds.
    cells[6]->SetGridPosForLayout({1, 0});
    // The returned list is dropped; the call is made for its effect on the field, so that the
    // lookup below sees the moved cell.
    board->MutableCells();
    // Cleared so that the message found below can only come from this lookup.
    Log::ClearHistory();
    // Of two cells on one spot, the one with the lower index is found.
    EXPECT_EQ(board->CellAt(glm::ivec2(1, 0)), cells[1]);
    EXPECT_TRUE(Log::Contains("cells 1 and 6 both stand at column 1, row 0"));
    board->Layout();  // no columns: one row, reported
    EXPECT_TRUE(Log::Contains("no columns to lay the cells out in"));
    // In a single row the column equals the index, so cell 6 leaves the shared spot for column 6.
    EXPECT_EQ(board->CellAt(glm::ivec2(6, 0)), cells[6]);
}

TEST_F(PuzzleFixture, HexRowsAlternateAndCellsHaveSixNeighbours) {
    // Rows of 3 and 2, the second shifted half a cell:  0 1 2 / 3 4 / 5 6 7
    std::vector<Hexagon*> cells;
    auto* comb = MakeField<Honeycomb>(8, cells);
    // Three cells in plain rows, two in the alternate ones, the first row not shifted. Indices run
    // on across the rows, so row 2 starts at cell 5.
    comb->Shape(3, 2, false);
    comb->Layout();
    EXPECT_EQ(cells[3]->GridPos(), glm::ivec2(0, 1));
    EXPECT_TRUE(cells[3]->Shifted());
    EXPECT_FALSE(cells[5]->Shifted());
    EXPECT_EQ(cells[7]->GridPos(), glm::ivec2(2, 2));
    // Cell 4 is at column 1 of the shifted row: x = 100 + 50 = 150, and y is three quarters of 100
    // down. This test sets no spacing, so the numbers rest on the field's defaults.
    EXPECT_EQ(cells[4]->transform()->LocalPosition(), Vector3(150, -75, 0)) << "half a cell in, rows 3/4 apart";

    struct Case {
        int cell;
        std::vector<int> around;  // left, right, above left and right, below left and right
    };
    // A shifted cell in column c touches columns c and c + 1 of the rows above and below; an
    // unshifted one touches c - 1 and c. So cell 3, column 0 shifted, meets 0 and 1 above, while
    // cell 6, column 1 unshifted, meets 3 and 4.
    for (const Case& c : {Case{3, {4, 0, 1, 5, 6}}, Case{4, {3, 1, 2, 6, 7}}, Case{6, {5, 7, 3, 4}}, Case{0, {1, 3}}})
        EXPECT_EQ(Indices(comb->Neighbours(cells[static_cast<size_t>(c.cell)])), c.around) << c.cell;

    // The other way round: the first row shifted.
    comb->Shape(2, 0, true);
    // Rows are now 0 1 / 2 3 / 4 5 / 6 7. Cell 2 is unshifted in column 0, so its upper left and
    // lower left neighbours would be in column -1 and drop out.
    comb->Layout();
    EXPECT_TRUE(cells[0]->Shifted());
    EXPECT_EQ(Indices(comb->Neighbours(cells[2])), (std::vector<int>{3, 0, 4}));
    EXPECT_EQ(comb->Neighbours(cells[3]).size(), 5) << "cell (1,1): 2, 0, 1, 4, 5";
}

// Canvas, raycaster and puzzle share one object, and the squares are its children, so places and
// pieces can find their puzzle above them.
class PlacesTest : public PuzzleFixture {
protected:
    Puzzle* puzzle = nullptr;
    void SetUp() override {
        PuzzleFixture::SetUp();
        auto* canvas = GameObject::CreateUI("Canvas");
        canvas->AddComponent<ui::Canvas>();
        canvas->AddComponent<ui::GraphicRaycaster>();
        puzzle = canvas->AddComponent<Puzzle>();
    }
    /// A square of `size` pixels centred at `at` on the screen.
    GameObject* Square(const char* name, Vector2 at, float size = 100.0f) {
        // Inside this class the name Square means this method and hides the cell type of the same
        // name.
        auto* go = GameObject::CreateUI(name, puzzle->transform());
        auto* rt = static_cast<RectTransform*>(go->transform());
        // Both anchors sit in the canvas's lower left corner, so the size delta is the full size
        // and the position counts in pixels from that corner.
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetSizeDelta({size, size});
        rt->SetAnchoredPosition(at);
        // The raycaster hits graphics, so the square needs a picture to be found.
        go->AddComponent<ui::Image>();
        return go;
    }
    PuzzlePlace* Place(const char* name, Vector2 at, float size = 100.0f) {
        return Square(name, at, size)->AddComponent<PuzzlePlace>();
    }
};

TEST_F(PlacesTest, RayNeighboursArePlacesUnderTheRayPointsOneFrameOn) {
    auto* a = Place("A", {100, 100});
    auto* b = Place("B", {300, 100});
    auto* c = Place("C", {100, 300});
    auto marker = [&](const char* name, Vector2 at) {
        auto* go = GameObject::CreateUI(name, a->transform());
        auto* rt = static_cast<RectTransform*>(go->transform());
        // Markers are children of A, so A's centre is taken off: the screen point (300, 100)
        // becomes (200, 0). Moving A means changing this offset too.
        rt->SetAnchoredPosition(at - Vector2(100, 100));  // relative to A's centre
        a->rayPoints.emplace_back(go->transform());
    };
    marker("ToB", {300, 100});
    marker("ToNothing", {500, 500});
    marker("ToC", {100, 300});
    a->rayPoints.emplace_back();  // an empty entry is skipped
    // This works out the canvas layout without running a frame, so the neighbour list is still
    // empty right after it.
    ui::Canvas::ForceUpdateCanvases();
    EXPECT_TRUE(a->rayNeighbors.empty()) << "found a frame after start, when canvases have their layout";
    Frame(3);
    // Four ray points give two neighbours: the point over nothing and the empty entry add none,
    // and the rest keep the order of the points.
    ASSERT_EQ(a->rayNeighbors.size(), 2u);
    EXPECT_EQ(a->rayNeighbors[0].Get(), b);
    EXPECT_EQ(a->rayNeighbors[1].Get(), c);
    EXPECT_EQ(a->OwnerPuzzle(), puzzle);
    Frame(3);
    EXPECT_EQ(a->rayNeighbors.size(), 2u) << "filled once";
}

TEST_F(PlacesTest, PiecesFindThePlaceUnderThemAndHoldItOneToOne) {
    auto* a = Place("A", {100, 100});
    Place("Under", {300, 100}, 160);  // drawn before B: behind it
    auto* b = Place("B", {300, 100});
    auto* piece = Square("Piece", {100, 100}, 60)->AddComponent<Tile>();
    ui::Canvas::ForceUpdateCanvases();
    EXPECT_EQ(piece->FindPlace(), a) << "the piece's own picture is no place";
    static_cast<RectTransform*>(piece->transform())->SetAnchoredPosition({300, 100});
    // The hits run from front to back, so B comes first and the larger square behind it is the one
    // taken.
    EXPECT_EQ(piece->FindPlace()->gameObject()->Name(), "Under") << "of two places, the one hit last";
    static_cast<RectTransform*>(piece->transform())->SetAnchoredPosition({700, 700});
    EXPECT_EQ(piece->FindPlace(), nullptr);

    auto* other = Square("Other", {900, 900}, 10)->AddComponent<Tile>();
    piece->GoToPlace(a, 1);
    EXPECT_EQ(a->currItem.Get(), piece);
    other->GoToPlace(a, 1);  // takes A over
    // The piece leaves A after the other tile has taken it. Clearing A without checking whom it
    // holds would lose that tile.
    piece->GoToPlace(b, 1);
    EXPECT_EQ(a->currItem.Get(), other) << "A no longer held the piece: it keeps the other";
    EXPECT_EQ(b->currItem.Get(), piece);
    // A null place is ignored, so the piece stays linked to B.
    piece->GoToPlace(nullptr, 1);
    EXPECT_EQ(piece->currPlace.Get(), b);

    Frame();
    // This sets the puzzle's own currPlace, which is separate from the currPlace of a piece; false
    // empties it again.
    b->SetCurrPlace(true);
    EXPECT_EQ(puzzle->currPlace.Get(), b);
    b->SetCurrPlace(false);
    EXPECT_EQ(puzzle->currPlace.Get(), nullptr);
}

TEST_F(PuzzleFixture, RendererWrapColoursOneRendererAndKeepsItsOtherOverrides) {
    auto* go = GameObject::Create("Bead");
    auto* renderer = go->AddComponent<MeshRenderer>();
    // A copy, so that the check on the material's colour does not involve the shared default.
    auto material = Material::Copy(*Material::Default());
    renderer->SetSharedMaterial(material);
    MaterialPropertyBlock before;
    before.SetFloat("_Dither", 0.5f);
    // The block must be on the renderer before the wrap is made, because the wrap takes over the
    // existing overrides at that moment.
    renderer->SetPropertyBlock(before);

    RendererWrap wrap(renderer);
    // Each setter reaches the renderer at once, with no separate apply step. Reading the colour
    // back as _BaseColor also pins the constant to that property name.
    wrap.SetColor(Constants::kMaterialColorPropName, {1, 0, 0, 1});
    wrap.SetFloat("_Glow", 2.0f);
    MaterialPropertyBlock now;
    renderer->GetPropertyBlock(now);
    EXPECT_EQ(now.GetColor("_BaseColor"), Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(now.GetFloat("_Glow"), 2.0f);
    EXPECT_FLOAT_EQ(now.GetFloat("_Dither"), 0.5f) << "read from the renderer when made";
    EXPECT_EQ(renderer->sharedMaterial(), material) << "no material copy";
    // The colour lives in the property block alone, so other renderers sharing the material keep
    // theirs.
    EXPECT_NE(material->GetColor("_BaseColor"), Color(1, 0, 0, 1));

    RendererWrap none(nullptr);
    none.SetColor("_BaseColor", {0, 1, 0, 1});  // no renderer: nothing to colour, no crash
    EXPECT_FALSE(none.Valid());
}
