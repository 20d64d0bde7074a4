#pragma once
// The game's texts. On first use the language is chosen from the device (or the settings'
// default), every sheet of it is loaded, and lookups are answered from memory:
//     label->SetText(Lang::Get("TITLE_LOADING", ESheet::Interface));
//     Lang::Get(line, "Character");
// A key missing in its sheet falls back to the shared predefined sheet, then shows as
// "#!#KEY#!#". The language follows the device each run; nothing is stored.
#include "engine/event/Event.h"
#include "game/localization/LanguageCode.h"
#include "game/localization/LocalizationSettings.h"
#include "game/localization/PluralisationForms.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class ILocalizable;

class Lang {
public:
    Lang() = delete;

    using Entries = std::map<std::string, std::string, std::less<>>;
    using Sheets = std::map<std::string, Entries, std::less<>>;

    /// The languages the game offers, in order; the first is the fallback.
    static std::vector<LanguageCode>& LanguageFilter();
    /// N until the first switch.
    static LanguageCode CurrLanguage();
    /// Sheet title -> (key -> text) of the current language.
    static const Sheets& CurrEntrySheets();
    static const PluralisationForms& CurrPlForm();
    static const LocalizationSettings& Settings();

    /// The text of `key` in the default sheet (the first of the settings' sheet titles).
    static std::string Get(std::string_view key);
    static std::string Get(std::string_view key, ESheet sheet, bool returnNullWhenNotFound = false);
    /// The text, else the predefined sheet's, else the English text of either (a cell the language
    /// lacks), else "#!#key#!#" (or "" when
    /// `returnNullWhenNotFound`: empty texts do not exist in the tables, so "" means none).
    static std::string Get(std::string_view key, std::string_view sheetTitle, bool returnNullWhenNotFound = false);
    /// Whether the current language itself holds the key (English stand-ins do not count).
    static bool Has(std::string_view key);
    static bool Has(std::string_view key, std::string_view sheetTitle);

    /// True when a switch to `code` took place. A language the game does not offer switches only
    /// while none is set yet, and then to the first offered one (returning false).
    static bool SwitchLanguage(LanguageCode code, bool ignoreCurrent);
    /// A code by name, any case ("de", "ZH_TW"); unknown names mean EN.
    static bool SwitchLanguage(std::string_view langCode);

    /// Registers a text and localises it at once.
    static void AddLocalizable(ILocalizable* localizable);
    static void RemoveLocalizable(ILocalizable* localizable);
    /// Localises every registered text again.
    static void OnLanguageSwitch();

    /// Raised after every switch.
    static engine::Event<>& OnSuccessSwitch();
    /// Kept for listeners that expect it; never raised.
    static engine::Event<>& OnAbortSwitch();

    /// The device's language tag ("de_at", "zh_tw", "") through the system-language table: N
    /// for languages the table leaves to the culture name (German, Simplified Chinese, others).
    static LanguageCode SystemLanguageCode(std::string_view deviceTag);
    /// The code the device asks for: the table, else the culture's two-letter name ("de" -> DE,
    /// unknown -> EN, no language at all -> N).
    static LanguageCode DeviceLanguageCode(std::string_view deviceTag);
    /// A name as SwitchLanguage(string) reads it: upper-cased member name, else EN.
    static LanguageCode CodeFromString(std::string_view langCode);

    /// Forgets language, tables, settings and registered texts; the next use sets up again
    /// from the device and the content (tests, content reloads).
    static void Reset();

private:
    static void EnsureSetUp();
    static void DoSwitch(LanguageCode lang);
};

}  // namespace game
