/*
 * Listens to the level inventory's combinations from Start on and raises onItemMade for the first
 * result that matches the target item.
 */
#include "game/level/CombineItemCheck.h"

#include "engine/meta/Reflect.h"
#include "game/level/Level.h"

namespace game {

void CombineItemCheck::Start() {
    // Without a level there is no subscription, and the event is not raised.
    if (auto* level = Level::Instance())
        _combine = level->Inventory().OnItemCombine.Subscribe(
            this, [this](const LevelInventory::Item& r) { OnItemCombine(r); });
}

void CombineItemCheck::OnItemCombine(const LevelInventory::Item& result) {
    // By likeness, not identity: a combination may make a fresh item at run time.
    auto* level = Level::Instance();
    if (_isItemMade || !result || !targetItem || !level || !level->Inventory().Same(result, targetItem.get())) return;
    // Set before the event, so a handler that combines again cannot raise it twice.
    _isItemMade = true;
    onItemMade.Invoke();
}

void CombineItemCheck::RegisterType() {
    engine::meta::Class<CombineItemCheck>("CombineItemCheck")
        .Base<engine::Component>()
        .Field("onItemMade", &CombineItemCheck::onItemMade)
        .Field("targetItem", &CombineItemCheck::targetItem);
}

}  // namespace game
