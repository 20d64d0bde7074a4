#pragma once
// Opening the first scene: the one named on the command line, else the start scene.
#include <string>
#include <vector>

namespace app {

/// Content folders in search order: --content folders, $BQ_CONTENT_DIR, the built-in folder.
std::vector<std::string> ContentRoots(const std::vector<std::string>& extra);

/// "Level1" or "scenes/Level1" -> "scenes/Level1".
std::string ScenePath(const std::string& name);

/// Opens a scene by name; false with the reason (nothing is opened then).
bool OpenScene(const std::string& name, const std::vector<std::string>& roots, std::string& error);

/// Opens scenes/Start when the content has it, else an empty scene named Start.
void OpenStartScene(const std::vector<std::string>& roots);

}  // namespace app
