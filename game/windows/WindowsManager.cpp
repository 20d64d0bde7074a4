/*
 * Keeps three lists: the open windows and the waiting requests, both by group, and the spawned
 * instances in order of creation. Open goes straight to OpenImmediate when nothing is open and
 * otherwise queues the request. A closing window leaves the open list first, which reopens its
 * parent or starts the next request, and it leaves the spawned list when it is destroyed, so an
 * animated close is still spawned but no longer open. Window callbacks can call back into the
 * manager, so lists are copied or looked up again around such calls.
 */
#include "game/windows/WindowsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/meta/Reflect.h"
#include "engine/scene/Prefab.h"
#include "game/windows/WindowsDataBase.h"

#include <algorithm>

namespace WindowsSystem::Core {
namespace {

template <typename E>
std::vector<E>* FindGroup(std::vector<std::pair<std::string, std::vector<E>>>& lists, const std::string& group) {
    // The returned pointer goes stale as soon as a group is added to or erased from lists.
    for (auto& [name, list] : lists)
        if (name == group) return &list;
    return nullptr;
}

template <typename E>
void EraseGroupIfEmpty(std::vector<std::pair<std::string, std::vector<E>>>& lists, const std::string& group) {
    // Empty groups must not stay behind: an empty outer list is how the manager knows that nothing
    // is open or waiting.
    std::erase_if(lists, [&](const auto& entry) { return entry.first == group && entry.second.empty(); });
}

}  // namespace

const char* GroupName(WindowGroup group) {
    switch (group) {
    case WindowGroup::Default: return "Default";
    case WindowGroup::Events: return "Events";
    }
    return "Default";
}

const char* StatusName(Status status) {
    switch (status) {
    case Status::Closed: return "Closed";
    case Status::Opening: return "Opening";
    case Status::Opened: return "Opened";
    case Status::Closing: return "Closing";
    }
    return "Closed";
}

void WindowsManager::RegisterType() {
    engine::meta::Class<WindowsManager>("WindowsManager")
        .Base<engine::DataAsset>()
        .Field("_windowsDataBase", &WindowsManager::_windowsDataBase);
}

void WindowsManager::SetWindowsRoot(engine::Transform* windowsRoot) { _windowsRoot.Reset(windowsRoot); }

engine::Transform* WindowsManager::WindowsRoot() const { return _windowsRoot.Get(); }

WindowData* WindowsManager::FindWindowData(const std::string& windowId) {
    // A missing database is handled and logged like an unknown id.
    WindowData* data = _windowsDataBase ? _windowsDataBase->GetWindowData(windowId) : nullptr;
    if (!data) engine::Log::Error("WindowsManager: no window '{}' in the windows database", windowId);
    return data;
}

IWindowView* WindowsManager::OpenImmediate(const std::string& windowId, IncomingDataPtr data) {
    // Drops entries of windows destroyed elsewhere, which would otherwise make their id look open.
    Prune();
    WindowData* windowData = FindWindowData(windowId);
    if (!windowData) return nullptr;
    const std::string group = windowData->GroupId;

    if (std::vector<OpenedEntry>* list = FindGroup(_openedWindows, group)) {
        for (const OpenedEntry& entry : *list)
            if (entry.pending.windowId == windowId) return nullptr;  // open already: this call's data is dropped
        // Listed before the instance exists, so a nested call for the same id during Instantiate
        // gets null instead of making a second window.
        list->push_back({{windowId, group, data}, {}});
    } else {
        _openedWindows.push_back({group, {OpenedEntry{{windowId, group, data}, {}}}});
    }

    // Undo the entry when no window can be made, so the id does not stay "open" for ever.
    auto dropEntry = [this, &group, &windowId] {
        if (std::vector<OpenedEntry>* list = FindGroup(_openedWindows, group)) {
            auto it = std::find_if(list->rbegin(), list->rend(), [&](const OpenedEntry& e) {
                return e.pending.windowId == windowId && !e.instance;
            });
            // Turns the reverse iterator into a forward one for the same element. With three
            // entries and it on the last, it.base() is end(), while std::next(it).base() is index
            // 2.
            if (it != list->rend()) list->erase(std::next(it).base());
            EraseGroupIfEmpty(_openedWindows, group);
        }
    };
    engine::Transform* root = _windowsRoot.Get();
    if (!root || !windowData->windowPrefab) {
        engine::Log::Error("WindowsManager: window '{}' cannot be made ({})", windowId,
                           root ? "its template is missing" : "no windows root");
        dropEntry();
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(*windowData->windowPrefab, root);
    IWindowView* window = go ? go->GetComponent<IWindowView>() : nullptr;
    if (!window) {
        if (go) {
            engine::Log::Error("WindowsManager: the template of '{}' has no window component", windowId);
            engine::Destroy(go);
        }
        dropEntry();
        return nullptr;
    }
    // Looked up again because the lists may have changed during Instantiate, which would leave the
    // earlier pointer stale.
    if (std::vector<OpenedEntry>* list = FindGroup(_openedWindows, group))
        for (auto it = list->rbegin(); it != list->rend(); ++it)
            if (it->pending.windowId == windowId && !it->instance) {
                it->instance.Reset(window);
                break;
            }

    // Spawned and given its manager before Open, so that the open callbacks can find the window by
    // id and GetOpenAnimName can ask for portrait mode.
    _spawnedWindows.emplace_back(window);
    window->SetWindowsManager(this);
    window->Open(data);
    onWindowOpen.Invoke(window);
    if (_spawnedWindows.size() >= 2)
        if (IWindowView* oldest = _spawnedWindows.front().Get()) oldest->OnLoseFocus();
    return window;
}

IWindowView* WindowsManager::Open(const std::string& windowId, IncomingDataPtr data) {
    Prune();
    // An open window of any group makes the request wait, not just one of the same group.
    if (_openedWindows.empty()) return OpenImmediate(windowId, std::move(data));
    WindowData* windowData = FindWindowData(windowId);
    if (!windowData) return nullptr;
    const std::string group = windowData->GroupId;
    if (std::vector<PendingWindowData>* list = FindGroup(_pendingWindows, group)) {
        // A second request for a waiting id is dropped with its data; the first one keeps its
        // place and its data.
        for (const PendingWindowData& entry : *list)
            if (entry.windowId == windowId) return nullptr;
        list->push_back({windowId, group, std::move(data)});
    } else {
        _pendingWindows.push_back({group, {PendingWindowData{windowId, group, std::move(data)}}});
    }
    return nullptr;
}

void WindowsManager::CloseWindow(const std::string& windowId) {
    if (IWindowView* window = GetWindowById(windowId)) window->Close({});
}

void WindowsManager::CloseAllSpawnedWindows(const std::vector<std::string>& exceptions) {
    // Only the instances that exist now: windows these closings open stay open.
    const std::vector<engine::Ref<IWindowView>> snapshot = _spawnedWindows;
    for (const auto& ref : snapshot) {
        // Read anew on each pass, because closing one window can destroy another in the snapshot.
        IWindowView* window = ref.Get();
        if (!window) continue;
        if (std::find(exceptions.begin(), exceptions.end(), window->WindowId()) != exceptions.end()) continue;
        window->Close({});
    }
}

// Compares the id stored in the window itself, not the one it was opened under, so template and
// database have to agree. The oldest match wins: the prefix "Game" finds GameOptions before a
// GameMessage spawned later. A window still playing its close animation is found too.
IWindowView* WindowsManager::GetWindowById(const std::string& windowId, bool startWith) {
    for (const auto& ref : _spawnedWindows) {
        IWindowView* window = ref.Get();
        if (!window) continue;
        const std::string& id = window->WindowId();
        if (startWith ? id.starts_with(windowId) : id == windowId) return window;
    }
    return nullptr;
}

void WindowsManager::OnWindowClose(IWindowView* window) {
    // Done at the start of the closing, so the next window can open while this one still animates.
    RemoveWindow(window);
    onWindowClose.Invoke(window);
    // Dead references would shift the index used below. The closing window is still in the list:
    // with A and B spawned, B closing and nothing new opened, the size is 2 and index 0, A, gets
    // the focus.
    Prune();
    if (_spawnedWindows.size() >= 2)
        if (IWindowView* below = _spawnedWindows[_spawnedWindows.size() - 2].Get()) below->OnFocus();
}

void WindowsManager::OnWindowClosed(IWindowView* window) {
    // A window with a close animation left the open list when its closing started; the entry
    // of its id found now may belong to a newer instance, so only its own entry counts.
    bool listed = false;
    for (const auto& [group, list] : _openedWindows)
        for (const OpenedEntry& entry : list)
            if (entry.instance == window) listed = true;
    if (listed) RemoveWindow(window);
    // RemoveWindow clears the parent data it has used, so a window that reopened its parent is
    // destroyed here as well.
    if (!window->ParentData()) DestroyWindow(window);
}

void WindowsManager::RemoveWindow(IWindowView* window) {
    // This is the window's own group and may differ from the one it was listed under, so the loop
    // below searches every group. It only decides which request comes next.
    const std::string group = window->GroupId();
    for (auto& [name, list] : _openedWindows) {
        auto it = std::find_if(list.begin(), list.end(), [window](const OpenedEntry& e) { return e.instance == window; });
        if (it == list.end()) continue;
        list.erase(it);
        // The name is copied because it lives in the very list being erased from. The erase also
        // invalidates the loop's iterators, hence the break.
        EraseGroupIfEmpty(_openedWindows, std::string(name));
        break;
    }
    if (const std::optional<ParentWindowData>& parent = window->ParentData()) {
        // Copied first, since parent refers to the window's own data, which the next line clears.
        // Clearing it also keeps a later removal from reopening the parent again.
        ParentWindowData reopen = *parent;
        window->SetParentData(std::nullopt);
        // The parent goes ahead of the waiting requests.
        OpenImmediate(reopen.windowId, reopen.incomingData);
    } else {
        OpenNextWindow(group);
    }
}

void WindowsManager::DestroyWindow(IWindowView* window) {
    std::erase_if(_spawnedWindows, [window](const engine::Ref<IWindowView>& ref) { return ref == window; });
    if (engine::GameObject* go = window->WindowObject()) engine::Destroy(go);
}

// Starts one waiting request, and only when nothing is open. The group of the closed window goes
// first, then the first group in the list. With Settings waiting in Default and a window A in
// Events, closing an Events window opens A; when A closes, Events has nothing left and Settings
// follows.
void WindowsManager::OpenNextWindow(const std::string& prevClosedGroupId) {
    if (!_openedWindows.empty() || _pendingWindows.empty()) return;
    std::vector<PendingWindowData>* list = FindGroup(_pendingWindows, prevClosedGroupId);
    std::string group = prevClosedGroupId;
    if (!list || list->empty()) {
        group = _pendingWindows.front().first;
        list = &_pendingWindows.front().second;
    }
    // Copied and taken off the queue before opening, because the new window's callbacks may change
    // the queue themselves.
    PendingWindowData next = list->front();
    list->erase(list->begin());
    EraseGroupIfEmpty(_pendingWindows, group);
    OpenImmediate(next.windowId, next.data);
}

void WindowsManager::Refresh() {
    if (!_pendingWindows.empty()) OpenNextWindow(GroupName(WindowGroup::Default));
}

void WindowsManager::OnScreenOrientationChanged(ScreenOrientation orientation) {
    // Walks a separate list of pointers, so a window opened by an orientation hook does not
    // disturb the loop.
    for (IWindowView* window : SpawnedWindows()) window->OnScreenOrientationChanged(orientation);
}

std::vector<IWindowView*> WindowsManager::SpawnedWindows() {
    Prune();
    std::vector<IWindowView*> out;
    out.reserve(_spawnedWindows.size());
    for (const auto& ref : _spawnedWindows)
        if (IWindowView* window = ref.Get()) out.push_back(window);
    return out;
}

bool WindowsManager::IsSomeWindowSpawned() {
    Prune();
    return !_spawnedWindows.empty();
}

// False once an animated close has begun, although GetWindowById still finds the window. Nothing
// is pruned here, so a window destroyed elsewhere counts until the next Prune.
bool WindowsManager::IsOpenedInList(const std::string& windowId) const {
    for (const auto& [group, list] : _openedWindows)
        for (const OpenedEntry& entry : list)
            if (entry.pending.windowId == windowId) return true;
    return false;
}

size_t WindowsManager::PendingCount() const {
    size_t n = 0;
    for (const auto& [group, list] : _pendingWindows) n += list.size();
    return n;
}

void WindowsManager::Prune() {
    std::erase_if(_spawnedWindows, [](const engine::Ref<IWindowView>& ref) { return !ref; });
    // An entry without an instance is one being made right now; one whose instance died was
    // destroyed behind the manager's back.
    for (auto& [group, list] : _openedWindows)
        std::erase_if(list, [](const OpenedEntry& e) { return !e.instance.Id().IsNone() && !e.instance; });
    // Open tests whether this list is empty, so a group left without entries would keep requests
    // waiting.
    std::erase_if(_openedWindows, [](const auto& entry) { return entry.second.empty(); });
}

}  // namespace WindowsSystem::Core
