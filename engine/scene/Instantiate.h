#pragma once
// Copies of object trees.
#include "engine/scene/Prefab.h"

namespace engine {

/// Deep-copies `templ` and its children under `parent` (or as a root of the active scene):
/// registered fields are copied, references to objects inside the tree (fields, designer event
/// targets and arguments) point at the copies, references outside keep their target.
/// Awake/OnEnable run once the copy is complete, in hierarchy order.
GameObject* Instantiate(const GameObject& templ, Transform* parent = nullptr);

}  // namespace engine
