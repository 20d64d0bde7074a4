#pragma once
// Connects the action-script runner to the rest of the game: where objects and UI elements are
// drawn, screenshots, and the condition kinds the engine can answer (pref).
#include "app/FrameBackend.h"

namespace app {

void InstallScriptBindings(FrameBackend& backend);
void RemoveScriptBindings();

}  // namespace app
