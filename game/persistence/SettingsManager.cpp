/*
 * Keeps the player's settings in memory, moves them to and from one JSON text in PlayerPrefs, and
 * applies the graphics quality. Init sets defaults first, lets LoadSettings lay the stored values
 * over them, then brings the quality index within the engine's level count before applying it. The
 * sound, music and vibration setters change a field and then invoke the matching event, so a
 * listener that asks back reads the new value. SwitchQuality also applies the level at once;
 * storing is left to SaveSettings.
 */
#include "game/persistence/SettingsManager.h"

#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Quality.h"
#include "game/core/SingletonType.h"
#include "game/persistence/PrefKeys.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <limits>

namespace game {

using engine::PlayerPrefs;
namespace render = engine::render;  // the member Quality() hides the class name

// The key is declared in two places; comparing them at compile time stops the build when only one
// is changed.
static_assert(SettingsManager::SETTINGS_KEY == PrefKeys::SETTINGS);

std::string SettingsManager::SettingsData::ToJson() const {
    // Doubled braces are fmt's escape for a literal brace, and bool arguments print as true or
    // false, which is valid JSON.
    return fmt::format(R"({{"Quality":{},"TactileResponse":{},"SoundOn":{},"MusicOn":{}}})", Quality,
                       TactileResponse, SoundOn, MusicOn);
}

std::optional<SettingsManager::SettingsData> SettingsManager::SettingsData::FromJson(std::string_view text,
                                                                                      std::string* error) {
    auto fail = [&](std::string why) -> std::optional<SettingsData> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // The last argument turns exceptions off, so malformed text yields a discarded value, tested
    // next, instead of throwing.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return fail("not JSON");
    if (!doc.is_object()) return fail("not a JSON object");
    SettingsData out;
    if (auto it = doc.find("Quality"); it != doc.end()) {
        if (!it->is_number_integer()) return fail("'Quality' is not a whole number");
        const int64_t q = it->get<int64_t>();
        // Clamping in 64 bits before narrowing keeps the cast from wrapping: -3 becomes 0 and
        // 5000000000 becomes 2147483647. The engine's own level count is applied later, in Init.
        out.Quality = int32_t(std::clamp<int64_t>(q, 0, std::numeric_limits<int32_t>::max()));
    }
    for (auto [name, member] : {std::pair{"TactileResponse", &SettingsData::TactileResponse},
                                std::pair{"SoundOn", &SettingsData::SoundOn}, std::pair{"MusicOn", &SettingsData::MusicOn}}) {
        auto it = doc.find(name);
        if (it == doc.end()) continue;
        if (!it->is_boolean()) return fail(fmt::format("'{}' is not true or false", name));
        out.*member = it->get<bool>();
    }
    return out;
}

void SettingsManager::RegisterType() {
    SingletonClass<SettingsManager>("SettingsManager")
        .Method("SwitchQuality", &SettingsManager::SwitchQuality)
        .Method("SaveSettings", &SettingsManager::SaveSettings);
}

void SettingsManager::Init() {
    _soundOn = true;
    _musicOn = true;
    _qualitiesCount = render::Quality::Count();
    // The highest level is the default. It has to be set before loading, because LoadSettings
    // leaves it alone when nothing usable is stored.
    _quality = _qualitiesCount - 1;
    LoadSettings();
    // A stored index can exceed what the engine offers: 5 with three levels becomes 2.
    if (_quality >= _qualitiesCount) _quality = _qualitiesCount - 1;
    if (_quality != render::Quality::Level()) render::Quality::Set(_quality, true);
}

void SettingsManager::LoadSettings() {
    const std::string text = PlayerPrefs::GetString(SETTINGS_KEY);
    if (text.empty()) {
        _tactileResponse = true;
        return;
    }
    std::string error;
    const std::optional<SettingsData> data = SettingsData::FromJson(text, &error);
    if (!data) {
        // Keep the stored text as it is: the next save replaces it with a good one.
        engine::Log::Error("SettingsManager: stored settings not readable ({}), using defaults", error);
        _tactileResponse = true;
        return;
    }
    _quality = data->Quality;
    _soundOn = data->SoundOn;
    _musicOn = data->MusicOn;
    // The first run that finds stored settings turns vibration on once, whatever they say.
    _tactileResponse = PlayerPrefs::GetInt(PrefKeys::FIRST_START) == 1 ? data->TactileResponse : true;
    PlayerPrefs::SetInt(PrefKeys::FIRST_START, 1);
}

std::string SettingsManager::QualityName() const {
    std::string name = render::Quality::Name(_quality);
    // The lambda takes unsigned char because toupper is undefined for the negative values a plain
    // char can hold.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return "QUALITY_" + name;
}

void SettingsManager::SetSoundOn(bool on) {
    _soundOn = on;
    OnSoundChange.Invoke(on);
}

void SettingsManager::SetMusicOn(bool on) {
    _musicOn = on;
    OnMusicChange.Invoke(on);
}

void SettingsManager::SetTactileResponse(bool on) {
    _tactileResponse = on;
    OnTactileResponseChange.Invoke(on);
}

void SettingsManager::SwitchQuality() {
    // Wraps at the end: with three levels the index runs 0, 1, 2, 0.
    _quality = _quality + 1 < _qualitiesCount ? _quality + 1 : 0;
    render::Quality::Set(_quality, true);
    OnQualityChange.Invoke(_quality);
}

void SettingsManager::SaveSettings() {
    const SettingsData data{_quality, _tactileResponse, _soundOn, _musicOn};
    // Settings this build writes carry the mark that their vibration flag counts as stored.
    PlayerPrefs::Batch save;
    PlayerPrefs::SetString(SETTINGS_KEY, data.ToJson());
    PlayerPrefs::SetInt(PrefKeys::FIRST_START, 1);
}

}  // namespace game
