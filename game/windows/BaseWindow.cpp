/*
 * Takes a window through opening, opened, closing and closed, keeping sound, animation, the
 * opener's callbacks and the windows manager in step. With an animation controller, Open and Close
 * start a clip and the matching AnimPlayed method completes the step when it ends; without one the
 * final status is set at once. The data given to Open stays in `_incoming` so that later steps can
 * reach its callbacks.
 */
#include "game/windows/BaseWindow.h"

#include "engine/core/GameObject.h"
#include "engine/meta/Reflect.h"
#include "game/audio/SoundManager.h"
#include "game/windows/BaseWindowAnimController.h"
#include "game/windows/WindowOrientationView.h"

namespace WindowsSystem::Core {

void BaseWindow::RegisterType() {
    engine::meta::Class<BaseWindow>("BaseWindow")
        .Base<engine::Component>()
        .Field("_windowGroupId", &BaseWindow::_windowGroupId)
        .Field("_windowId", &BaseWindow::_windowId)
        .Field("_windowAnimController", &BaseWindow::_windowAnimController)
        .Field("_openAnimName", &BaseWindow::_openAnimName)
        .Field("_closeAnimName", &BaseWindow::_closeAnimName)
        .Field("_openPortraitAnimName", &BaseWindow::_openPortraitAnimName)
        .Field("_closePortraitAnimName", &BaseWindow::_closePortraitAnimName)
        .Field("_idleAnimName", &BaseWindow::_idleAnimName)
        .Field("_effects", &BaseWindow::_effects)
        .Field("_openSound", &BaseWindow::_openSound)
        .Field("_closeSound", &BaseWindow::_closeSound)
        .Method("OnAccept", &BaseWindow::OnAccept)
        .Method("OnDecline", &BaseWindow::OnDecline)
        .Method("OnBackButtonClick", &BaseWindow::OnBackButtonClick);
}

Animations::BaseWindowAnimController* BaseWindow::WindowAnimController() const { return _windowAnimController.Get(); }

// The portrait clip needs a manager that reports portrait mode and a name that is set; otherwise
// the ordinary clip is used.
std::string BaseWindow::GetOpenAnimName() {
    if (_windowsManager && _windowsManager->IsPortraitModeActive() && !_openPortraitAnimName.empty())
        return _openPortraitAnimName;
    return _openAnimName;
}

// The data is stored before the status check, so a second Open during the opening clip replaces
// what OnOpenAnimPlayed will use, but does not restart the sound or clip or call OnOpen again.
void BaseWindow::Open(IncomingDataPtr data) {
    _incoming = data;
    BeforeOnOpen();
    if (_status == Core::Status::Opening) return;
    _status = Core::Status::Opening;
    game::SoundManager::PlayIfAny(_openSound);
    if (Animations::BaseWindowAnimController* controller = WindowAnimController()) {
        // The clip may end after the window is gone, so the handler holds a reference it can test
        // instead of `this`.
        engine::Ref<BaseWindow> self(this);
        controller->OnPlayed([self] {
            if (BaseWindow* window = self.Get()) window->OnOpenAnimPlayed();
        });
        controller->Play(GetOpenAnimName());
    } else {
        _status = Core::Status::Opened;
    }
    OnOpen(data);
    if (data && data->onWindowOpen) data->onWindowOpen(this);
}

void BaseWindow::OnOpenAnimPlayed() {
    _status = Core::Status::Opened;
    if (_incoming && _incoming->onOpenAnimPlayed) _incoming->onOpenAnimPlayed(this);
    if (!_idleAnimName.empty())
        if (Animations::BaseWindowAnimController* controller = WindowAnimController()) controller->Play(_idleAnimName);
}

void BaseWindow::Close(CloseCallback callback) {
    // A window that has finished closing stays closed: a second close would tell the manager
    // again and run the callbacks twice.
    if (_status == Core::Status::Closing || _closeFinished) return;
    // Set before the callbacks, so one that calls Close again is turned away by the check above.
    _status = Core::Status::Closing;
    game::SoundManager::PlayIfAny(_closeSound);
    // The callback gets null when no answer has been recorded.
    if (callback) callback(_onCloseCallbackParams ? &*_onCloseCallbackParams : nullptr);
    // Keep the data alive through its own callback, which may reopen windows.
    IncomingDataPtr data = _incoming;
    if (data && data->onWindowClose) data->onWindowClose(this);
    if (Animations::BaseWindowAnimController* controller = WindowAnimController()) {
        engine::Ref<BaseWindow> self(this);
        controller->OnPlayed([self] {
            if (BaseWindow* window = self.Get()) window->OnCloseAnimPlayed();
        });
        controller->Play(_closeAnimName);
        // An animated close tells the manager twice, here at the start and through OnWindowClosed
        // when the clip ends. Without a controller only the second notice is sent.
        if (_windowsManager) _windowsManager->OnWindowClose(this);
    } else {
        _status = Core::Status::Closed;
        _closeFinished = true;
        if (_windowsManager) _windowsManager->OnWindowClosed(this);
    }
}

void BaseWindow::OnCloseAnimPlayed() {
    // Status and flag are settled first, so the data's callback and the manager both find the
    // window closed.
    _status = Core::Status::Closed;
    _closeFinished = true;
    IncomingDataPtr data = _incoming;
    if (data && data->onCloseAnimPlayed) data->onCloseAnimPlayed(this);
    if (_windowsManager) _windowsManager->OnWindowClosed(this);
}

void BaseWindow::OnAccept() {
    // The first answer stands: if `false` is already recorded, accepting does not change it.
    if (!_onCloseCallbackParams) _onCloseCallbackParams = CloseCallbackParams{true};
    Close({});
}

void BaseWindow::OnDecline() {
    if (!_onCloseCallbackParams) _onCloseCallbackParams = CloseCallbackParams{false};
    Close({});
}

// Both portrait directions take the first branch and any other value counts as landscape. The view
// is told before the window's own hook, so an override runs after the view's switch.
void BaseWindow::OnScreenOrientationChanged(ScreenOrientation orientation) {
    OnOrientationChanged();
    WindowOrientationView* view = gameObject()->GetComponentInChildren<WindowOrientationView>(true);
    if (orientation == ScreenOrientation::Portrait || orientation == ScreenOrientation::PortraitUpsideDown) {
        if (view) view->OnPortraitModeEnable();
        OnPortraitModeEnable();
    } else {
        if (view) view->OnLandscapeModeEnable();
        OnLandscapeModeEnable();
    }
}

void BaseWindow::OnFocus() { SetEffectsActive(true); }

void BaseWindow::OnLoseFocus() { SetEffectsActive(false); }

void BaseWindow::SetEffectsActive(bool active) {
    for (const auto& effect : _effects)
        if (engine::GameObject* go = effect.Get()) go->SetActive(active);
}

}  // namespace WindowsSystem::Core
