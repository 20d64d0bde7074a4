/*
 * Lets scene objects open and close windows by id. Awake makes sure that a manager is registered
 * and has a root, Start then opens the listed windows, and the remaining methods pass their call
 * to whatever Manager() returns, doing nothing when that is null.
 */
#include "game/windows/WindowOpener.h"

#include "engine/core/RectTransform.h"
#include "engine/meta/Reflect.h"
#include "game/core/Managers.h"
#include "game/windows/WindowsManager.h"

namespace WindowsSystem::Core {

void WindowOpener::RegisterType() {
    engine::meta::Class<WindowOpener>("WindowOpener")
        .Base<engine::Component>()
        .Field("_windowsManager", &WindowOpener::_windowsManager)
        .Field("_windowsRoot", &WindowOpener::_windowsRoot)
        .Field("_openOnStart", &WindowOpener::_openOnStart)
        .Method("OpenWindow", &WindowOpener::OpenWindow)
        .Method("CloseWindow", &WindowOpener::CloseWindow)
        .Method("CloseAllWindows", &WindowOpener::CloseAllWindows);
}

void WindowOpener::Awake() {
    // Registration comes before the Manager() call below, so the root goes to the manager that the
    // rest of the game will use.
    if (!game::Managers::WindowsManager() && _windowsManager) game::Managers::SetWindowsManager(_windowsManager.get());
    WindowsManager* manager = Manager();
    // A manager that already has a root keeps it.
    if (manager && !manager->WindowsRoot() && _windowsRoot) manager->Init(_windowsRoot.Get());
}

void WindowOpener::Start() {
    // OpenImmediate does not queue, so all listed windows open together.
    if (WindowsManager* manager = Manager())
        for (const std::string& id : _openOnStart) manager->OpenImmediate(id);
}

WindowsManager* WindowOpener::Manager() const {
    if (WindowsManager* registered = game::Managers::WindowsManager()) return registered;
    return _windowsManager.get();
}

void WindowOpener::OpenWindow(const std::string& windowId) {
    if (WindowsManager* manager = Manager()) manager->OpenImmediate(windowId);
}

void WindowOpener::CloseWindow(const std::string& windowId) {
    if (WindowsManager* manager = Manager()) manager->CloseWindow(windowId);
}

void WindowOpener::CloseAllWindows() {
    if (WindowsManager* manager = Manager()) manager->CloseAllSpawnedWindows();
}

}  // namespace WindowsSystem::Core
