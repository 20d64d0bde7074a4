#include "game/puzzles/foundry/Foundry9Rules.h"

#include "engine/core/Math.h"

#include <queue>
#include <set>
#include <utility>

namespace game::Foundry9Rules {

int32_t Wrap(int32_t degrees) { return ((degrees % 360) + 360) % 360; }

int32_t WholeDegrees(float degrees) { return Wrap(engine::Mathf::RoundToInt(degrees)); }

namespace {
bool Square(int32_t rel) { return rel == 0 || rel == 180; }
bool Across(int32_t rel) { return rel == 90 || rel == 270; }
}  // namespace

bool FirstPourReady(const Turns& t) { return Square(Relative(t, 0, 1)); }

bool CastingReady(const Turns& t) { return Square(Relative(t, 0, 2)) && Across(Relative(t, 1, 2)); }

Turns Apply(Turns t, const Tap& tap) {
    for (int i = 0; i < kMolds; ++i)
        if (tap.molds & (1u << i)) t[i] = Wrap(t[i] + tap.degrees);
    return t;
}

int TapsToCast(const Turns& start, const std::vector<Tap>& taps) {
    // A state is the moulds' turns and whether the first pour has run; whole degrees bound it
    // to 360^3 * 2, and steps of a few sizes reach far fewer. Stop past a bound: unsure says nothing.
    constexpr size_t kBound = 200000;
    using State = std::pair<Turns, bool>;
    std::set<State> seen{{start, false}};
    std::queue<std::pair<State, int>> open;
    open.push({{start, false}, 0});
    while (!open.empty()) {
        auto [state, depth] = open.front();
        open.pop();
        for (const Tap& tap : taps) {
            const Turns next = Apply(state.first, tap);
            const bool poured = state.second || FirstPourReady(next);
            if (state.second && CastingReady(next)) return depth + 1;
            if (seen.size() >= kBound) return 0;  // too many to be sure: say nothing
            if (seen.insert({next, poured}).second) open.push({{next, poured}, depth + 1});
        }
    }
    return -1;
}

}  // namespace game::Foundry9Rules
