// The latch safe's layout check. Every number the dial passes is judged, and only numbers already
// entered are passed freely, so after the first number (reached however many wrong numbers it
// takes: those only start the entry over) each next one must lie beside the previous on the dial,
// or beyond entered ones only, turning one way or the other. The dial's numbers in turning order
// come from its knob's angle windows, read as the knob reads them.
#include "engine/core/GameObject.h"
#include "game/puzzles/controls/Knob.h"
#include "game/puzzles/safe/SafeLockPuzzle.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace game {

namespace {

/// The numbers a full turn of the dial passes, in order (a gap between windows changes nothing,
/// unless gaps select state 0).
std::vector<int32_t> DialRing(const Puzzles::Controls::Knob& knob) {
    std::vector<int32_t> ring;
    const float half = knob.StateAngleRange() / 2.0f;
    for (int degree = 0; degree < 360; ++degree) {
        int32_t state = knob.HasIntermediateState() ? 0 : -1;
        for (size_t i = 0; i < knob.StateAngles().size(); ++i) {
            const float offset = std::fmod(std::fmod(static_cast<float>(degree - knob.StateAngles()[i]), 360.0f) + 360.0f, 360.0f);
            if (std::min(offset, 360.0f - offset) <= half) {
                state = static_cast<int32_t>(i);
                break;
            }
        }
        if (state >= 0 && (ring.empty() || ring.back() != state)) ring.push_back(state);
    }
    while (ring.size() > 1 && ring.front() == ring.back()) ring.pop_back();
    return ring;
}

/// Whether the dial can turn from `from` to `to` passing only entered numbers.
bool Reachable(const std::vector<int32_t>& ring, int32_t from, int32_t to, const std::vector<int32_t>& entered) {
    const int count = static_cast<int>(ring.size());
    for (int at = 0; at < count; ++at) {
        if (ring[static_cast<size_t>(at)] != from) continue;
        for (int step : {1, -1})
            for (int k = 1; k < count; ++k) {
                const int32_t passed = ring[static_cast<size_t>(((at + step * k) % count + count) % count)];
                if (passed == to) return true;
                if (std::find(entered.begin(), entered.end(), passed) == entered.end()) break;
            }
    }
    return false;
}

}  // namespace

void SafeLockPuzzle::CheckLayout(Puzzles::Common::Puzzle& puzzle, Puzzles::Common::LayoutReport& report) {
    auto& safe = static_cast<SafeLockPuzzle&>(puzzle);
    const SafeLockStart start = safe.ReadStart(report.Sink());
    if (start.broken) return;
    const auto* knob = start.knob->gameObject()->GetComponent<Puzzles::Controls::Knob>();
    if (!knob) return;  // turned some other way: which numbers a turn passes is not known here
    const std::vector<int32_t> ring = DialRing(*knob);
    std::vector<int32_t> entered;
    for (size_t i = 0; i < safe._validSequence.size(); ++i) {
        const int32_t n = safe._validSequence[i];
        if (std::find(ring.begin(), ring.end(), n) == ring.end()) {
            report.Problem(&safe, fmt::format("_validSequence[{}]", i), fmt::format("no angle of the dial's knob shows number {}", n));
            return;
        }
        if (i > 0 && !Reachable(ring, entered.back(), n, entered)) {
            report.Problem(&safe, fmt::format("_validSequence[{}]", i),
                           fmt::format("the dial cannot turn from {} to {} without passing a number not yet entered, which fails the entry", entered.back(), n));
            return;
        }
        entered.push_back(n);
    }
}

}  // namespace game
