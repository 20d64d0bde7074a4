/*
 * Answers whether the tutorial allows an item action, looking up the manager on each call and
 * allowing the action when there is none.
 */
#include "game/inventory/InventoryGates.h"

#include "game/inventory/DragItemTarget.h"
#include "game/level/TutorialManager.h"

#include <string_view>

namespace game {

bool InventoryGates::CanUseItem(const engine::Object* target) {
    auto* tm = TutorialManager::Instance();
    return !tm || tm->CanUseItem(dynamic_cast<const DragItemTarget*>(target));
}

bool InventoryGates::CanClickInventoryButton() {
    auto* tm = TutorialManager::Instance();
    return !tm || tm->CanClickInventoryButton();
}

bool InventoryGates::IsCellTapBlocked() {
    auto* tm = TutorialManager::Instance();
    if (!tm || !tm->IsTutorialActive()) return false;
    auto* step = tm->CurrentTutorial()->CurrentStep();
    // The step is recognised by its type name, so renaming that type would block taps; a missing
    // step blocks them too.
    return !(step && std::string_view(step->TypeName()) == "TutorialStepClickInventory");
}

}  // namespace game
