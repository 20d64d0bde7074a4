#pragma once
// The start scene's registry filler: puts the build settings and the window manager into
// Managers and gives the window manager its root under the main canvas.
#include "game/core/BaseManagersInitializer.h"

#include <memory>

namespace WindowsSystem::Core {
class WindowsManager;
}

namespace game {

class GameSettings;

class StartManagersInitializer : public BaseManagersInitializer {
public:
    static void RegisterType();
    const char* TypeName() const override { return "StartManagersInitializer"; }

    std::shared_ptr<GameSettings> gameSettings;
    std::shared_ptr<WindowsSystem::Core::WindowsManager> windowsManager;

protected:
    void InitManagers() override;
};

}  // namespace game
