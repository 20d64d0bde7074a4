/*
 * Gathers the inventory's start-up registration in one call: component and data types, then the
 * hint hooks, then the script condition. The condition looks up the level each time it is
 * evaluated, so it can be registered before a level is loaded.
 */
#include "game/inventory/InventoryTypes.h"

#include "engine/script/ScriptConditions.h"
#include "game/inventory/DragItemTarget.h"
#include "game/inventory/Hint.h"
#include "game/inventory/HintManager.h"
#include "game/inventory/InvetoryHintKill.h"
#include "game/inventory/ItemAudio.h"
#include "game/inventory/ItemScriptableObject.h"
#include "game/inventory/NoteHint.h"
#include "game/inventory/UIDraggableItem.h"
#include "game/inventory/UIInventory.h"
#include "game/inventory/UIInventoryTrash.h"
#include "game/inventory/UIItem.h"
#include "game/inventory/UISpriteItem.h"
#include "game/level/Level.h"

namespace game::inventory {

void RegisterTypes() {
    UIElement::RegisterType();
    ItemScriptableObject::RegisterType();
    DragItemTarget::RegisterType();
    InvetoryHintKill::RegisterType();
    ItemAudio::RegisterType();
    UIInventoryTrash::RegisterType();
    UIItem::RegisterType();
    UIDraggableItem::RegisterType();
    UISpriteItem::RegisterType();
    UIInventory::RegisterType();
    Hint::RegisterType();
    HintTargetItem::RegisterType();
    HintManager::RegisterType();
    NoteHint::RegisterType();
    HintManager::InstallHooks();
    RegisterScriptConditions();
}

void RegisterScriptConditions() {
    engine::script::ScriptConditions::Register("item", [](const std::vector<std::string>& args) {
        engine::script::ConditionResult r;
        // Wrong arguments return the usage text as the actual value, so the script's report shows
        // the expected form.
        if (args.size() < 2 || (args[1] != "present" && args[1] != "absent")) {
            r.actual = "item NAME present|absent";
            return r;
        }
        auto* level = Level::Instance();
        if (!level) {
            r.actual = "no level";
            return r;
        }
        bool held = false;
        // Both spellings are compared in full: "rope" matches the path "items/rope", but "rop"
        // does not.
        for (const auto& [key, item] : level->Inventory().Items())
            held = held || item->AssetPath() == args[0] || item->AssetPath() == "items/" + args[0];
        // Comparing two booleans covers both words: with nothing held, "absent" gives false ==
        // false, so the condition is met.
        r.met = held == (args[1] == "present");
        r.actual = held ? "present" : "absent";
        return r;
    });
}

}  // namespace game::inventory
