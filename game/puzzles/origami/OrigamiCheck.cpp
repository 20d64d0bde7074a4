// The origami station's layout check. ReadStart proves that every figure the level needs can be
// folded: a button (or the default) offers its figure and a button (or the start) gives its
// colour, and no two needed figures are the same. Each hint list is then pressed through the
// station from its start: it must fold at least one needed figure, never the same figure twice
// (the second fold would only flash), and end on the fold, since presses after it teach nothing.
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/puzzles/common/PuzzleHintManager.h"
#include "game/puzzles/origami/OrigamiPuzzle.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

void OrigamiPuzzle::CheckLayout(Puzzles::Common::Puzzle& puzzle, Puzzles::Common::LayoutReport& report) {
    auto& station = static_cast<OrigamiPuzzle&>(puzzle);
    const OrigamiStart start = station.ReadStart(report.Sink());
    if (start.broken) return;
    for (auto* manager : station.gameObject()->GetComponentsInChildren<Puzzles::Common::PuzzleHintManager>(true)) {
        if (manager->HintCount() == 0) continue;
        ItemPtr figure = station._defaultOrigamiSO;
        engine::Color colour = start.startColor;
        std::vector<std::shared_ptr<OrigamiItem>> folded;
        bool neededFolded = false, endsOnFold = false, stopped = false;
        for (int h = 0; h < manager->HintCount() && !stopped; ++h) {
            const auto* hint = manager->GetHint(h);
            const auto* target = hint ? hint->target.Get() : nullptr;
            auto it = std::find(start.buttons.begin(), start.buttons.end(), target);
            if (it == start.buttons.end()) {
                if (target) report.Problem(hint, "target", "names no button of this station");
                stopped = true;  // a hint without a piece is named by the checks every family shares
                break;
            }
            endsOnFold = false;
            switch ((*it)->GetAction()) {
                case OrigamiButton::Action::Figure: figure = (*it)->Figure(); break;
                case OrigamiButton::Action::Color: colour = (*it)->ColorImage()->GetColor(); break;
                case OrigamiButton::Action::Craft: {
                    auto item = station.MakeItem(figure, colour);
                    if (std::any_of(folded.begin(), folded.end(), [&](const auto& earlier) { return earlier->IsSame(item.get()); })) {
                        report.Problem(hint, "target", fmt::format("folds the same figure and colour as an earlier hint: the station would only flash"));
                        stopped = true;
                        break;
                    }
                    folded.push_back(item);
                    neededFolded = neededFolded || station.RequiredIndex(*item) >= 0;
                    endsOnFold = true;
                    break;
                }
            }
        }
        if (stopped) continue;
        if (!neededFolded)
            report.Problem(manager, "children", "the hints, pressed in order, fold no figure the level needs");
        else if (!endsOnFold)
            report.Problem(manager, "children", "the hints go on after the last fold: end the list on the craft button");
    }
}

}  // namespace game
