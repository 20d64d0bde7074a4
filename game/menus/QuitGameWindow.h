#pragma once
// "Leave the game?": accepting quits the desktop game cleanly; declining only closes.
#include "game/windows/BaseWindow.h"

#include <functional>

namespace game {

class QuitGameWindow : public WindowsSystem::Core::BaseWindow {
public:
    static void RegisterType();
    const char* TypeName() const override { return "QuitGameWindow"; }

    void OnAccept() override;

    /// Asks the application to quit (default: the window's close request). Tests replace it.
    static std::function<void()>& QuitApplication();
};

}  // namespace game
