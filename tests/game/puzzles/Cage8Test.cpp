// The colour grid shifts: the shift rule on the bit grid, the search the layout check runs, and
// play: a grid that already matches waits for a move, a win freezes the arrows, a restart puts
// the start colours back.
#include "PuzzleFixture.h"

#include "game/puzzles/cage/Cage8Puzzle.h"
#include "game/puzzles/cage/Cage8Rules.h"

using namespace engine;
using namespace game;
using namespace Puzzles::Common;

namespace {
// Place (r, c) is bit r * 4 + c, with both from 0 to 3. Bit(2, 1) is 1 << 9 = 512, and the last
// place, Bit(3, 3), is 1 << 15, which still fits 16 bits.
constexpr uint16_t Bit(int r, int c) { return static_cast<uint16_t>(1u << (r * 4 + c)); }
// For Up and Down the index names a column, for Right and Left a row.
constexpr Cage8Move Up(int i) { return {Cage8Direction::Up, i}; }
constexpr Cage8Move Down(int i) { return {Cage8Direction::Down, i}; }
constexpr Cage8Move Right(int i) { return {Cage8Direction::Right, i}; }
constexpr Cage8Move Left(int i) { return {Cage8Direction::Left, i}; }
}  // namespace

TEST(Cage8Rules, ShiftsMoveOneLineCyclically) {
    struct Case {
        const char* name;
        uint16_t grid;
        Cage8Move move;
        uint16_t expected;
    };
    // In bit numbers, Up(2) turns bits 2 and 6 into 14 and 2: row 0 wraps to row 3 and row 1 rises
    // to row 0. Right(2) turns bits 11 and 8 into 8 and 9. Right(1) touches bits 4 to 7 only, so
    // bits 0 and 15 stay.
    const Case cases[] = {
        {"up: row 0 takes row 1, row 3 takes row 0", Bit(0, 2) | Bit(1, 2), Up(2), Bit(3, 2) | Bit(0, 2)},
        {"down: row 0 takes row 3", Bit(3, 1), Down(1), Bit(0, 1)},
        {"right: column 0 takes column 3", Bit(2, 3) | Bit(2, 0), Right(2), Bit(2, 0) | Bit(2, 1)},
        {"left: column 3 takes column 0", Bit(1, 0), Left(1), Bit(1, 3)},
        {"other lines stay", Bit(0, 0) | Bit(3, 3), Right(1), Bit(0, 0) | Bit(3, 3)},
    };
    for (const auto& c : cases) EXPECT_EQ(Cage8Rules::Shift(c.grid, c.move), c.expected) << c.name;

    // Each line shifted below holds both set and clear bits, so a single shift really changes the
    // grid and the return to it means something.
    const uint16_t grid = Bit(0, 0) | Bit(1, 3) | Bit(2, 1) | Bit(3, 2) | Bit(3, 3);
    for (const Cage8Move move : {Up(3), Down(2), Right(1), Left(0)}) {
        uint16_t g = grid;
        for (int k = 0; k < 4; ++k) g = Cage8Rules::Shift(g, move);
        EXPECT_EQ(g, grid) << "four shifts of a line restore it";
    }
    // Opposite shifts of the same line cancel each other, for a column and for a row.
    EXPECT_EQ(Cage8Rules::Shift(Cage8Rules::Shift(grid, Up(3)), Down(3)), grid);
    EXPECT_EQ(Cage8Rules::Shift(Cage8Rules::Shift(grid, Right(1)), Left(1)), grid);
}

TEST(Cage8Rules, DirectionsAreTheFourUnitVectors) {
    EXPECT_EQ(Cage8Rules::DirectionOf({0, 1}), Cage8Direction::Up);
    EXPECT_EQ(Cage8Rules::DirectionOf({0, -1}), Cage8Direction::Down);
    EXPECT_EQ(Cage8Rules::DirectionOf({1, 0}), Cage8Direction::Right);
    EXPECT_EQ(Cage8Rules::DirectionOf({-1, 0}), Cage8Direction::Left);
    // A diagonal and a zero vector give no direction at all instead of the nearest one.
    EXPECT_FALSE(Cage8Rules::DirectionOf({0.7f, 0.7f}));
    EXPECT_FALSE(Cage8Rules::DirectionOf({0, 0}));
}

