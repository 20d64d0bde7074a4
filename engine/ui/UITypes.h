#pragma once
// Scene files name user-interface components and their fields through the type registry.
namespace engine::ui {

/// Registers the user-interface components, structs and enums (idempotent; the app calls it
/// at start-up with the other modules' registrations).
void RegisterTypes();

}  // namespace engine::ui
