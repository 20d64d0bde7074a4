// The cage circuit's layout check: the circuit reads as the game reads it; through the game's own
// rule the switches' start does not already open the cage, some setting of the switches (locked
// ones counted as the level will unlock them) opens every latch, and the switches' targets, which
// the lesson plays back, are such a setting.
#include "engine/core/GameObject.h"
#include "game/puzzles/cagelock/CageLockPuzzle.h"
#include "game/puzzles/common/PuzzleHintManager.h"

#include <algorithm>
#include <vector>

namespace game {

void CageLockPuzzle::CheckLayout(Puzzles::Common::Puzzle& puzzle, Puzzles::Common::LayoutReport& report) {
    auto& cage = static_cast<CageLockPuzzle&>(puzzle);
    const CageLockStart start = cage.ReadStart(report.Sink());
    if (start.broken) return;
    std::vector<int> states, targets;
    for (const CageLockSwitch* sw : start.switches) {
        states.push_back(sw->State());
        targets.push_back(sw->TargetState());
    }
    if (CageLockRules::AllOpen(start.circuit, states))
        report.Problem(&cage, "children", "the switches open every latch at the start: the cage opens before it is played");

    CageLockCircuit unlocked = start.circuit;
    for (auto& sw : unlocked.switches) sw.locked = false;
    bool searched = true;
    if (CageLockRules::FindOpening(unlocked, searched).empty() && searched) {
        report.Problem(&cage, "children", "no setting of the switches powers every latch");
        return;
    }
    if (!CageLockRules::AllOpen(unlocked, targets))
        report.Problem(&cage, "children", "the switches' target states leave a latch unpowered (the lesson plays them back)");

    // A hint list names switches; the lesson moves each onto its target.
    for (auto* manager : cage.gameObject()->GetComponentsInChildren<Puzzles::Common::PuzzleHintManager>(true))
        for (int h = 0; h < manager->HintCount(); ++h) {
            const auto* hint = manager->GetHint(h);
            auto* sw = hint ? dynamic_cast<CageLockSwitch*>(hint->target.Get()) : nullptr;
            if (hint && hint->target && std::find(start.switches.begin(), start.switches.end(), sw) == start.switches.end())
                report.Problem(hint, "target", "names no switch of this circuit");
        }
}

}  // namespace game
