/*
 * Shows the current settings on buttons and icons and switches them on click. Quality, vibration,
 * sound and music live in SettingsManager, while diagnostics goes straight to RemoteLogger. Each
 * click handler changes the owner's value first and then calls a Refresh method that reads it
 * back, so the window keeps no copy of a setting. OnOpen must run before the refreshes can show
 * anything useful, because it finds the captions and remembers the "on" pictures. Closing asks
 * SettingsManager to store its values.
 */
#include "game/menus/SettingsWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/meta/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localization/Lang.h"
#include "game/persistence/SettingsManager.h"
#include "game/services/RemoteLogger.h"

namespace game {

namespace {

const engine::Color kIconOn{1.0f, 1.0f, 1.0f, 1.0f};
// White at half opacity: the picture keeps its colours and only fades.
const engine::Color kIconOff{1.0f, 1.0f, 1.0f, 0.5f};

// Finds the caption by searching below the button, so the template needs no separate field for it.
// Gives null when the button is unset or has no text, and the refresh methods accept that.
engine::ui::Text* TextInside(const engine::Ref<engine::ui::Button>& button) {
    auto* b = button.Get();
    return b ? b->gameObject()->GetComponentInChildren<engine::ui::Text>(true) : nullptr;
}

}  // namespace

void SettingsWindow::RegisterType() {
    engine::meta::Class<SettingsWindow>("SettingsWindow")
        .Base<WindowsSystem::Core::BaseWindow>()
        .Field("_qualityButton", &SettingsWindow::_qualityButton)
        .Field("_tactileButton", &SettingsWindow::_tactileButton)
        .Field("_diagnosticsButton", &SettingsWindow::_diagnosticsButton)
        .Field("_soundButtonIcon", &SettingsWindow::_soundButtonIcon)
        .Field("_musicButtonIcon", &SettingsWindow::_musicButtonIcon)
        .Field("_soundOffSprite", &SettingsWindow::_soundOffSprite)
        .Field("_musicOffSprite", &SettingsWindow::_musicOffSprite)
        .Method("OnQualityBClick", &SettingsWindow::OnQualityBClick)
        .Method("OnTactileBClick", &SettingsWindow::OnTactileBClick)
        .Method("OnSoundBClick", &SettingsWindow::OnSoundBClick)
        .Method("OnMusicBClick", &SettingsWindow::OnMusicBClick)
        .Method("OnDiagnosticsBClick", &SettingsWindow::OnDiagnosticsBClick);
}

engine::ui::Text* SettingsWindow::QualityButtonText() const {
    return _qualityButtonText.Get();
}
engine::ui::Text* SettingsWindow::TactileButtonText() const {
    return _tactileButtonText.Get();
}
engine::ui::Text* SettingsWindow::DiagnosticsButtonText() const {
    return _diagnosticsButtonText.Get();
}
engine::ui::Image* SettingsWindow::SoundButtonIcon() const {
    return _soundButtonIcon.Get();
}
engine::ui::Image* SettingsWindow::MusicButtonIcon() const {
    return _musicButtonIcon.Get();
}

void SettingsWindow::OnOpen(WindowsSystem::Core::IncomingDataPtr data) {
    BaseWindow::OnOpen(data);
    // The captions are looked up before the refresh calls below, which would otherwise find null
    // references and leave the template's text in place.
    _qualityButtonText.Reset(TextInside(_qualityButton));
    _tactileButtonText.Reset(TextInside(_tactileButton));
    _diagnosticsButtonText.Reset(TextInside(_diagnosticsButton));
    // The "on" pictures must be read before RefreshIcons runs. With sound off, that call may put
    // the "off" sprite on the icon, and reading afterwards would remember the wrong picture as
    // "on".
    if (auto* icon = _soundButtonIcon.Get()) _soundOnSprite = icon->GetSprite();
    if (auto* icon = _musicButtonIcon.Get()) _musicOnSprite = icon->GetSprite();
    RefreshQualityText();
    RefreshTactileText();
    RefreshDiagnosticsText();
    RefreshIcons();
}

void SettingsWindow::RefreshDiagnosticsText() {
    if (auto* text = _diagnosticsButtonText.Get())
        text->SetText(Lang::Get(RemoteLogger::isEnable() ? "BUTTON_DIAGNOSTICS_ON" : "BUTTON_DIAGNOSTICS_OFF",
                                ESheet::Interface));
}

// The caption is taken from the logger's state after the switch, not from the intended one, so it
// shows what the logger really reports.
void SettingsWindow::OnDiagnosticsBClick() {
    if (RemoteLogger::isEnable())
        RemoteLogger::Disable();
    else
        RemoteLogger::Enable();
    RefreshDiagnosticsText();
}

// The quality's name serves as the key into the Interface sheet, so each name SettingsManager can
// return needs an entry there.
void SettingsWindow::RefreshQualityText() {
    SettingsManager* settings = SettingsManager::Instance();
    auto* text = _qualityButtonText.Get();
    if (settings && text) text->SetText(Lang::Get(settings->QualityName(), ESheet::Interface));
}

void SettingsWindow::RefreshTactileText() {
    SettingsManager* settings = SettingsManager::Instance();
    auto* text = _tactileButtonText.Get();
    if (!settings || !text) return;
    text->SetText(
        Lang::Get(settings->TactileResponse() ? "BUTTON_TACTILE_RESPONSE_ON" : "BUTTON_TACTILE_RESPONSE_OFF",
                  ESheet::Interface));
}

// Updates both icons whichever was clicked. Without a settings manager they keep the template's
// look.
void SettingsWindow::RefreshIcons() {
    SettingsManager* settings = SettingsManager::Instance();
    if (!settings) return;
    ShowIcon(_soundButtonIcon.Get(), settings->SoundOn(), _soundOnSprite, _soundOffSprite);
    ShowIcon(_musicButtonIcon.Get(), settings->MusicOn(), _musicOnSprite, _musicOffSprite);
}

// Shows a state in one of two ways, depending on whether an "off" picture exists. With one, sound
// off swaps the sprite and stays at full opacity; without one, the sprite is left alone and its
// opacity drops from 1 to 0.5.
void SettingsWindow::ShowIcon(engine::ui::Image* icon, bool on, const std::shared_ptr<engine::Sprite>& onSprite,
                              const std::shared_ptr<engine::Sprite>& offSprite) {
    if (!icon) return;
    if (!offSprite) {
        icon->SetColor(on ? kIconOn : kIconOff);
        return;
    }
    icon->SetSprite(on ? onSprite : offSprite);
    // The swapped picture already tells the state, so the icon is kept undimmed in both cases.
    icon->SetColor(kIconOn);
}

void SettingsWindow::OnQualityBClick() {
    if (SettingsManager* settings = SettingsManager::Instance()) settings->SwitchQuality();
    RefreshQualityText();
}

// Flips the value held by the manager, so on becomes off and the next click turns it on again.
// Without a manager the click changes nothing.
void SettingsWindow::OnTactileBClick() {
    if (SettingsManager* settings = SettingsManager::Instance())
        settings->SetTactileResponse(!settings->TactileResponse());
    RefreshTactileText();
}

void SettingsWindow::OnSoundBClick() {
    if (SettingsManager* settings = SettingsManager::Instance()) settings->SetSoundOn(!settings->SoundOn());
    RefreshIcons();
}

void SettingsWindow::OnMusicBClick() {
    if (SettingsManager* settings = SettingsManager::Instance()) settings->SetMusicOn(!settings->MusicOn());
    RefreshIcons();
}

// The base close runs first and takes over the callback, which must not be used after that call.
// Storing follows once per window object, as _saved is not cleared in this class.
void SettingsWindow::Close(WindowsSystem::Core::CloseCallback callback) {
    BaseWindow::Close(std::move(callback));
    // A window closes once; a second close call must not store again.
    if (_saved) return;
    // Set before the manager is looked up, so only the first close tries to store.
    _saved = true;
    if (SettingsManager* settings = SettingsManager::Instance()) settings->SaveSettings();
}

}  // namespace game
