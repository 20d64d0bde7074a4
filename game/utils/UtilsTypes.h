#pragma once

namespace game::utils {

/// Registers Timer and InvokeHelper with the type registry (idempotent).
void RegisterTypes();

}  // namespace game::utils
