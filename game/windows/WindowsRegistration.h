#pragma once

namespace game::windows {

/// Registers the window library's components and data assets with the type registry and the
/// scripts' "window ID open|closed" condition (idempotent; the app calls it at start-up).
void RegisterTypes();

}  // namespace game::windows
