#pragma once

namespace game::services {

/// Registers the service components with the type registry (idempotent; the app calls it).
void RegisterTypes();

}  // namespace game::services
