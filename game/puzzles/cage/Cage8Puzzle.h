#pragma once
// The colour grid shifts: a 4 x 4 grid of red or green discs over a 4 x 4 grid of target cells.
// Arrows along the edges shift one row or one column by one step, cyclically; the puzzle is won
// when every disc has the colour of the cell beneath it. A grid that already matches is noticed
// only after a move.
#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "game/level/Interact.h"
#include "game/puzzles/cage/Cage8Rules.h"
#include "game/puzzles/common/Puzzle.h"
#include "game/puzzles/common/PuzzleItem.h"
#include "game/puzzles/common/RendererWrap.h"
#include "game/puzzles/common/SolutionCheck.h"

#include <array>
#include <memory>
#include <vector>

namespace game {

class Cage8Puzzle;

/// Shows marks[color] and hides the other marks: each colour's own symbol, so the grid reads
/// without telling red from green.
void ShowColorMark(const std::vector<engine::Ref<engine::GameObject>>& marks, Cage8Color color);

/// A disc: its colour, shown by its first renderer in `circleColors[color]` and by its mark.
class Cage8Circle : public Puzzles::Common::PuzzleItem {
public:
    const char* TypeName() const override { return "Cage8Circle"; }
    void ChangeColor(Cage8Color c);
    void SetStartValues() override { ChangeColor(startColor); }
    void CheckFields(std::vector<engine::FieldProblem>& out) const override;

    Cage8Color startColor = Cage8Color::red;
    Cage8Color color = Cage8Color::red;
    std::vector<engine::Color> circleColors{{0.85f, 0.2f, 0.18f, 1.0f}, {0.25f, 0.7f, 0.3f, 1.0f}};
    /// Optional, one object per colour (red's, green's).
    std::vector<engine::Ref<engine::GameObject>> marks;

protected:
    void Awake() override;

private:
    Puzzles::Common::RendererWrap _renderer;
};

/// A target cell: the colour the disc above it must show; its pad is tinted `cellColors[color]`
/// and shows its colour's mark.
class Cage8Cell : public Puzzles::Common::PuzzleItem {
public:
    const char* TypeName() const override { return "Cage8Cell"; }
    void CheckFields(std::vector<engine::FieldProblem>& out) const override;

    Cage8Color color = Cage8Color::red;
    std::vector<engine::Color> cellColors{{0.45f, 0.16f, 0.14f, 1.0f}, {0.16f, 0.38f, 0.2f, 1.0f}};
    std::vector<engine::Ref<engine::GameObject>> marks;

protected:
    void Awake() override;
};

/// An arrow on the edge: a tap shifts its row (right, left) or column (up, down) by one step.
class Cage8Arrow : public Puzzles::Common::PuzzleItem, public Puzzles::Common::IClickHandler {
public:
    const char* TypeName() const override { return "Cage8Arrow"; }
    Puzzles::Common::InteractType GetInteractType() const override { return Puzzles::Common::InteractType::Click; }
    void Click(Puzzles::Common::IInteract&) override { Click(); }
    void Click() override;
    void CheckFields(std::vector<engine::FieldProblem>& out) const override;
    /// The move this arrow makes, or none when its direction or index is not one of the grid's.
    std::optional<Cage8Move> Move() const;

    engine::Ref<Cage8Puzzle> _cage8Puzzle;
    engine::Vector2 direction{0.0f, 1.0f};
    int32_t index = 0;
};

/// The grid as the file lays it out, read alike at creation and by the layout check.
struct Cage8Start {
    std::array<Cage8Circle*, Cage8Rules::kDiscs> circles{};  ///< row by row, in child order
    std::array<Cage8Cell*, Cage8Rules::kDiscs> cells{};
    std::vector<Cage8Arrow*> arrows;
    uint16_t startGrid = 0;  ///< a bit per disc, set for green
    uint16_t target = 0;     ///< a bit per cell, set for green
    bool broken = false;
};

class Cage8Puzzle : public Puzzles::Common::ScenePuzzle {
public:
    const char* TypeName() const override { return "Cage8Puzzle"; }
    /// Shifts a row or a column, then wins when every disc matches its cell.
    void Move(Cage8Move move);
    /// The arrow's tap: its move, the click, the hint bookkeeping.
    void Press(Cage8Arrow* arrow);
    /// The discs as they stand: a bit per disc, set for green.
    uint16_t Grid() const;
    uint16_t Target() const { return _start.target; }
    bool Broken() const { return _start.broken; }

    Cage8Start ReadStart(const Puzzles::Common::ProblemSink& problem) const;
    static void CheckLayout(Puzzles::Common::Puzzle& puzzle, Puzzles::Common::LayoutReport& report);

    std::shared_ptr<engine::AudioClip> clickSound;

protected:
    void Awake() override;

private:
    Cage8Start _start;
};

/// The types and the layout check, for app/RegisterTypes.cpp.
void RegisterCage8Types();

}  // namespace game
