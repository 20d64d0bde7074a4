#pragma once
// The cage circuit's one rule, on plain numbers so the game and its layout check share it: a
// switch powers the wire its state names (none while it is locked, or when its state names no
// wire), and a latch opens while any of its wires is powered. The cage opens when every latch is
// open.
#include <cstdint>
#include <vector>

namespace game {

struct CageLockCircuit {
    struct Switch {
        std::vector<int> wires;  ///< wire numbers, in the switch's order: state i powers wires[i]
        int states = 2;
        bool locked = false;
    };
    std::vector<Switch> switches;
    std::vector<std::vector<int>> latches;  ///< the wire numbers each latch listens to
    int wires = 0;
};

namespace CageLockRules {
/// Which wires are powered with the switches in `states` (one per switch).
std::vector<bool> PoweredWires(const CageLockCircuit& circuit, const std::vector<int>& states);
/// Whether every latch has a powered wire.
bool AllOpen(const CageLockCircuit& circuit, const std::vector<int>& states);
/// Switch states that open every latch, or empty when none do; searches at most `limit`
/// settings and sets `searched` false when it stopped there.
std::vector<int> FindOpening(const CageLockCircuit& circuit, bool& searched, int64_t limit = 1 << 20);
}  // namespace CageLockRules

}  // namespace game
