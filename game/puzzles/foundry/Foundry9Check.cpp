// The foundry moulds' layout check: the table reads as the game reads it, the hints, replayed
// through the game's own turn rule, make the first pour and then the casting on their last tap,
// and a search over every turn the authored moulds reach proves the casting can be made.
#include "engine/core/GameObject.h"
#include "game/puzzles/common/PuzzleHintManager.h"
#include "game/puzzles/foundry/Foundry9Puzzle.h"

#include <algorithm>
#include <vector>

namespace game {

void Foundry9Puzzle::CheckLayout(Puzzles::Common::Puzzle& puzzle, Puzzles::Common::LayoutReport& report) {
    auto& foundry = static_cast<Foundry9Puzzle&>(puzzle);
    const Foundry9Start start = foundry.ReadStart(report.Sink());
    if (start.broken) return;
    if (Foundry9Rules::FirstPourReady(start.turns))
        report.Problem(&foundry, "mold2", "mould 2 already stands square with mould 3: the first pour would run at the first tap");
    if (Foundry9Rules::TapsToCast(start.turns, start.taps) < 0)
        report.Problem(&foundry, "children", "no sequence of taps on the moulds makes the first pour and then the casting");

    for (auto* manager : foundry.gameObject()->GetComponentsInChildren<Puzzles::Common::PuzzleHintManager>(true)) {
        Foundry9Rules::Turns turns = start.turns;
        bool poured = false, cast = false;
        for (int h = 0; h < manager->HintCount(); ++h) {
            const auto* hint = manager->GetHint(h);
            auto* mold = hint ? dynamic_cast<Foundry9Mold*>(hint->target.Get()) : nullptr;
            const auto at = std::find(start.pieces.begin(), start.pieces.end(), mold);
            if (at == start.pieces.end()) {
                if (hint && hint->target) report.Problem(hint, "target", "names no mould of this table");
                return;  // a hint without a piece is named by the checks every family shares
            }
            if (cast) {
                report.Problem(hint, "target", "the casting is already made before this hint");
                return;
            }
            turns = Foundry9Rules::Apply(turns, start.taps[static_cast<size_t>(at - start.pieces.begin())]);
            if (!poured) poured = Foundry9Rules::FirstPourReady(turns);
            else cast = Foundry9Rules::CastingReady(turns);
        }
        if (manager->HintCount() > 0 && !cast) report.Problem(manager, "children", "the hints end before the casting is made");
    }
}

}  // namespace game
