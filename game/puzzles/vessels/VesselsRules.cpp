/*
 * Works out water moves on plain integers and searches them for the shortest solution. Takes and
 * Gives limit a transfer, TapOf chooses what a tap does, and Apply combines them into one move on
 * a list of fills. Solve runs Apply breadth-first from the start fills, names each combination by
 * its Encode key, and stops at the first one that Matches the pattern.
 */
#include "game/puzzles/vessels/VesselsRules.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

namespace game::vessels {

namespace {

/// Past this many fill combinations the search says nothing.
constexpr uint64_t kSearchLimit = 1u << 22;

// Reads the fills as digits of a number whose bases are max + 1, the first vessel lowest. With
// maxima 3 and 5, fills 2 and 4 give 4 * 4 + 2 = 18. Keys are unique only while each fill lies in
// 0..max.
uint64_t Encode(const std::vector<VesselRule>& vessels, const std::vector<int32_t>& fills) {
    uint64_t key = 0;
    for (size_t i = vessels.size(); i-- > 0;) key = key * static_cast<uint64_t>(vessels[i].max + 1) + static_cast<uint64_t>(fills[i]);
    return key;
}

}  // namespace

int32_t StateOf(int32_t filled, int32_t target, int32_t max) {
    // The target is tested first, so a vessel whose target equals its max shows 1 when full, not
    // 2.
    if (filled == target) return 1;
    return filled == max ? 2 : 0;
}

int32_t Takes(int32_t filled, int32_t max, int32_t amount) {
    return amount <= 0 ? 0 : std::min(amount, std::max(0, max - filled));
}

int32_t Gives(int32_t filled, int32_t amount) { return amount <= 0 ? 0 : std::min(amount, std::max(0, filled)); }

TapEffect TapOf(bool source, int32_t filled, int32_t max) {
    if (source) return filled < max ? TapEffect::Fill : TapEffect::None;
    return filled > 0 ? TapEffect::Empty : TapEffect::None;
}

bool Apply(const std::vector<VesselRule>& vessels, const Move& move, std::vector<int32_t>& fills) {
    const auto n = static_cast<int>(vessels.size());
    if (move.from < 0 || move.from >= n || move.to >= n || move.to == move.from) return false;
    auto& from = fills[static_cast<size_t>(move.from)];
    const VesselRule& rule = vessels[static_cast<size_t>(move.from)];
    if (move.to < 0) {
        switch (TapOf(rule.source, from, rule.max)) {
            case TapEffect::Fill: from = rule.max; return true;
            case TapEffect::Empty: from = 0; return true;
            case TapEffect::None: return false;
        }
        return false;
    }
    auto& to = fills[static_cast<size_t>(move.to)];
    // The giver offers all it has and the receiver cuts that to its free room: 5 units poured into
    // a vessel holding 1 of 3 move 2, leaving 3 and 3. When nothing moves, the fills stay
    // untouched.
    const int32_t moved = Takes(to, vessels[static_cast<size_t>(move.to)].max, Gives(from, from));
    if (moved <= 0) return false;
    to += moved;
    from -= moved;
    return true;
}

bool Matches(const std::vector<VesselRule>& vessels, const std::vector<int32_t>& fills, const std::vector<int32_t>& pattern) {
    if (pattern.size() != vessels.size()) return false;
    for (size_t i = 0; i < vessels.size(); ++i)
        if (StateOf(fills[i], vessels[i].target, vessels[i].max) != pattern[i]) return false;
    return true;
}

SearchResult Solve(const std::vector<VesselRule>& vessels, const std::vector<int32_t>& fills, const std::vector<int32_t>& pattern) {
    SearchResult result;
    uint64_t combinations = 1;
    for (const VesselRule& v : vessels) {
        if (v.max < 0) return result;
        combinations *= static_cast<uint64_t>(v.max + 1);
        // Five vessels of 20 units give 21^5 = 4,084,101 combinations, just within the limit of
        // 4,194,304; one more vessel ends the search with searched still false.
        if (combinations > kSearchLimit) return result;
    }
    result.searched = true;
    struct Seen {
        uint64_t parent;
        Move move;
    };
    std::unordered_map<uint64_t, Seen> seen;
    std::deque<std::vector<int32_t>> open{fills};
    const uint64_t startKey = Encode(vessels, fills);
    seen.emplace(startKey, Seen{startKey, {}});
    const int n = static_cast<int>(vessels.size());
    while (!open.empty()) {
        std::vector<int32_t> at = std::move(open.front());
        open.pop_front();
        const uint64_t key = Encode(vessels, at);
        if (Matches(vessels, at, pattern)) {
            std::vector<Move> path;
            // Walks the parents back to the start, hence the reverse below. A start that already
            // matches gives an empty path, not an empty optional.
            for (uint64_t k = key; k != startKey;) {
                const Seen& s = seen.at(k);
                path.push_back(s.move);
                k = s.parent;
            }
            std::reverse(path.begin(), path.end());
            result.moves = std::move(path);
            return result;
        }
        for (int from = 0; from < n; ++from)
            for (int to = -1; to < n; ++to) {
                std::vector<int32_t> next = at;
                if (!Apply(vessels, {from, to}, next)) continue;
                // emplace refuses a key it already holds, so the first and therefore shortest way
                // to a combination is kept, and the search ends even though moves can undo each
                // other.
                if (seen.emplace(Encode(vessels, next), Seen{key, {from, to}}).second) open.push_back(std::move(next));
            }
    }
    return result;
}

}  // namespace game::vessels
