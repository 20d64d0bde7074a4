#include "game/core/startup/StartupTypes.h"

#include "game/core/startup/GameInitializer.h"
#include "game/core/startup/LevelLoader.h"
#include "game/core/startup/LoadingWindow.h"
#include "game/core/startup/StartManagersInitializer.h"
#include "game/core/startup/UIMainController.h"
#include "game/windows/WindowsRegistration.h"

namespace game::startup {

void RegisterTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    game::windows::RegisterTypes();  // the loading window builds on BaseWindow
    StartManagersInitializer::RegisterType();
    UIMainController::RegisterType();
    LoadingWindow::RegisterType();
    LevelLoader::RegisterType();
    GameInitializer::RegisterType();
}

}  // namespace game::startup
