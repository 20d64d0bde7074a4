#pragma once
// The player's four settings (graphics quality, sound, music, vibration), kept for the whole
// run and stored together as one JSON text under SETTINGS_KEY. Setters only change the value
// in memory (and tell listeners); SaveSettings() stores them, which the settings window does
// when it closes.
#include "engine/event/Event.h"
#include "game/core/MonoSingleton.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class SettingsManager : public MonoSingleton<SettingsManager> {
public:
    static constexpr std::string_view SETTINGS_KEY = "Settings";

    /// The stored form of the settings. A new record holds 0 and false.
    struct SettingsData {
        int32_t Quality = 0;
        bool TactileResponse = false;
        bool SoundOn = false;
        bool MusicOn = false;

        /// {"Quality":2,"TactileResponse":true,"SoundOn":true,"MusicOn":false}: these members in
        /// this order, no white space.
        std::string ToJson() const;
        /// Nothing when the text is not an object with members of these kinds; members left out
        /// keep the record's defaults.
        static std::optional<SettingsData> FromJson(std::string_view text, std::string* error = nullptr);
        bool operator==(const SettingsData&) const = default;
    };

    static void RegisterType();
    const char* TypeName() const override { return "SettingsManager"; }

    /// Index into the engine's quality levels.
    int Quality() const { return _quality; }
    /// Stores the index; neither applies it nor tells anyone.
    void SetQuality(int quality) { _quality = quality; }
    /// The current level's text key: "QUALITY_" and the engine's name of the level in capitals
    /// ("QUALITY_HIGH"), looked up in the Interface sheet.
    std::string QualityName() const;

    bool SoundOn() const { return _soundOn; }
    void SetSoundOn(bool on);
    bool MusicOn() const { return _musicOn; }
    void SetMusicOn(bool on);
    bool TactileResponse() const { return _tactileResponse; }
    void SetTactileResponse(bool on);

    /// The next quality level (after the last: the first), applied at once.
    void SwitchQuality();
    /// Writes the four settings under SETTINGS_KEY.
    void SaveSettings();

    engine::Event<int> OnQualityChange;
    engine::Event<bool> OnSoundChange;
    engine::Event<bool> OnMusicChange;
    engine::Event<bool> OnTactileResponseChange;

protected:
    void Init() override;

private:
    void LoadSettings();

    int32_t _quality = 0;
    int32_t _qualitiesCount = 0;
    bool _soundOn = true;
    bool _musicOn = true;
    bool _tactileResponse = true;
};

}  // namespace game
