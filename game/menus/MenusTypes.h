#pragma once

namespace game::menus {

/// Registers the menu, HUD and option window types (and the gem types they show), and points
/// the level's HUD hooks at the HUD (idempotent; the app calls it at start-up).
void RegisterTypes();

}  // namespace game::menus
