#pragma once
// The cross-promotion window: the promoted game's picture on a button that opens its store page.
// Without a picture, or without a store address it may open, the button is hidden and the
// window shows its text only.
#include "engine/core/Ref.h"
#include "game/windows/BaseWindow.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace game {

class MoreGamesWindow : public WindowsSystem::Core::BaseWindow {
public:
    static void RegisterType();
    const char* TypeName() const override { return "MoreGamesWindow"; }

    void OnOpen(WindowsSystem::Core::IncomingDataPtr data) override;
    void OnGameClick();
    /// Whether the game's picture button shows (false: the text only).
    bool ShowsGame() const;

private:
    engine::Ref<engine::ui::Button> _GameButton;
    engine::Ref<engine::ui::Button> _CloseButton;
    engine::Ref<engine::ui::Text> _BodyText;
};

}  // namespace game
