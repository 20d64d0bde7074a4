// The colour grid's layout check: the grid reads as the game reads it, the hints, replayed
// through the game's own shift rule, end on the target pattern, and a search over every grid
// the authored arrows can reach proves the target reachable from the start.
#include "engine/core/GameObject.h"
#include "game/puzzles/cage/Cage8Puzzle.h"
#include "game/puzzles/common/PuzzleHintManager.h"

#include <algorithm>
#include <vector>

namespace game {

void Cage8Puzzle::CheckLayout(Puzzles::Common::Puzzle& puzzle, Puzzles::Common::LayoutReport& report) {
    auto& cage = static_cast<Cage8Puzzle&>(puzzle);
    const Cage8Start start = cage.ReadStart(report.Sink());
    if (start.broken) return;
    std::vector<Cage8Move> moves;
    for (const Cage8Arrow* arrow : start.arrows)
        if (auto move = arrow->Move()) moves.push_back(*move);
    if (Cage8Rules::MovesToMatch(start.startGrid, start.target, moves.data(), static_cast<int>(moves.size())) < 0)
        report.Problem(&cage, "children", "no sequence of the grid's arrows brings every disc onto its cell's colour");

    for (auto* manager : cage.gameObject()->GetComponentsInChildren<Puzzles::Common::PuzzleHintManager>(true)) {
        uint16_t grid = start.startGrid;
        bool matched = false;
        for (int h = 0; h < manager->HintCount(); ++h) {
            const auto* hint = manager->GetHint(h);
            auto* arrow = hint ? dynamic_cast<Cage8Arrow*>(hint->target.Get()) : nullptr;
            if (std::find(start.arrows.begin(), start.arrows.end(), arrow) == start.arrows.end()) {
                if (hint && hint->target) report.Problem(hint, "target", "names no arrow of this grid");
                return;  // a hint without a piece is named by the checks every family shares
            }
            if (matched) {
                report.Problem(hint, "target", "the grid is already solved before this hint");
                return;
            }
            if (auto move = arrow->Move()) grid = Cage8Rules::Shift(grid, *move);
            matched = grid == start.target;
        }
        if (manager->HintCount() > 0 && !matched) report.Problem(manager, "children", "the hints end with discs off their cells' colours");
    }
}

}  // namespace game
