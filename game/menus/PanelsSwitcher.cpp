/*
 * Keeps the panel at _currentId switched on and the others off. Start sets up that state, and
 * SwitchPanel then turns the old panel off, moves the index and turns the new one on.
 */
#include "game/menus/PanelsSwitcher.h"

#include "engine/core/GameObject.h"
#include "engine/meta/Reflect.h"

namespace game {

void PanelsSwitcher::RegisterType() {
    engine::meta::Class<PanelsSwitcher>("PanelsSwitcher")
        .Base<engine::Component>()
        .Field("_panels", &PanelsSwitcher::_panels)
        .Field("_currentId", &PanelsSwitcher::_currentId)
        .Method("SwitchPanel", &PanelsSwitcher::SwitchPanel);
}

void PanelsSwitcher::SetPanelActive(int32_t id, bool active) {
    // An index outside the list or an empty entry is skipped, so a bad _currentId merely shows
    // nothing.
    if (id < 0 || size_t(id) >= _panels.size()) return;
    if (auto* panel = _panels[size_t(id)].Get()) panel->SetActive(active);
}

void PanelsSwitcher::Start() {
    for (auto& panel : _panels)
        if (auto* p = panel.Get()) p->SetActive(false);
    SetPanelActive(_currentId, true);
}

void PanelsSwitcher::SwitchPanel(bool isNext) {
    const int32_t count = int32_t(_panels.size());
    if (count == 0) return;
    SetPanelActive(_currentId, false);
    // With three panels, forward from 2 gives 0 and back from 0 gives 2.
    _currentId = isNext ? (_currentId + 1 >= count ? 0 : _currentId + 1)
                        : (_currentId <= 0 ? count - 1 : _currentId - 1);
    SetPanelActive(_currentId, true);
}

}  // namespace game
