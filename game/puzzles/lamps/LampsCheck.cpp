// The lamps' layout check: the field reads as the game reads it, the hints, replayed through
// the game's own switching table, light every lamp, and a search over the lit patterns (one bit
// per lamp) proves that the start can be lit at all.
#include "engine/core/GameObject.h"
#include "game/puzzles/common/PuzzleHintManager.h"
#include "game/puzzles/lamps/LampsPuzzle.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace game {

void LampsPuzzle::CheckLayout(Puzzles::Common::Puzzle& puzzle, Puzzles::Common::LayoutReport& report) {
    auto& lamps = static_cast<LampsPuzzle&>(puzzle);
    const LampsStart start = lamps.ReadStart(report.Sink());
    const size_t n = start.lamps.size();
    if (start.broken || n > 20) return;  // past 20 lamps the search would not be small
    uint32_t lit = 0, moves[20] = {};
    for (size_t i = 0; i < n; ++i) {
        lit |= start.lamps[i]->Lit() ? 1u << i : 0u;
        for (int cell : start.switches[i]) moves[i] |= 1u << cell;
    }
    const uint32_t all = (1u << n) - 1;
    std::vector<bool> seen(size_t{1} << n);
    std::vector<uint32_t> queue{lit};
    seen[lit] = true;
    for (size_t k = 0; k < queue.size() && !seen[all]; ++k)
        for (size_t i = 0; i < n; ++i)
            if (const uint32_t next = queue[k] ^ moves[i]; !seen[next]) {
                seen[next] = true;
                queue.push_back(next);
            }
    if (!seen[all]) report.Problem(&lamps, "_field", "the start layout can never light every lamp");

    for (auto* manager : lamps.gameObject()->GetComponentsInChildren<Puzzles::Common::PuzzleHintManager>(true)) {
        uint32_t state = lit;
        for (int h = 0; h < manager->HintCount(); ++h) {
            const auto* hint = manager->GetHint(h);
            auto it = std::find(start.lamps.begin(), start.lamps.end(), hint ? dynamic_cast<Lamp*>(hint->target.Get()) : nullptr);
            if (it == start.lamps.end()) {
                if (hint && hint->target) report.Problem(hint, "target", "names no lamp of this field");
                return;  // a hint without a piece is named by the checks every family shares
            }
            state ^= moves[it - start.lamps.begin()];
        }
        if (manager->HintCount() > 0 && state != all)
            report.Problem(manager, "children", "the hints end with lamps still dark");
    }
}

}  // namespace game
