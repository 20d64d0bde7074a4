#pragma once
// One step of a level's solution as a hint: the tutorials that show it, each under the counter
// values it fits, and whether the player has done that step already. The scene's designer
// events mark it completed (and may reopen it); the level's HintManager picks the next open one.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/inventory/ItemScriptableObject.h"

#include <vector>

namespace game {

class Trigger;
class Tutorial;

class Hint : public engine::Component {
public:
    /// Holds when the counter's current value equals Value.
    struct TriggerCondition {
        engine::Ref<game::Trigger> Trigger;
        int Value = 0;
    };
    struct HintVariant {
        engine::Ref<game::Tutorial> HintObject;
        /// All must hold; an empty list always holds.
        std::vector<TriggerCondition> TriggerConditions;
    };

    const char* TypeName() const override { return "Hint"; }
    static void RegisterType();

    void CompleteHint() { IsCompleted = true; }
    void SetCompleted(bool status) { IsCompleted = status; }

    std::vector<HintVariant> HintVariants;
    bool IsCompleted = false;
};

/// On a hint's object: the item whose making completes that hint (the origami game looks its
/// hints up by name and completes those whose item it crafted).
class HintTargetItem : public engine::Component {
public:
    const char* TypeName() const override { return "HintTargetItem"; }
    static void RegisterType();
    void CheckFields(std::vector<engine::FieldProblem>& out) const override;

    ItemPtr targetItem;
};

}  // namespace game
