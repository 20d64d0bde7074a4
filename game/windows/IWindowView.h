#pragma once
// What the manager sees of a window. BaseWindow is the implementation every window uses.
#include "game/windows/WindowsTypes.h"

#include <optional>
#include <string>

namespace engine {
class GameObject;
}

namespace WindowsSystem::Core {

class IWindowsManager;

class IWindowView {
public:
    virtual ~IWindowView() = default;

    virtual const std::string& WindowId() const = 0;
    /// The name of the window's own group ("Default", "Events").
    virtual std::string GroupId() const = 0;
    virtual const IncomingDataPtr& IncomingData() const = 0;
    virtual const std::optional<ParentWindowData>& ParentData() const = 0;
    virtual void SetParentData(std::optional<ParentWindowData> parent) = 0;
    virtual IWindowsManager* WindowsManager() const = 0;
    virtual void SetWindowsManager(IWindowsManager* manager) = 0;
    virtual Core::Status Status() const = 0;

    virtual void Open(IncomingDataPtr data) = 0;
    virtual void Close(CloseCallback callback) = 0;
    virtual void OnScreenOrientationChanged(ScreenOrientation orientation) = 0;
    virtual void OnBackButtonClick() = 0;
    virtual void OnRecieveWindowEvent(const WindowEventData& event) = 0;
    virtual void OnFocus() = 0;
    virtual void OnLoseFocus() = 0;

    /// The scene object the window lives on (destroyed when the window is taken away).
    virtual engine::GameObject* WindowObject() const = 0;
};

class IWindowsManager {
public:
    virtual ~IWindowsManager() = default;

    /// Opens now when nothing is open, else queues; the window, or null when it waits.
    virtual IWindowView* Open(const std::string& windowId, IncomingDataPtr data = {}) = 0;
    /// Opens now on top of whatever is open; null when it is already open or unknown.
    virtual IWindowView* OpenImmediate(const std::string& windowId, IncomingDataPtr data = {}) = 0;
    /// A window started closing with an animation.
    virtual void OnWindowClose(IWindowView* window) = 0;
    /// A window finished closing.
    virtual void OnWindowClosed(IWindowView* window) = 0;
    virtual bool IsPortraitModeActive() const = 0;
    virtual bool IsLandscapeModeActive() const = 0;
};

}  // namespace WindowsSystem::Core
