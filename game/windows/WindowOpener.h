#pragma once
// Scene-side access to the window manager for designer events: buttons of a scene open and
// close windows by id through it. When no manager is registered yet (a test or demo scene that
// starts without the game's start-up) it registers its own and gives it the windows root.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class RectTransform;
}

namespace WindowsSystem::Core {

class WindowsManager;

class WindowOpener : public engine::Component {
public:
    static void RegisterType();
    const char* TypeName() const override { return "WindowOpener"; }

    void OpenWindow(const std::string& windowId);
    void CloseWindow(const std::string& windowId);
    void CloseAllWindows();

    /// The registered manager (or this opener's own, before start-up registered one).
    WindowsManager* Manager() const;

protected:
    void Awake() override;
    void Start() override;

private:
    std::shared_ptr<WindowsManager> _windowsManager;
    engine::Ref<engine::RectTransform> _windowsRoot;
    std::vector<std::string> _openOnStart;
};

}  // namespace WindowsSystem::Core
