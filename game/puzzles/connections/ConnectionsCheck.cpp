// The connection tiles' layout check: every tile's target is met by some turn from its start
// angle, through the game's own turn rule, and each hint list, played back as the lesson plays it
// (a hint on a tile already on its target is passed over; the hand stays on a tile until it is),
// ends with every tile on its target.
#include "engine/core/GameObject.h"
#include "game/puzzles/common/PuzzleHintManager.h"
#include "game/puzzles/connections/ConnectionsPuzzle.h"
#include "game/puzzles/connections/ConnectionsRules.h"

#include <algorithm>
#include <vector>

namespace game {

void ConnectionsPuzzle::CheckLayout(Puzzles::Common::Puzzle& puzzle, Puzzles::Common::LayoutReport& report) {
    auto& board = static_cast<ConnectionsPuzzle&>(puzzle);
    const ConnectionsStart start = board.ReadStart(report.Sink());
    if (start.broken) return;

    for (auto* manager : board.gameObject()->GetComponentsInChildren<Puzzles::Common::PuzzleHintManager>(true)) {
        if (manager->HintCount() == 0) continue;
        std::vector<float> angles;
        std::vector<bool> placed;
        for (const ConnectionsItem* tile : start.tiles) {
            angles.push_back(tile->Angle());
            placed.push_back(ConnectionsRules::Shows(ConnectionsRules::Reading(tile->Angle()), tile->TargetRot()));
        }
        for (int h = 0; h < manager->HintCount(); ++h) {
            const auto* hint = manager->GetHint(h);
            auto* tile = hint ? dynamic_cast<ConnectionsItem*>(hint->target.Get()) : nullptr;
            const auto at = std::find(start.tiles.begin(), start.tiles.end(), tile);
            if (at == start.tiles.end()) {
                if (hint && hint->target) report.Problem(hint, "target", "names no tile of this board");
                return;  // a hint without a piece is named by the checks every family shares
            }
            const size_t i = static_cast<size_t>(at - start.tiles.begin());
            if (placed[i]) continue;
            // The lesson's hand stays on the tile until a turn brings it onto its target.
            const int taps = ConnectionsRules::TapsToTarget(angles[i], tile->TargetRot());
            angles[i] = static_cast<float>(ConnectionsRules::RoundDegrees(tile->TargetRot()));
            placed[i] = taps > 0;
        }
        if (std::find(placed.begin(), placed.end(), false) != placed.end())
            report.Problem(manager, "children", "the hints end with tiles off their target angles");
    }
}

}  // namespace game
