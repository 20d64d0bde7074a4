/*
 * Listens to the level inventory from Start on and raises onItemMade the first time a combination
 * yields targetItem. Without a level at Start, nothing is subscribed.
 */
#include "game/level/CombineItemCheck.h"

#include "engine/meta/Reflect.h"
#include "game/level/Level.h"

namespace game {

void CombineItemCheck::Start() {
    if (auto* level = Level::Instance())
        _combine = level->Inventory().OnItemCombine.Subscribe(
            this, [this](const LevelInventory::Item& r) { OnItemCombine(r); });
}

void CombineItemCheck::OnItemCombine(const LevelInventory::Item& result) {
    // An empty result is refused first, so it cannot match an unset targetItem.
    if (_isItemMade || !result || result != targetItem) return;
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
