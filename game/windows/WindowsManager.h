#pragma once
// The game's window manager: opens windows by id from the windows database under the windows
// root, keeps which windows are open and waiting per group and every instance that exists
// (oldest first, which is also their stacking order on screen), and moves focus between them.
//
//   auto* manager = game::Managers::WindowsManager();
//   manager->OpenImmediate(WindowsConstants::SETTINGS,
//       std::make_shared<IncomingData>(nullptr, [](IWindowView*) { /* closing */ }, nullptr, nullptr));
//   if (auto* hud = manager->GetWindowById<HUD>(WindowsConstants::HUD)) ...
//
// It is a data asset (content/windows/WindowsManager.json): it and its lists outlive every scene.
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/meta/DataAsset.h"
#include "game/core/IManager.h"
#include "game/windows/IWindowView.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Transform;
}

namespace WindowsSystem::Core {

class WindowsDataBase;
struct WindowData;

class WindowsManager : public engine::DataAsset, public IWindowsManager, public game::IManager {
public:
    static void RegisterType();
    const char* TypeName() const override { return "WindowsManager"; }

    /// Gives the manager the canvas transform windows are made under.
    void Init(engine::Transform* windowsRoot) { SetWindowsRoot(windowsRoot); }
    void SetWindowsRoot(engine::Transform* windowsRoot);
    engine::Transform* WindowsRoot() const;
    void SetWindowsDataBase(std::shared_ptr<Core::WindowsDataBase> dataBase) { _windowsDataBase = std::move(dataBase); }
    const std::shared_ptr<Core::WindowsDataBase>& DataBase() const { return _windowsDataBase; }

    IWindowView* Open(const std::string& windowId, IncomingDataPtr data = {}) override;
    IWindowView* OpenImmediate(const std::string& windowId, IncomingDataPtr data = {}) override;
    template <typename T>
    T* Open(const std::string& windowId, IncomingDataPtr data = {}) {
        return dynamic_cast<T*>(Open(windowId, std::move(data)));
    }
    template <typename T>
    T* FOpenImmediate(const std::string& windowId, IncomingDataPtr data = {}) {
        return dynamic_cast<T*>(OpenImmediate(windowId, std::move(data)));
    }

    /// Closes the first instance with this id, without a close callback.
    void CloseWindow(const std::string& windowId);
    /// Closes every instance that exists now, except those whose id is listed.
    void CloseAllSpawnedWindows(const std::vector<std::string>& exceptions = {});

    /// The first instance, oldest first, whose id is `windowId` (or starts with it).
    IWindowView* GetWindowById(const std::string& windowId, bool startWith = false);
    /// The same instance as T; an instance of another type is an error (null and a log line).
    template <typename T>
    T* GetWindowById(const std::string& windowId, bool startWith = false) {
        IWindowView* view = GetWindowById(windowId, startWith);
        if (!view) return nullptr;
        T* typed = dynamic_cast<T*>(view);
        if (!typed) engine::Log::Error("WindowsManager: window '{}' is not of the asked type", windowId);
        return typed;
    }

    void OnWindowClose(IWindowView* window) override;
    void OnWindowClosed(IWindowView* window) override;
    /// Takes the window out of the open list, then opens its parent or the next waiting window.
    void RemoveWindow(IWindowView* window);
    /// Forgets the instance and destroys its object.
    void DestroyWindow(IWindowView* window);
    /// Opens the next waiting window, if any (preferring the Default group).
    void Refresh();
    void OnScreenOrientationChanged(ScreenOrientation orientation);

    bool IsPortraitModeActive() const override { return false; }
    bool IsLandscapeModeActive() const override { return true; }

    /// Every instance that exists, oldest first.
    std::vector<IWindowView*> SpawnedWindows();
    bool IsSomeWindowOpened() const { return !_openedWindows.empty(); }
    bool IsSomeWindowSpawned();
    /// Whether an open entry of this id exists in its group (the window is open or opening).
    bool IsOpenedInList(const std::string& windowId) const;
    /// Waiting entries in all groups.
    size_t PendingCount() const;

    engine::Event<IWindowView*> onWindowOpen;
    engine::Event<IWindowView*> onWindowClose;

private:
    /// An open entry, with the instance it made (so a closing instance only ever removes its own).
    struct OpenedEntry {
        PendingWindowData pending;
        engine::Ref<IWindowView> instance;
    };
    template <typename E>
    using GroupLists = std::vector<std::pair<std::string, std::vector<E>>>;  // in the order groups were added

    WindowData* FindWindowData(const std::string& windowId);
    void OpenNextWindow(const std::string& prevClosedGroupId);
    /// Drops instances whose objects are gone (a scene reset) and the open entries they held.
    void Prune();

    std::shared_ptr<Core::WindowsDataBase> _windowsDataBase;
    engine::Ref<engine::Transform> _windowsRoot;
    GroupLists<OpenedEntry> _openedWindows;
    GroupLists<PendingWindowData> _pendingWindows;
    std::vector<engine::Ref<IWindowView>> _spawnedWindows;
};

}  // namespace WindowsSystem::Core
