/*
 * Registers the start-up types once, then fills two tables of callbacks that join the scene-flow
 * controller to the level code. UIMainController reaches Level and TutorialManager through one
 * table, and the level side reaches UIMainController through the other.
 */
#include "game/core/startup/StartupTypes.h"

#include "game/core/startup/GameInitializer.h"
#include "game/core/startup/LevelLoader.h"
#include "game/core/startup/LoadingWindow.h"
#include "game/core/startup/StartManagersInitializer.h"
#include "game/core/startup/UIMainController.h"
#include "game/level/Level.h"
#include "game/level/LevelHooks.h"
#include "game/level/TutorialManager.h"
#include "game/windows/WindowsRegistration.h"

namespace game::startup {

void RegisterTypes() {
    // The flag is set before the work starts, so a nested call returns at once as well.
    static bool done = false;
    if (done) return;
    done = true;
    game::windows::RegisterTypes();  // the loading window builds on BaseWindow
    StartManagersInitializer::RegisterType();
    UIMainController::RegisterType();
    LoadingWindow::RegisterType();
    LevelLoader::RegisterType();
    GameInitializer::RegisterType();
    InstallLevelHooks();
}

void InstallLevelHooks() {
    // Each hook looks its singleton up when it runs, not here, so installing before a level exists
    // is fine. With no instance the actions do nothing and the two questions answer false.
    UIMainController::LevelHooks& flow = UIMainController::Level();
    flow.levelExists = [] { return Level::HasInstance(); };
    flow.play = [] {
        if (Level* level = Level::Instance()) level->Play();
    };
    flow.onBackButtonClick = [] {
        if (Level* level = Level::Instance()) level->OnBackButtonClick();
    };
    flow.tutorialActive = [] {
        return TutorialManager::HasInstance() && TutorialManager::Instance()->IsTutorialActive();
    };

    LevelHooks& level = Hooks();
    level.loadMenu = [](float delay) {
        if (UIMainController* ui = UIMainController::Instance()) ui->LoadMenu(delay);
    };
    level.exitToMenu = [] {
        if (UIMainController* ui = UIMainController::Instance()) ui->OnExitFromLevel();
    };
}

}  // namespace game::startup
