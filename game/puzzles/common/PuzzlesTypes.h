#pragma once

namespace Puzzles::Common {
/// Registers the puzzle framework's scene types.
void RegisterTypes();
}  // namespace Puzzles::Common
