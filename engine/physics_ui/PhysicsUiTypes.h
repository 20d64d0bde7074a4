#pragma once
// Start-up hooks of the physics pointer module.
namespace engine::ui {

/// Lets mesh colliders without triangles of their own use their object's MeshFilter mesh.
void InstallMeshColliderSource();
/// Registers both physics ray casters with the type registry and installs the mesh source
/// (idempotent; the app calls it at start-up with the other modules' registrations).
void RegisterPhysicsRaycasterTypes();

}  // namespace engine::ui
