#pragma once
// Connects the action-script runner to the rest of the game: where objects and UI elements are
// drawn, what UI labels show, screenshots, and the pref condition.
#include "app/FrameBackend.h"

namespace app {

void InstallScriptBindings(FrameBackend& backend);
void RemoveScriptBindings();

}  // namespace app
