// The hex board's layout check. Each tap turns one tile a state on and no other, so a board is
// solvable exactly when every valid state is one of its tile's states, which ReadStart already
// proves; what is left is a start that is solved before the first tap, and hint lists that,
// replayed tap by tap through the same rule, must end on the valid pattern.
#include "engine/core/GameObject.h"
#include "game/puzzles/common/PuzzleHintManager.h"
#include "game/puzzles/hex/HexPuzzle.h"

#include <algorithm>
#include <vector>

namespace game {

namespace {

int32_t Turned(int32_t state, int32_t limit) { return limit > 0 ? (state + 1) % limit : 0; }

}  // namespace

void HexPuzzle::CheckLayout(Puzzles::Common::Puzzle& puzzle, Puzzles::Common::LayoutReport& report) {
    auto& board = static_cast<HexPuzzle&>(puzzle);
    const HexStart start = board.ReadStart(report.Sink());
    if (start.broken) return;
    std::vector<int32_t> states;
    for (const HexPuzzleItem* tile : start.tiles) states.push_back(tile->State() % std::max(1, tile->StatesLimit()));
    if (states == board._validItemStates)
        report.Problem(&board, "_validItemStates", "the start layout is already solved, so the first tap unsolves it");

    for (auto* manager : board.gameObject()->GetComponentsInChildren<Puzzles::Common::PuzzleHintManager>(true)) {
        std::vector<int32_t> replay = states;
        for (int h = 0; h < manager->HintCount(); ++h) {
            const auto* hint = manager->GetHint(h);
            const auto* tile = hint ? dynamic_cast<const HexPuzzleItem*>(hint->target.Get()) : nullptr;
            auto it = std::find(start.tiles.begin(), start.tiles.end(), tile);
            if (it == start.tiles.end()) {
                if (hint && hint->target) report.Problem(hint, "target", "names no tile of this board");
                return;  // a hint without a piece is named by the checks every family shares
            }
            auto& state = replay[static_cast<size_t>(it - start.tiles.begin())];
            state = Turned(state, tile->StatesLimit());
        }
        if (manager->HintCount() > 0 && replay != board._validItemStates)
            report.Problem(manager, "children", "the hints end with tiles still turned wrong");
    }
}

}  // namespace game
