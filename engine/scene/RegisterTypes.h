#pragma once

namespace engine::scene {

/// Sets up the type registry's core types and this module's asset loaders (prefabs, data
/// assets). The app calls it at start-up with every module's RegisterTypes; calling it again
/// does nothing.
void RegisterTypes();

}  // namespace engine::scene
