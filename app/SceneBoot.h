#pragma once
// Opening the first scene: the one named on the command line, else the start scene.
#include <string>
#include <vector>

namespace app {

/// Puts the --content folders in front of the asset database's roots, the first one first. A
/// name that is not a folder is left out with one line saying so; the rest still count.
void AddContentRoots(const std::vector<std::string>& folders);

/// After --lang: one line when the language asked for is not one the game plays in, naming the
/// one it plays in instead. Sets the localisation up, so the content roots must be in place.
void ReportLanguageChoice(const std::string& asked);

/// Loads a scene by name ("Level1" or "scenes/Level1"); false with the reason.
bool OpenScene(const std::string& name, std::string& error);

/// Loads scenes/Start; false with the reason when the content has none or it does not load.
bool OpenStartScene(std::string& error);

}  // namespace app
