#pragma once
// A drop target for inventory items, on a scene object or a user-interface element.
#include "game/level/LevelInventory.h"

namespace game {

class IDragItemTarget {
public:
    virtual ~IDragItemTarget() = default;
    /// True when the target takes the item (the drop is then done).
    virtual bool DragItem(const LevelInventory::Item& item) = 0;
};

}  // namespace game
