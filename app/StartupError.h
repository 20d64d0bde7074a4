#pragma once
// What a window shows when the game cannot start (its start scene does not load): the reason,
// on a plain screen, until the player closes the window.
#include <string>

namespace app {

/// Replaces whatever is loaded with a scene that shows `reason`.
void ShowStartupError(const std::string& reason);

}  // namespace app
