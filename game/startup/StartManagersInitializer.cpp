/*
 * Fills Managers with the settings and the window manager from the serialized fields, then hands
 * on to the base class. A missing asset is logged and does not stop the rest, so GameInitializer
 * checks the registry before it opens the menu.
 */
#include "game/startup/StartManagersInitializer.h"

#include "engine/core/Log.h"
#include "engine/meta/Reflect.h"
#include "game/core/GameSettings.h"
#include "game/core/Managers.h"
#include "game/startup/UIMainController.h"
#include "game/windows/WindowsManager.h"

namespace game {

void StartManagersInitializer::RegisterType() {
    engine::meta::Class<StartManagersInitializer>("StartManagersInitializer")
        .Base<BaseManagersInitializer>()
        .Field("gameSettings", &StartManagersInitializer::gameSettings)
        .Field("windowsManager", &StartManagersInitializer::windowsManager);
}

void StartManagersInitializer::InitManagers() {
    if (gameSettings) {
        // Registered before Init runs, so code reached from Init can already find the settings
        // through Managers.
        Managers::SetGameSettings(gameSettings.get());
        gameSettings->Init();
    } else {
        engine::Log::Error("StartManagersInitializer: no game settings asset");
    }
    // Runs for a null pointer too; GameInitializer then finds no window manager and stops.
    Managers::SetWindowsManager(windowsManager.get());
    if (windowsManager) {
        if (UIMainController* ui = UIMainController::Instance())
            windowsManager->Init(ui->WindowsRoot());
        else
            engine::Log::Error(
                "StartManagersInitializer: no UIMainController to give the windows their root");
    } else {
        engine::Log::Error("StartManagersInitializer: no window manager asset");
    }
    BaseManagersInitializer::InitManagers();
}

}  // namespace game
