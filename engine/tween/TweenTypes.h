#pragma once

namespace engine::tween {

/// Registers Ease, LoopType and RotateMode with the type registry, so designer fields can name
/// them (idempotent).
void RegisterTypes();

}  // namespace engine::tween
