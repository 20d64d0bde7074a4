#pragma once

namespace game::audio {

/// Registers the sound and haptics components with the type registry (idempotent; the app
/// calls it at start-up).
void RegisterTypes();

}  // namespace game::audio
