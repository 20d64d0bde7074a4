/*
 * Handles the accept button of the quit question: the base window handles the accept, the main
 * menu gets its quit notice, and then the application is asked to close.
 */
#include "game/menus/QuitGameWindow.h"

#include "engine/core/Log.h"
#include "engine/meta/Reflect.h"
#include "engine/render/Window.h"
#include "game/core/Managers.h"
#include "game/menus/MainMenuWindow.h"
#include "game/windows/WindowsConstants.h"
#include "game/windows/WindowsManager.h"

namespace game {

void QuitGameWindow::RegisterType() {
    engine::meta::Class<QuitGameWindow>("QuitGameWindow")
        .Base<WindowsSystem::Core::BaseWindow>()
        .Method("OnAccept", &QuitGameWindow::OnAccept);
}

std::function<void()>& QuitGameWindow::QuitApplication() {
    static std::function<void()> quit = [] { engine::Window::RequestClose(); };
    return quit;
}

void QuitGameWindow::OnAccept() {
    // Read before the base handler runs, so it tells the state before this click. An accept that
    // finds close parameters already present does not quit again.
    const bool first = !CloseParams().has_value();
    BaseWindow::OnAccept();
    if (!first) return;
    engine::Log::Info("ExitGame: the player quits the game");
    if (auto* windows = Managers::WindowsManager())
        if (auto* menu =
                windows->GetWindowById<MainMenuWindow>(WindowsSystem::Core::WindowsConstants::MAIN_MENU))
            menu->OnApplicationQuit();
    // QuitApplication returns a reference to the stored function, so a replacement takes effect
    // here; an empty one is skipped.
    if (QuitApplication()) QuitApplication()();
}

}  // namespace game
