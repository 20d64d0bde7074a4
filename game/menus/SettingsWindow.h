#pragma once
// The settings window: graphics quality, vibration, sound, music and sending diagnostics. Every change takes effect
// at once (there is no cancel); the settings are stored when the window closes.
#include "engine/core/Ref.h"
#include "game/windows/BaseWindow.h"

#include <memory>

namespace engine {
class GameObject;
class Sprite;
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
    /// "Send diagnostics": the only way the remote logger is turned on.
    void OnDiagnosticsBClick();
    void Close(WindowsSystem::Core::CloseCallback callback) override;

    engine::ui::Text* QualityButtonText() const;
    engine::ui::Text* TactileButtonText() const;
    engine::ui::Text* DiagnosticsButtonText() const;
    engine::ui::Image* SoundButtonIcon() const;
    engine::ui::Image* MusicButtonIcon() const;

private:
    void RefreshQualityText();
    void RefreshTactileText();
    void RefreshDiagnosticsText();
    void RefreshIcons();
    void ShowIcon(engine::ui::Image* icon, bool on, const std::shared_ptr<engine::Sprite>& onSprite,
                  const std::shared_ptr<engine::Sprite>& offSprite);

    engine::Ref<engine::ui::Button> _qualityButton;
    engine::Ref<engine::ui::Button> _tactileButton;
    engine::Ref<engine::ui::Button> _diagnosticsButton;
    engine::Ref<engine::ui::Image> _soundButtonIcon;
    engine::Ref<engine::ui::Image> _musicButtonIcon;
    /// The icons' "off" pictures (a muted speaker, struck-through notes); without one the icon
    /// is dimmed instead.
    std::shared_ptr<engine::Sprite> _soundOffSprite;
    std::shared_ptr<engine::Sprite> _musicOffSprite;
    // The "on" pictures: what the icons show in the template.
    std::shared_ptr<engine::Sprite> _soundOnSprite;
    std::shared_ptr<engine::Sprite> _musicOnSprite;
    engine::Ref<engine::ui::Text> _qualityButtonText;
    engine::Ref<engine::ui::Text> _tactileButtonText;
    engine::Ref<engine::ui::Text> _diagnosticsButtonText;
    bool _saved = false;
};

}  // namespace game
