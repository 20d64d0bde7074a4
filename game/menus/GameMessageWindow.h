#pragma once
// A window with one message and an OK button (the base close).
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/windows/BaseWindow.h"

#include <string>

namespace engine::ui {
class Text;
}

namespace game {

class GameMessageWindow : public WindowsSystem::Core::BaseWindow {
public:
    static void RegisterType();
    const char* TypeName() const override { return "GameMessageWindow"; }

    void SetText(const std::string& text);
    void SetText(const std::string& text, const engine::Color& colour);
    engine::ui::Text* MessageText() const;

private:
    engine::Ref<engine::ui::Text> _MessageText;
};

}  // namespace game
