// The vessels' layout check: the start read as the game reads it, then, through the same pour
// and tap rules, each hint list replayed move by move (each must move water and the list must
// end on the pattern), and a breadth-first search over every pour and tap that proves the
// pattern can be reached from the start at all.
#include "engine/core/GameObject.h"
#include "game/puzzles/common/PuzzleHintManager.h"
#include "game/puzzles/common/PuzzlePlace.h"
#include "game/puzzles/vessels/VesselsPuzzle.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

void VesselsPuzzle::CheckLayout(Puzzles::Common::Puzzle& puzzle, Puzzles::Common::LayoutReport& report) {
    auto& game = static_cast<VesselsPuzzle&>(puzzle);
    if (game.ReadStart(report.Sink()).broken) return;
    const VesselsStart start = game.ReadVessels([](const engine::Object*, const std::string&, const std::string&) {});
    if (vessels::Matches(start.rules, start.fills, game._validItemStates)) {
        report.Problem(&game, "_validItemStates", "the start layout is already solved");
        return;
    }
    auto indexOf = [&](const VesselsPuzzleItem* v) {
        auto it = std::find(start.vessels.begin(), start.vessels.end(), v);
        return it == start.vessels.end() ? -1 : static_cast<int>(it - start.vessels.begin());
    };
    for (auto* manager : game.gameObject()->GetComponentsInChildren<Puzzles::Common::PuzzleHintManager>(true)) {
        if (manager->HintCount() == 0) continue;
        std::vector<int32_t> fills = start.fills;
        bool replayed = true;
        for (int h = 0; h < manager->HintCount() && replayed; ++h) {
            const auto* hint = manager->GetHint(h);
            const int from = indexOf(hint ? dynamic_cast<const VesselsPuzzleItem*>(hint->target.Get()) : nullptr);
            if (from < 0) {
                if (hint && hint->target) report.Problem(hint, "target", "names no vessel of this puzzle");
                replayed = false;
                break;
            }
            const auto* placeHint = dynamic_cast<const Puzzles::Common::PuzzlePlaceHint*>(hint);
            const auto* place = placeHint ? placeHint->place.Get() : nullptr;
            int to = place ? indexOf(place->gameObject()->GetComponentInParent<VesselsPuzzleItem>()) : -1;
            if (place && to < 0) {
                report.Problem(hint, "place", "is no place on a vessel of this puzzle");
                replayed = false;
            } else if (to == from) {
                to = -1;  // the vessel's own mouth: a tap
            }
            if (!replayed) break;
            if (!vessels::Apply(start.rules, {from, to}, fills)) {
                report.Problem(hint, to < 0 ? "target" : "place",
                               to < 0 ? "the tap moves no water at this point of the list" : "the pour moves no water at this point of the list");
                replayed = false;
            }
        }
        if (replayed && !vessels::Matches(start.rules, fills, game._validItemStates))
            report.Problem(manager, "children", "the hints end with the vessels off the pattern");
    }
    const vessels::SearchResult search = vessels::Solve(start.rules, start.fills, game._validItemStates);
    if (search.searched && !search.moves)
        report.Problem(&game, "_validItemStates", "no pours and taps reach the pattern from the start water");
}

}  // namespace game
