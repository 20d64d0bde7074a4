#pragma once

namespace Puzzles::Controls {
/// Registers the puzzle controls.
void RegisterTypes();
}  // namespace Puzzles::Controls
