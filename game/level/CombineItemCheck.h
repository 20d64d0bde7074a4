#pragma once
// Fires once per level run when the inventory makes the target item by combining two others.
#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "engine/event/SceneEvent.h"
#include "game/level/LevelInventory.h"

namespace game {

class CombineItemCheck : public engine::Component {
public:
    const char* TypeName() const override { return "CombineItemCheck"; }
    static void RegisterType();

    bool IsItemMade() const { return _isItemMade; }

    engine::SceneEvent<> onItemMade;
    LevelInventory::Item targetItem;

protected:
    void Start() override;

private:
    void OnItemCombine(const LevelInventory::Item& result);

    bool _isItemMade = false;
    engine::Subscription _combine;
};

}  // namespace game
