#pragma once

namespace game::tutorial {

/// Registers the step kinds and the tutorial presenters.
void RegisterTypes();

}  // namespace game::tutorial
