/*
 * Handles the settings button of the menu's options window by closing this window and opening the
 * settings window.
 */
#include "game/menus/MenuOptionsWindow.h"

#include "engine/meta/Reflect.h"
#include "game/core/Managers.h"
#include "game/windows/WindowsConstants.h"
#include "game/windows/WindowsManager.h"

namespace game {

void MenuOptionsWindow::RegisterType() {
    engine::meta::Class<MenuOptionsWindow>("MenuOptionsWindow")
        .Base<WindowsSystem::Core::BaseWindow>()
        .Method("OnSettingsBClick", &MenuOptionsWindow::OnSettingsBClick);
}

void MenuOptionsWindow::OnSettingsBClick() {
    Close(nullptr);
    // Close has already run by now, so without a window manager the options still go away and
    // nothing replaces them.
    if (auto* windows = Managers::WindowsManager())
        windows->OpenImmediate(WindowsSystem::Core::WindowsConstants::SETTINGS);
}

}  // namespace game
