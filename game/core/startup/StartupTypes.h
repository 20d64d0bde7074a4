#pragma once

namespace game::startup {

/// Registers the start-up and scene-flow types (idempotent; the app calls it at start-up).
void RegisterTypes();

}  // namespace game::startup
