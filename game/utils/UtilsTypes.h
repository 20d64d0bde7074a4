#pragma once

namespace game::utils {

/// Registers Timer, InvokeHelper and the tween enums with the type registry (idempotent).
void RegisterTypes();

}  // namespace game::utils
