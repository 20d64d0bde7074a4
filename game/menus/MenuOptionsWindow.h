#pragma once
// The menu's options: continue (the base decline) and settings.
#include "game/windows/BaseWindow.h"

namespace game {

class MenuOptionsWindow : public WindowsSystem::Core::BaseWindow {
public:
    static void RegisterType();
    const char* TypeName() const override { return "MenuOptionsWindow"; }

    /// Closes this window, then opens "Settings".
    void OnSettingsBClick();
};

}  // namespace game
