#pragma once
// Shared internals of the render module (not for use outside engine/render).
#include <cstdint>
#include <string>

namespace engine::render {

/// Generation number of the live GL context, 0 when there is none. GL names made under an
/// older generation are dead and must not be deleted.
uint64_t ContextGeneration();
void SetContextGeneration(uint64_t generation);

/// An asset path as given when it exists, else under the content folder (BQ_CONTENT_DIR).
std::string ResolveContentPath(const std::string& path);

/// Registers the start-of-frame system that empties the per-frame queues (once).
void EnsureFrameSystems();

}  // namespace engine::render
