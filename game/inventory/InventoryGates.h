#pragma once
// What the running tutorial lets the player do with items: the bar's questions to the level's
// tutorial manager. Every gate allows while no tutorial runs.
namespace engine {
class Object;
}

namespace game {

struct InventoryGates {
    /// May the dragged item be used on this drop target?
    static bool CanUseItem(const engine::Object* target);
    /// May the bar's open/close button be used?
    static bool CanClickInventoryButton();
    /// A tap on a cell counts as blocked while a tutorial runs a step not about the inventory.
    static bool IsCellTapBlocked();
};

}  // namespace game
