#pragma once

namespace game::persistence {

/// Registers the settings manager with the type registry (idempotent; the app calls it at start-up).
void RegisterTypes();

}  // namespace game::persistence
