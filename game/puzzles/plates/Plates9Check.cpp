// The plates' layout check: the dependency lists name plates of this puzzle and never ask for a
// plate both on and off its goal; a search over which plates sit on their goals proves that an
// order exists in which every plate can snap, from the start and after a restart; each hint
// list, replayed, snaps its plates in an order the dependencies allow and ends with every plate on
// its goal.
#include "engine/core/GameObject.h"
#include "game/puzzles/common/PuzzleHintManager.h"
#include "game/puzzles/plates/Plates9Puzzle.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace game {

void Plates9Puzzle::CheckLayout(Puzzles::Common::Puzzle& puzzle, Puzzles::Common::LayoutReport& report) {
    auto& plates = static_cast<Plates9Puzzle&>(puzzle);
    const Plates9Start start = plates.ReadStart(report.Sink());
    if (start.broken) return;
    if (!Plates9Rules::AllCanSnap(start.needs, start.onTarget, start.fixed))
        report.Problem(&plates, "_plates", "no order of turns brings every plate onto its goal: the dependency lists block each other");
    else if (!Plates9Rules::AllCanSnap(start.needs, start.onTarget & start.fixed, start.fixed))
        report.Problem(&plates, "_plates", "after a restart no order of turns brings every plate onto its goal");

    for (size_t i = 0; i < start.plates.size(); ++i) {
        const Plates9Item* plate = start.plates[i];
        const engine::Vector3 f = plate->transform()->LocalRotation() * engine::Vector3(0, 0, 1);
        const float yaw = Plates9Rules::WrapAngle(glm::degrees(std::atan2(f.x, f.z)));
        if (!((start.fixed | start.onTarget) & (1u << i)) && Plates9Rules::PastTarget(yaw, plate->TargetY(), plate->rightDir, plate->AngleOffset))
            report.Problem(plate, "rightDir", fmt::format("starts at {:.0f} degrees, already past its goal {:.0f} on the side it snaps from: the first touch snaps it",
                                                          yaw, plate->TargetY()));
    }

    const uint32_t all = start.plates.size() >= 32 ? ~0u : (1u << start.plates.size()) - 1;
    for (auto* manager : plates.gameObject()->GetComponentsInChildren<Puzzles::Common::PuzzleHintManager>(true)) {
        uint32_t on = start.onTarget;
        for (int h = 0; h < manager->HintCount(); ++h) {
            const auto* hint = manager->GetHint(h);
            auto* plate = hint ? dynamic_cast<Plates9Item*>(hint->target.Get()) : nullptr;
            auto it = std::find(start.plates.begin(), start.plates.end(), plate);
            if (it == start.plates.end()) {
                if (hint && hint->target) report.Problem(hint, "target", "names no plate of this puzzle");
                return;  // a hint without a piece is named by the checks every family shares
            }
            const size_t i = static_cast<size_t>(it - start.plates.begin());
            const uint32_t bit = 1u << i;
            if ((start.fixed & bit) || !Plates9Rules::CanGrab(start.needs[i], on, bit)) {
                report.Problem(hint, "target", fmt::format("'{}' is held still here and cannot be turned", plate->gameObject()->Name()));
                return;
            }
            if (!Plates9Rules::DependenciesHold(start.needs[i], on & ~bit)) {
                report.Problem(hint, "target", fmt::format("'{}' cannot snap yet: the plates it depends on are not as it needs", plate->gameObject()->Name()));
                return;
            }
            on |= bit;
        }
        if (manager->HintCount() > 0 && (on & all) != all) report.Problem(manager, "children", "the hints end with plates off their goals");
    }
}

}  // namespace game
