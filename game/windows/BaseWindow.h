#pragma once
// The component every window carries on its root: opens and closes itself (through its
// animation controller when it has one), reports to the manager and hands focus effects on.
//
// Override points, in the order a window meets them: BeforeOnOpen, OnOpen, OnOpenAnimPlayed,
// then Close, OnCloseAnimPlayed; OnAccept / OnDecline close with a verdict (the first one
// fixes it); OnBackButtonClick declines; OnFocus / OnLoseFocus switch the effect objects.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/windows/IWindowView.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace WindowsSystem::Core {

namespace Animations {
class BaseWindowAnimController;
}

class BaseWindow : public engine::Component, public IWindowView {
public:
    static void RegisterType();
    const char* TypeName() const override { return "BaseWindow"; }

    // IWindowView
    const std::string& WindowId() const override { return _windowId; }
    std::string GroupId() const override { return GroupName(_windowGroupId); }
    const IncomingDataPtr& IncomingData() const override { return _incoming; }
    const std::optional<ParentWindowData>& ParentData() const override { return _parentData; }
    void SetParentData(std::optional<ParentWindowData> parent) override { _parentData = std::move(parent); }
    IWindowsManager* WindowsManager() const override { return _windowsManager; }
    void SetWindowsManager(IWindowsManager* manager) override { _windowsManager = manager; }
    Core::Status Status() const override { return _status; }
    engine::GameObject* WindowObject() const override { return gameObject(); }

    /// Stores the data, then opens (unless already opening) and calls the data's onWindowOpen.
    void Open(IncomingDataPtr data) final;
    /// Calls OnOrientationChanged, then switches the orientation view and its hook.
    void OnScreenOrientationChanged(ScreenOrientation orientation) final;

    virtual std::string GetOpenAnimName();
    virtual void BeforeOnOpen() {}
    virtual void OnOpen(IncomingDataPtr data) {}
    /// Starts closing: the callback gets the close parameters, then the data's onWindowClose.
    void Close(CloseCallback callback) override;
    virtual void OnOpenAnimPlayed();
    virtual void OnCloseAnimPlayed();
    /// Closes with result true (unless a verdict was given before).
    virtual void OnAccept();
    /// Closes with result false (unless a verdict was given before).
    virtual void OnDecline();
    virtual void OnOrientationChanged() {}
    virtual void OnPortraitModeEnable() {}
    virtual void OnLandscapeModeEnable() {}
    void OnBackButtonClick() override { OnDecline(); }
    void OnRecieveWindowEvent(const WindowEventData& event) override {}
    /// Shows the effect objects.
    void OnFocus() override;
    /// Hides the effect objects.
    void OnLoseFocus() override;

    /// The verdict given so far (empty before OnAccept / OnDecline).
    const std::optional<CloseCallbackParams>& CloseParams() const { return _onCloseCallbackParams; }
    Animations::BaseWindowAnimController* WindowAnimController() const;

protected:
    // Set in the window's template.
    WindowGroup _windowGroupId = WindowGroup::Default;
    std::string _windowId;
    engine::Ref<Animations::BaseWindowAnimController> _windowAnimController;
    std::string _openAnimName;
    std::string _closeAnimName;
    std::string _openPortraitAnimName;
    std::string _closePortraitAnimName;
    std::string _idleAnimName;
    std::vector<engine::Ref<engine::GameObject>> _effects;
    /// Sounds (by name) when the window starts opening and closing; full-screen windows leave
    /// them empty.
    std::string _openSound;
    std::string _closeSound;

    IncomingDataPtr _incoming;
    std::optional<ParentWindowData> _parentData;
    Core::Status _status = Core::Status::Closed;
    std::optional<CloseCallbackParams> _onCloseCallbackParams;
    IWindowsManager* _windowsManager = nullptr;

private:
    void SetEffectsActive(bool active);
    bool _closeFinished = false;
};

}  // namespace WindowsSystem::Core
