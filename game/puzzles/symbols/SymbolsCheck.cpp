// The symbol series' layout check. Each knob turns to any of its states, so every target whose
// states are within its knobs' can be matched, which ReadStart proves. What is left are targets
// the player could never see asked for: a first target the knobs already show (at the start, or
// all at state 0 after a restart), and a target asking for the states of the one before it,
// which the unlocked knobs match before it is seen.
#include "engine/core/GameObject.h"
#include "game/puzzles/symbols/SymbolsPuzzle.h"

#include <algorithm>

namespace game {

void SymbolsPuzzle::CheckLayout(Puzzles::Common::Puzzle& puzzle, Puzzles::Common::LayoutReport& report) {
    auto& series = static_cast<SymbolsPuzzle&>(puzzle);
    const SymbolsStart start = series.ReadStart(report.Sink());
    if (start.broken) return;
    std::vector<int32_t> knobs, zeros(start.knobs.size(), 0);
    for (const SymbolsPuzzleKnob* knob : start.knobs) knobs.push_back(knob->State());
    const SymbolsPuzzleTarget* first = start.targets.front();
    if (first->ItemsState == knobs)
        report.Problem(first, "ItemsState", "the knobs start in these states, so the first target is matched before it is seen");
    else if (first->ItemsState == zeros)
        report.Problem(first, "ItemsState", "a restart turns every knob to state 0, which matches the first target at once");
    for (size_t i = 1; i < start.targets.size(); ++i)
        if (start.targets[i]->ItemsState == start.targets[i - 1]->ItemsState)
            report.Problem(start.targets[i], "ItemsState", "asks for the states of the target before it, so it is matched before it is seen");
}

}  // namespace game
