// The press sequences' layout check. Pressing the pieces of the sequence in order always wins, so
// a layout is solvable once every index in the sequence belongs to a piece, which ReadStart
// proves. What is left are the hint lists: each is replayed through the window from its start of
// zeros and must complete it on its last press, not before (later hints would never be shown).
#include "engine/core/GameObject.h"
#include "game/puzzles/common/PuzzleHintManager.h"
#include "game/puzzles/sequence/SequencePuzzle.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

void SequencePuzzle::CheckLayout(Puzzles::Common::Puzzle& puzzle, Puzzles::Common::LayoutReport& report) {
    auto& sequence = static_cast<SequencePuzzle&>(puzzle);
    const SequenceStart start = sequence.ReadStart(report.Sink());
    if (start.broken) return;
    for (auto* manager : sequence.gameObject()->GetComponentsInChildren<Puzzles::Common::PuzzleHintManager>(true)) {
        if (manager->HintCount() == 0) continue;
        SequenceWindow window;
        window.Reset(sequence._validSequence.size());
        bool done = false;
        for (int h = 0; h < manager->HintCount(); ++h) {
            const auto* hint = manager->GetHint(h);
            const auto* target = hint ? hint->target.Get() : nullptr;
            auto it = std::find(start.items.begin(), start.items.end(), target);
            if (it == start.items.end()) {
                if (target) report.Problem(hint, "target", "names no piece of this sequence");
                done = true;  // a hint without a piece is named by the checks every family shares
                break;
            }
            if (window.Matches(sequence._validSequence) && h > 0) {
                report.Problem(hint, "target", fmt::format("comes after the sequence is already complete at hint {}", h - 1));
                done = true;
                break;
            }
            window.Push((*it)->Index());
        }
        if (!done && !window.Matches(sequence._validSequence))
            report.Problem(manager, "children", "the hints, pressed in order, do not complete the sequence");
    }
}

}  // namespace game
