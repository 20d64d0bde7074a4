#pragma once

namespace game::startup {

/// Registers the start-up and scene-flow types (idempotent; the app calls it at start-up).
void RegisterTypes();

/// Connects the scene flow and the level both ways: the flow starts the level and passes it the
/// back key and the tutorial's state; the level leaves through the flow. RegisterTypes calls it.
void InstallLevelHooks();

}  // namespace game::startup
