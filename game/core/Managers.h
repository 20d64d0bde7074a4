#pragma once
// The registry of the two shared services every part of the game reaches: the window manager
// and the build's settings asset. Filled once during start-up, never emptied. Both are assets
// that outlive every scene, so plain pointers are safe here.

namespace WindowsSystem::Core {
class WindowsManager;
}

namespace game {

class GameSettings;

class Managers {
public:
    Managers() = delete;

    static WindowsSystem::Core::WindowsManager* WindowsManager() { return _windowsManager; }
    static void SetWindowsManager(WindowsSystem::Core::WindowsManager* manager) { _windowsManager = manager; }

    static ::game::GameSettings* GameSettings() { return _gameSettings; }
    static void SetGameSettings(::game::GameSettings* settings) { _gameSettings = settings; }

private:
    static WindowsSystem::Core::WindowsManager* _windowsManager;
    static ::game::GameSettings* _gameSettings;
};

}  // namespace game
