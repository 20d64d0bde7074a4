#pragma once
// The rotating plates' rules on plain data, shared by the game and its layout check: when a plate
// counts as past its goal, and which plates' goals must or must not be held for it to snap (a bit
// per plate of the puzzle, set while that plate sits on its goal).
#include <cstdint>
#include <vector>

namespace game::Plates9Rules {

/// An angle in degrees wrapped into (-180, 180].
float WrapAngle(float degrees);

/// Past the goal: the plate snaps only once it is turned `offset` degrees beyond its target, on
/// the side it approaches from (increasing angles when `rightDir`). Angles are compared as the
/// game reads them, wrapped into (-180, 180].
bool PastTarget(float currentY, float targetY, bool rightDir, float offset);

struct Needs {
    uint32_t onTarget = 0;   ///< the nested plates and the plates that must be on their goals
    uint32_t offTarget = 0;  ///< the plates that must be off theirs
    uint32_t blockers = 0;   ///< plates that hold this one still while both sit on their goals
};

bool DependenciesHold(const Needs& needs, uint32_t onMask);
/// Whether plate `i` can be taken off its goal: a plate on its goal is held by any blocker that
/// is on its own.
bool CanGrab(const Needs& needs, uint32_t onMask, uint32_t bit);

/// Whether every plate can be brought onto its goal from `start`: a plate snaps when its needs
/// hold and a grabbed plate leaves its goal. `fixed` plates (static ones) never move. Past 16
/// plates the search is skipped and says yes: a check that is not sure says nothing.
bool AllCanSnap(const std::vector<Needs>& plates, uint32_t start, uint32_t fixed);

}  // namespace game::Plates9Rules
