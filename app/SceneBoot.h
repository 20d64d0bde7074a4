#pragma once
// Opening the first scene: the one named on the command line, else the start scene.
#include <string>
#include <vector>

namespace app {

/// Puts the --content folders in front of the asset database's roots, the first one first.
void AddContentRoots(const std::vector<std::string>& folders);

/// Loads a scene by name ("Level1" or "scenes/Level1"); false with the reason.
bool OpenScene(const std::string& name, std::string& error);

/// Loads scenes/Start; false with the reason when the content has none or it does not load.
bool OpenStartScene(std::string& error);

}  // namespace app
