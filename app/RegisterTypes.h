#pragma once

namespace app {

/// Registers every engine and game type with the type registry, once, at start-up.
void RegisterAllTypes();

}  // namespace app
