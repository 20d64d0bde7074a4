#pragma once

namespace game::economy {

/// Registers the gem types and puts the start-up hooks in place (idempotent).
void RegisterTypes();

}  // namespace game::economy
