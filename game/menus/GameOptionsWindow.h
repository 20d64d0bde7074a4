#pragma once
// The in-level options: resume (the base decline), settings, and back to the menu.
#include "game/windows/BaseWindow.h"

namespace game {

class GameOptionsWindow : public WindowsSystem::Core::BaseWindow {
public:
    static void RegisterType();
    const char* TypeName() const override { return "GameOptionsWindow"; }

    /// Closes this window, then opens "Settings".
    void OnSettingsBClick();
    /// Leaves the level for the menu without completing it.
    void OnMenuBClick();
};

}  // namespace game
