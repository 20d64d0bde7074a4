/*
 * Registers the windows database assets with reflection and finds a window's entry by its id,
 * scanning the groups one after another.
 */
#include "game/windows/WindowsDataBase.h"

#include "engine/meta/Reflect.h"
#include "engine/scene/Prefab.h"

namespace WindowsSystem::Core {

void WindowsGroupDataBase::RegisterType() {
    // GroupId is left out because GetWindowData derives it from the group that holds the entry.
    engine::meta::Struct<WindowData>("WindowData")
        .Field("windowId", &WindowData::windowId)
        .Field("windowPrefab", &WindowData::windowPrefab);
    engine::meta::Class<WindowsGroupDataBase>("WindowsGroupDataBase")
        .Base<engine::DataAsset>()
        .Field("windowsGroup", &WindowsGroupDataBase::windowsGroup)
        .Field("windowsData", &WindowsGroupDataBase::windowsData);
}

void WindowsDataBase::RegisterType() {
    engine::meta::Class<WindowsDataBase>("WindowsDataBase")
        .Base<engine::DataAsset>()
        .Field("windowsGroups", &WindowsDataBase::windowsGroups);
}

WindowData* WindowsDataBase::GetWindowData(const std::string& windowId) {
    for (const auto& group : windowsGroups) {
        if (!group) continue;
        for (WindowData& data : group->windowsData) {
            if (data.windowId != windowId) continue;
            // Written before the entry is returned, since the manager files windows under this
            // name.
            data.GroupId = GroupName(group->windowsGroup);
            // Points into the group's own vector, so adding or removing entries there can
            // invalidate it.
            return &data;
        }
    }
    return nullptr;
}

}  // namespace WindowsSystem::Core
