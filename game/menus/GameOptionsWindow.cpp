/*
 * Handles the two buttons of the in-level options window, which RegisterType exposes by name:
 * settings swaps this window for another, while the menu button hands over to the running level.
 */
#include "game/menus/GameOptionsWindow.h"

#include "engine/meta/Reflect.h"
#include "game/core/Managers.h"
#include "game/level/Level.h"
#include "game/windows/WindowsConstants.h"
#include "game/windows/WindowsManager.h"

namespace game {

using WindowsSystem::Core::WindowsConstants;

void GameOptionsWindow::RegisterType() {
    engine::meta::Class<GameOptionsWindow>("GameOptionsWindow")
        .Base<WindowsSystem::Core::BaseWindow>()
        .Method("OnSettingsBClick", &GameOptionsWindow::OnSettingsBClick)
        .Method("OnMenuBClick", &GameOptionsWindow::OnMenuBClick);
}

void GameOptionsWindow::OnSettingsBClick() {
    Close(nullptr);
    if (auto* windows = Managers::WindowsManager()) windows->OpenImmediate(WindowsConstants::SETTINGS);
}

// Without a running level the click does nothing. This window is not closed here.
void GameOptionsWindow::OnMenuBClick() {
    if (Level* level = Level::Instance()) level->Exit();
}

}  // namespace game
