#pragma once
// The settings window: graphics quality, vibration, sound and music. Every change takes effect
// at once (there is no cancel); the settings are stored when the window closes.
#include "engine/core/Ref.h"
#include "game/windows/BaseWindow.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class SettingsWindow : public WindowsSystem::Core::BaseWindow {
public:
    static void RegisterType();
    const char* TypeName() const override { return "SettingsWindow"; }

    void OnOpen(WindowsSystem::Core::IncomingDataPtr data) override;
    void OnQualityBClick();
    void OnTactileBClick();
    void OnSoundBClick();
    void OnMusicBClick();
    void Close(WindowsSystem::Core::CloseCallback callback) override;

    engine::ui::Text* QualityButtonText() const;
    engine::ui::Text* TactileButtonText() const;
    engine::ui::Image* SoundButtonIcon() const;
    engine::ui::Image* MusicButtonIcon() const;

private:
    void RefreshQualityText();
    void RefreshTactileText();
    void RefreshIcons();

    engine::Ref<engine::ui::Button> _qualityButton;
    engine::Ref<engine::ui::Button> _tactileButton;
    engine::Ref<engine::ui::Image> _soundButtonIcon;
    engine::Ref<engine::ui::Image> _musicButtonIcon;
    engine::Ref<engine::ui::Text> _qualityButtonText;
    engine::Ref<engine::ui::Text> _tactileButtonText;
    bool _saved = false;
};

}  // namespace game
