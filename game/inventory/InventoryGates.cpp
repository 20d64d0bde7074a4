/*
 * Answers each gate in two steps: without an active tutorial the permissive answer comes at once,
 * otherwise the callback in the one shared InventoryGates decides.
 */
#include "game/inventory/InventoryGates.h"

#include "game/level/TutorialManager.h"

namespace game {

namespace {
bool TutorialRuns() {
    auto* tm = TutorialManager::Instance();
    return tm && tm->IsTutorialActive();
}
}  // namespace

InventoryGates& InventoryGates::Get() {
    static InventoryGates gates;
    return gates;
}

bool InventoryGates::CanUseItem(const engine::Object* target) {
    if (!TutorialRuns()) return true;
    auto& g = Get();
    return !g.canUseItem || g.canUseItem(target);
}

bool InventoryGates::CanClickInventoryButton() {
    if (!TutorialRuns()) return true;
    auto& g = Get();
    return !g.canClickInventoryButton || g.canClickInventoryButton();
}

bool InventoryGates::IsCellTapBlocked() {
    if (!TutorialRuns()) return false;
    auto& g = Get();
    // A missing callback counts here as a step that is not about the inventory, so the tap is
    // blocked.
    return !(g.isInventoryTapStep && g.isInventoryTapStep());
}

}  // namespace game
