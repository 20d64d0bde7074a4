/*
 * Defines the registry's two pointers, null until their setters run.
 */
#include "game/core/Managers.h"

namespace game {

WindowsSystem::Core::WindowsManager* Managers::_windowsManager = nullptr;
GameSettings* Managers::_gameSettings = nullptr;

}  // namespace game
