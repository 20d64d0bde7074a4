/*
 * Keeps one line per name and rewrites it whenever a new value for that name arrives. Callers use
 * the static SetValue, which finds the panel through the reference set in Awake and does nothing
 * without one.
 */
#include "game/menus/DebugPanel.h"

#include "engine/core/GameObject.h"
#include "engine/meta/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace game {

void DebugPanel::RegisterType() {
    engine::meta::Class<DebugPanel>("DebugPanel")
        .Base<engine::Component>()
        .Field("_entryTemplate", &DebugPanel::_entryTemplate)
        .Field("_container", &DebugPanel::_container);
}

DebugPanel* DebugPanel::Instance() {
    return _instance.Get();
}

void DebugPanel::Awake() {
    _instance.Reset(this);
    _dic.clear();
}

void DebugPanel::SetValue(const std::string& name, const std::string& value) {
    DebugPanel* panel = Instance();
    if (!panel) return;
    engine::GameObject* line = nullptr;
    // An entry whose line no longer resolves counts as missing, so a new line is made and replaces
    // it.
    if (auto it = panel->_dic.find(name); it != panel->_dic.end()) line = it->second.Get();
    if (!line) {
        engine::GameObject* templ = panel->_entryTemplate.Get();
        if (!templ) return;
        line = engine::Instantiate(*templ, panel->_container.Get());
        if (!line) return;
        // The copy is switched on explicitly, so the template can stay inactive.
        line->SetActive(true);
        panel->_dic[name].Reset(line);
    }
    if (auto* text = line->GetComponentInChildren<engine::ui::Text>(true))
        text->SetText(fmt::format("{}: {}", name, value));
}

}  // namespace game
