#pragma once
// Scene files name colliders and bodies through the type registry.
namespace engine::physics {

/// Registers the 3D and 2D physics components and their enums (idempotent; the app calls it at
/// start-up with the other modules' registrations).
void RegisterTypes();

}  // namespace engine::physics
