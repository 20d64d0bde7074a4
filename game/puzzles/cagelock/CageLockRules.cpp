/*
 * Works out by brute force whether a circuit can be opened: FindOpening steps through the switch
 * settings and hands each to AllOpen, which judges the latches on the wires PoweredWires marks.
 */
#include "game/puzzles/cagelock/CageLockRules.h"

#include <algorithm>

namespace game::CageLockRules {

std::vector<bool> PoweredWires(const CageLockCircuit& circuit, const std::vector<int>& states) {
    std::vector<bool> powered(static_cast<size_t>(circuit.wires), false);
    for (size_t s = 0; s < circuit.switches.size() && s < states.size(); ++s) {
        const auto& sw = circuit.switches[s];
        const int state = states[s];
        if (sw.locked || state < 0 || state >= static_cast<int>(sw.wires.size())) continue;
        const int wire = sw.wires[static_cast<size_t>(state)];
        if (wire >= 0 && wire < circuit.wires) powered[static_cast<size_t>(wire)] = true;
    }
    return powered;
}

bool AllOpen(const CageLockCircuit& circuit, const std::vector<int>& states) {
    // all_of is true for an empty list, so without this a circuit with no latches would count as
    // open.
    if (circuit.latches.empty()) return false;
    const std::vector<bool> powered = PoweredWires(circuit, states);
    return std::all_of(circuit.latches.begin(), circuit.latches.end(), [&](const std::vector<int>& wires) {
        return std::any_of(wires.begin(), wires.end(), [&](int w) { return w >= 0 && w < circuit.wires && powered[static_cast<size_t>(w)]; });
    });
}

std::vector<int> FindOpening(const CageLockCircuit& circuit, bool& searched, int64_t limit) {
    searched = true;
    std::vector<int> states(circuit.switches.size(), 0);
    for (int64_t tried = 0;; ++tried) {
        // Tested before each try, so a limit equal to the number of settings still searches them
        // all.
        if (tried >= limit) {
            searched = false;
            return {};
        }
        if (AllOpen(circuit, states)) return states;
        // The next setting, counting in each switch's own number of states.
        size_t s = 0;
        // Counts like an odometer, first switch fastest: two two-state switches go {0,0}, {1,0},
        // {0,1}, {1,1}, then both wrap and the search ends.
        for (; s < states.size(); ++s) {
            if (++states[s] < std::max(1, circuit.switches[s].states)) break;
            states[s] = 0;
        }
        if (s == states.size()) return {};
    }
}

}  // namespace game::CageLockRules
