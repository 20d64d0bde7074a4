#pragma once

namespace game::core {

/// Registers the settings assets, the initializers and GameController with the type registry
/// (idempotent; the app calls it at start-up).
void RegisterTypes();

}  // namespace game::core
