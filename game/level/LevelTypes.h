#pragma once

namespace game::level {

/// Registers the level runtime's scene types with the type registry (start-up; twice is harmless).
void RegisterTypes();

}  // namespace game::level