TEST(Cage8Rules, SearchNeedsAMoveAndKnowsTheUnreachable) {
    const uint16_t row = Bit(0, 0) | Bit(0, 1);
    const Cage8Move rowOnly[] = {Right(0)};
    EXPECT_EQ(Cage8Rules::MovesToMatch(row, row, rowOnly, 1), 4) << "a matching start is matched again only after a full turn";
    // Bits 0 and 1 go to 1 and 2, then to 2 and 3, which makes two moves.
    EXPECT_EQ(Cage8Rules::MovesToMatch(row, Bit(0, 2) | Bit(0, 3), rowOnly, 1), 2);
    EXPECT_EQ(Cage8Rules::MovesToMatch(row, Bit(0, 0) | Bit(1, 1), rowOnly, 1), -1) << "a column the arrows never move";
    const Cage8Move both[] = {Right(0), Down(1)};
    // Down(1) takes bit 1 to bit 5 and leaves bit 0 alone, so one move reaches the target that the
    // row arrow could not.
    EXPECT_EQ(Cage8Rules::MovesToMatch(row, Bit(0, 0) | Bit(1, 1), both, 2), 1);
}

// Plays the puzzle through its pieces. Build() lays out sixteen discs and cells in bit order, so
// discs[r * 4 + c] and cells[r * 4 + c] belong to place (r, c), and arrows keep the order of the
// moves passed in.
class Cage8Play : public PuzzleFixture {
protected:
    Cage8Puzzle* cage = nullptr;
    std::vector<Cage8Circle*> discs;
    std::vector<Cage8Arrow*> arrows;
    std::vector<Cage8Cell*> cells;

    void SetUp() override {
        PuzzleFixture::SetUp();
        RegisterCage8Types();
    }

    /// Discs from `start`, cells from `target` (a bit per place, set for green), and the arrows.
    void Build(uint16_t start, uint16_t target, std::vector<Cage8Move> moves) {
        MakeCamera();
        level = MakeLevel();
        auto* root = GameObject::Create("Cage");
        // The root is switched off before any component is added, so colours, marks and arrow
        // fields are filled in while the cage is inactive.
        root->SetActive(false);
        cage = root->AddComponent<Cage8Puzzle>();
        for (int i = 0; i < 16; ++i) {
            auto* cell = GameObject::Create("Cell" + std::to_string(i), root->transform())->AddComponent<Cage8Cell>();
            // Bit i decides piece i: a target of Bit(0, 1) is 2, which makes cell 1 green and the
            // other fifteen red.
            cell->color = (target >> i) & 1u ? Cage8Color::green : Cage8Color::red;
            auto* disc = GameObject::Create("Disc" + std::to_string(i), root->transform())->AddComponent<Cage8Circle>();
            disc->color = (start >> i) & 1u ? Cage8Color::green : Cage8Color::red;
            // The order matters: the first mark belongs to red and the second to green.
            for (const char* mark : {"Dot", "Leaf"}) {
                disc->marks.emplace_back(GameObject::Create(mark, disc->transform()));
                cell->marks.emplace_back(GameObject::Create(mark, cell->transform()));
            }
            discs.push_back(disc);
            cells.push_back(cell);
        }
        for (const Cage8Move m : moves) {
            auto* arrow = GameObject::Create("Arrow", root->transform())->AddComponent<Cage8Arrow>();
            // Writes each move as the unit vector that DirectionOf reads back; what remains after
            // Up, Down and Right is Left.
            arrow->direction = m.direction == Cage8Direction::Up     ? Vector2(0, 1)
                               : m.direction == Cage8Direction::Down ? Vector2(0, -1)
                               : m.direction == Cage8Direction::Right ? Vector2(1, 0)
                                                                      : Vector2(-1, 0);
            arrow->index = m.index;
            arrows.push_back(arrow);
        }
        // Has to come last, once the pieces hang under the root with their fields set.
        level->StartPuzzle(MakeActivator(cage));
    }
};

