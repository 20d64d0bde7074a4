#pragma once
// Scene buttons that move to another scene: by name directly (no loading window), or by level
// number through the scene flow.
#include "engine/core/Component.h"

#include <string>

namespace game {

class LevelLoader : public engine::Component {
public:
    static void RegisterType();
    const char* TypeName() const override { return "LevelLoader"; }

    /// Loads the scene at once, without the loading window.
    void LoadScene(const std::string& sceneName);
    /// Moves to "Level" + sceneId through UIMainController.
    void LoadScene(int sceneId);
    /// Leaves the running level for the menu, as the level's exit does.
    void ExitLevel();
};

}  // namespace game
