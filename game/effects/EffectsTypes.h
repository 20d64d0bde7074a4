#pragma once
// Registers the visual effects' designer types (sway, bump, text tweens, flip-books, scrolling
// textures, wheels, particle spawners) with the type registry.
namespace game::effects {

void RegisterTypes();

}  // namespace game::effects
