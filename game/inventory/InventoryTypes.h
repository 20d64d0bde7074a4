#pragma once

namespace game::inventory {

/// Registers the item data, the bar's components, the drop target and the hints, and points the
/// level's hint hooks at the hint manager.
void RegisterTypes();
/// The action-script condition "item NAME present|absent" over the current level's inventory
/// (NAME is the item's file name, "rope", or its content path, "items/rope").
void RegisterScriptConditions();

}  // namespace game::inventory
