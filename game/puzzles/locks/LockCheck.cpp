// The lock's layout check. Each control moves one piece and can bring it to any of its states,
// so a lock is solvable exactly when every valid state is one of its piece's states, which
// ReadStart proves. What is left: a start that is solved before the first move, a pattern that
// a restart (every lock piece to state 1) would solve by itself, and hint lists, which must name
// lock pieces and leave none of the pieces that start wrong untaught.
#include "engine/core/GameObject.h"
#include "game/puzzles/common/PuzzleHintManager.h"
#include "game/puzzles/locks/LockPuzzle.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace game {

void LockPuzzle::CheckLayout(Puzzles::Common::Puzzle& puzzle, Puzzles::Common::LayoutReport& report) {
    auto& lock = static_cast<LockPuzzle&>(puzzle);
    const LockStart start = lock.ReadStart(report.Sink());
    if (start.broken) return;
    bool solved = true, restartSolves = true;
    for (size_t i = 0; i < start.items.size(); ++i) {
        const auto* item = start.items[i];
        const int32_t valid = lock._validItemStates[i];
        solved = solved && item->State() == valid;
        const bool lockPiece = dynamic_cast<const LockPuzzleItem*>(item) != nullptr;
        restartSolves = restartSolves && (lockPiece ? valid == LockPuzzleItem::kRestartState : item->State() == valid);
    }
    if (solved) report.Problem(&lock, "_validItemStates", "the start layout is already solved");
    else if (restartSolves)
        report.Problem(&lock, "_validItemStates", fmt::format("a restart puts every lock piece in state {} and so solves the lock", LockPuzzleItem::kRestartState));

    for (auto* manager : lock.gameObject()->GetComponentsInChildren<Puzzles::Common::PuzzleHintManager>(true)) {
        if (manager->HintCount() == 0) continue;
        std::vector<bool> taught(start.items.size(), false);
        for (int h = 0; h < manager->HintCount(); ++h) {
            const auto* hint = manager->GetHint(h);
            const auto* target = hint ? hint->target.Get() : nullptr;
            auto it = std::find(start.items.begin(), start.items.end(), target);
            if (it == start.items.end()) {
                if (target) report.Problem(hint, "target", "names no piece of this lock");
                return;  // a hint without a piece is named by the checks every family shares
            }
            taught[static_cast<size_t>(it - start.items.begin())] = true;
        }
        for (size_t i = 0; i < start.items.size(); ++i)
            if (!taught[i] && start.items[i]->State() != lock._validItemStates[i]) {
                report.Problem(manager, "children", fmt::format("no hint turns piece '{}', which starts wrong", start.items[i]->gameObject()->Name()));
                break;
            }
    }
}

}  // namespace game