TEST_F(Cage8Play, AMatchingGridIsNoticedOnlyAfterAMove) {
    const uint16_t row = Bit(0, 0) | Bit(0, 1);
    Build(row, row, {Right(0)});
    EXPECT_EQ(cage->State(), PuzzleState::Undefined);
    // The pair moves from columns 0 and 1 to 1 and 2, then 2 and 3, then 3 and 0. Only the fourth
    // click brings it back to the target.
    for (int k = 0; k < 3; ++k) arrows[0]->Click();
    EXPECT_EQ(cage->State(), PuzzleState::Undefined);
    arrows[0]->Click();
    EXPECT_EQ(cage->State(), PuzzleState::Completed);
    // A shift here would leave the pair in columns 1 and 2, so an unchanged grid shows that the
    // click was dropped.
    arrows[0]->Click();
    EXPECT_EQ(cage->Grid(), row) << "a solved grid takes no more shifts";
}

TEST_F(Cage8Play, ArrowsShiftTheDiscsAndARestartPutsTheStartBack) {
    const uint16_t start = Bit(3, 0), target = Bit(0, 1);
    Build(start, target, {Up(0), Right(0)});
    arrows[0]->Click();
    // The disc objects keep their places and only the colours travel: place (2, 0) is index 8, and
    // the green came from index 12.
    EXPECT_EQ(discs[8]->color, Cage8Color::green) << "row 3 moves up to row 2";
    EXPECT_EQ(cage->Grid(), Bit(2, 0));
    cage->Restart();
    EXPECT_EQ(cage->Grid(), start);
    EXPECT_EQ(discs[12]->color, Cage8Color::green);
    // Three clicks take the green from row 3 to row 0, giving Bit(0, 0). The right arrow then
    // carries it to Bit(0, 1), the target.
    arrows[0]->Click();
    arrows[0]->Click();
    arrows[0]->Click();
    EXPECT_EQ(cage->State(), PuzzleState::Undefined);
    arrows[1]->Click();
    EXPECT_EQ(cage->State(), PuzzleState::Completed);
    // Restarting a won grid clears the win and frees the arrows without another StartPuzzle call.
    cage->Restart();
    EXPECT_EQ(cage->State(), PuzzleState::Undefined);
    arrows[0]->Click();
    EXPECT_EQ(cage->Grid(), Bit(2, 0)) << "a restarted grid plays again";
}

TEST_F(Cage8Play, EachDiscAndCellShowsOnlyItsColoursMark) {
    const uint16_t start = Bit(3, 0), target = Bit(0, 1);
    Build(start, target, {Up(0)});
    // Spells a piece's marks in order, with the name for an active one and a dash for a hidden
    // one, so green reads "-Leaf" and red "Dot-". It is generic because discs and cells are
    // separate types that both have marks.
    auto shows = [](const auto* piece) {
        std::string out;
        for (const auto& m : piece->marks) out += m.Get()->ActiveSelf() ? m.Get()->Name() : "-";
        return out;
    };
    EXPECT_EQ(shows(cells[1]), "-Leaf") << "a green cell";
    EXPECT_EQ(shows(cells[0]), "Dot-") << "a red cell";
    EXPECT_EQ(shows(discs[12]), "-Leaf");
    arrows[0]->Click();
    EXPECT_EQ(shows(discs[12]), "Dot-") << "the mark moves with the colour";
    EXPECT_EQ(shows(discs[8]), "-Leaf");
    // The restart has to refresh the marks along with the colours, so both discs touched by the
    // shift are checked.
    cage->Restart();
    EXPECT_EQ(shows(discs[12]), "-Leaf");
    EXPECT_EQ(shows(discs[8]), "Dot-");
}
