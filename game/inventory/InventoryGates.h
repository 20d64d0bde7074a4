#pragma once
// What the running tutorial lets the player do with items. The tutorial subsystem installs the
// answers; an empty slot allows, and every gate allows while no tutorial runs.
#include <functional>

namespace engine {
class Object;
}

namespace game {

struct InventoryGates {
    /// May the dragged item be used on this drop target?
    std::function<bool(const engine::Object* target)> canUseItem;
    /// May the bar's open/close button be used?
    std::function<bool()> canClickInventoryButton;
    /// Does the running step ask for a tap on an inventory cell?
    std::function<bool()> isInventoryTapStep;

    static InventoryGates& Get();
    static void Reset() { Get() = InventoryGates{}; }

    static bool CanUseItem(const engine::Object* target);
    static bool CanClickInventoryButton();
    /// A tap on a cell counts as blocked while a tutorial runs a step not about the inventory.
    static bool IsCellTapBlocked();
};

}  // namespace game
