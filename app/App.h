#pragma once
// The game as a program: start-up, the frame loop and shut-down, for both backends.
#include "app/AppOptions.h"

namespace app {

/// Runs the game with these options; returns the process exit status (kExit*).
int RunApp(const AppOptions& options);

}  // namespace app
