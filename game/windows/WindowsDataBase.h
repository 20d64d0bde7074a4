#pragma once
// The windows database: window templates by id, in groups. Authored as data assets under
// content/windows/.
#include "engine/meta/DataAsset.h"
#include "game/windows/WindowsTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Prefab;
}

namespace WindowsSystem::Core {

struct WindowData {
    std::string windowId;
    /// The template; its root carries the window component.
    std::shared_ptr<engine::Prefab> windowPrefab;
    /// The name of the group that holds the entry, set on every lookup.
    std::string GroupId;

    friend bool operator==(const WindowData& a, const WindowData& b) { return a.windowId == b.windowId; }
};

class WindowsGroupDataBase : public engine::DataAsset {
public:
    static void RegisterType();
    const char* TypeName() const override { return "WindowsGroupDataBase"; }

    WindowGroup windowsGroup = WindowGroup::Default;
    std::vector<WindowData> windowsData;
};

class WindowsDataBase : public engine::DataAsset {
public:
    static void RegisterType();
    const char* TypeName() const override { return "WindowsDataBase"; }

    /// The first entry with this id, groups and entries in authored order; null when none.
    WindowData* GetWindowData(const std::string& windowId);

    std::vector<std::shared_ptr<WindowsGroupDataBase>> windowsGroups;
};

}  // namespace WindowsSystem::Core
