/*
 * Writes a message, and optionally its colour, into the window's label, doing nothing when no
 * label is set.
 */
#include "game/menus/GameMessageWindow.h"

#include "engine/meta/Reflect.h"
#include "engine/ui/Text.h"

namespace game {

void GameMessageWindow::RegisterType() {
    // SetText is overloaded, so the lambda picks the form that takes text alone.
    engine::meta::Class<GameMessageWindow>("GameMessageWindow")
        .Base<WindowsSystem::Core::BaseWindow>()
        .Field("_MessageText", &GameMessageWindow::_MessageText)
        .Function("SetText", [](GameMessageWindow& w, std::string text) { w.SetText(text); });
}

engine::ui::Text* GameMessageWindow::MessageText() const {
    return _MessageText.Get();
}

void GameMessageWindow::SetText(const std::string& text) {
    if (auto* label = _MessageText.Get()) label->SetText(text);
}

// The colour stays on the label: the text-only overload does not reset it.
void GameMessageWindow::SetText(const std::string& text, const engine::Color& colour) {
    if (auto* label = _MessageText.Get()) {
        label->SetText(text);
        label->SetColor(colour);
    }
}

}  // namespace game
