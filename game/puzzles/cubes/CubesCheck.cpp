// The cubes lift's layout check: the board as the file lays it out (each cube in the cell it
// stands in, the lift at its first level point) must not be solved before the first move, and a
// breadth-first search through the game's own move rule must reach the targets.
#include "engine/core/GameObject.h"
#include "game/puzzles/cubes/CubesPuzzle.h"

#include <cmath>

namespace game {

namespace {

CubesBoard FileBoard(const CubesPuzzle& puzzle) {
    const CubesPuzzleField* field = puzzle.Field();
    CubesBoard board;
    board.at.assign(static_cast<size_t>(field->CellCount()), -1);
    for (size_t c = 0; c < puzzle.Cubes().size(); ++c) {
        const auto* parent = puzzle.Cubes()[c]->transform()->Parent();
        const int32_t at = field->IndexOf(parent->gameObject()->GetComponent<CubesPuzzleCell>());
        if (at >= 0) board.at[static_cast<size_t>(at)] = static_cast<int32_t>(c);
    }
    return board;
}

}  // namespace

void CubesPuzzle::CheckLayout(Puzzles::Common::Puzzle& puzzle, Puzzles::Common::LayoutReport& report) {
    auto& cubes = static_cast<CubesPuzzle&>(puzzle);
    if (!cubes.ReadStart(report.Sink())) return;
    const CubesPuzzleField* field = cubes.Field();
    if (const CubesPuzzleSlider* lift = field->Slider(); lift && lift->Stops() > 0) {
        if (std::fabs(lift->transform()->Position().y - lift->LevelY(0)) > 1.0f)
            report.Problem(lift, "_levelPoints", "the lift does not start at its first level point, where a restart puts it");
    }
    const CubesBoard start = FileBoard(cubes);
    const std::vector<CubesTarget> targets = cubes.RuleTargets();
    if (TargetsMet(start, targets)) {
        report.Problem(&cubes, "_targets", "the start layout is already solved");
        return;
    }
    if (FewestMoves(field->Layout(), start, targets) == -1)
        report.Problem(&cubes, "_targets", "no sequence of moves brings every cube to its target from the start layout");
}

}  // namespace game
