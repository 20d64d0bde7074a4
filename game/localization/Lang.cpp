/*
 * Holds the texts of one language in a single shared State and answers lookups from it. The first
 * lookup goes through EnsureSetUp, which picks a language and passes it to SwitchLanguage.
 * DoSwitch then fills the sheets, reads the plural forms, refills the registered texts and raises
 * the success event, in that order. Texts join through AddLocalizable and are found again by
 * OnLanguageSwitch at each later switch.
 */
#include "game/localization/Lang.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/platform/Device.h"
#include "engine/scene/AssetDatabase.h"
#include "game/localization/ILocalizable.h"
#include "game/localization/LanguageAsset.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace game {

namespace {

constexpr std::string_view kSettingsPath = "languages/LocalizationSettings";
constexpr std::string_view kPluralFormsKey = "plural_forms";
constexpr std::string_view kPluralSheet = "common";

struct Registered {
    ILocalizable* localizable;
    engine::ObjectId owner;  // none for texts that are not engine objects
};

struct State {
    bool setUp = false;
    // True while EnsureSetUp is choosing the first language. Calls made from inside that work,
    // such as SwitchLanguage or Get, then return from EnsureSetUp at once instead of recursing.
    bool settingUp = false;
    std::vector<LanguageCode> filter;
    LanguageCode current = LanguageCode::N;
    Lang::Sheets sheets;
    Lang::Sheets englishFallback;  // per sheet, the English texts of keys the language lacks
    PluralisationForms plForm;
    std::shared_ptr<LocalizationSettings> settings;
    std::vector<Registered> localizables;
    engine::Event<> onSuccessSwitch;
    engine::Event<> onAbortSwitch;
};

State& S() {
    static State* state = new State();  // texts may unregister during shutdown
    return *state;
}

std::vector<LanguageCode> OfferedLanguages() {
    using L = LanguageCode;
    // The order matters at the front: SwitchLanguage loads the first entry when the requested
    // language is not offered and none is set yet.
    return {L::EN, L::RU, L::FR, L::DE, L::IT, L::ES, L::ZH, L::ZH_TW, L::KO, L::JA};
}

std::string Upper(std::string_view s) {
    std::string out(s);
    // The parameter is unsigned char because std::toupper is undefined for negative values, which
    // a plain char can hold for bytes outside ASCII.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return out;
}

bool Offered(LanguageCode code) {
    const auto& f = S().filter;
    return std::find(f.begin(), f.end(), code) != f.end();
}

const LocalizationSettings& LoadedSettings() {
    State& s = S();
    // Loaded once and kept until Reset. The defaults are kept in the same way, so a failed load is
    // not tried again on every lookup.
    if (!s.settings) {
        LocalizationSettings::RegisterType();  // a second registration is ignored
        s.settings = engine::AssetDatabase::Get().Load<LocalizationSettings>(kSettingsPath);
        if (!s.settings) s.settings = std::make_shared<LocalizationSettings>();  // the built-in defaults
    }
    return *s.settings;
}

// Returns a pointer into the map, or null when the sheet or the key is absent. DoSwitch and Reset
// clear the maps, so callers copy the text instead of keeping the pointer.
const std::string* Find(const Lang::Sheets& sheets, std::string_view sheetTitle, std::string_view key) {
    auto sheet = sheets.find(sheetTitle);
    if (sheet == sheets.end()) return nullptr;
    auto it = sheet->second.find(key);
    return it == sheet->second.end() ? nullptr : &it->second;
}

const std::string* Find(std::string_view sheetTitle, std::string_view key) { return Find(S().sheets, sheetTitle, key); }

}  // namespace

std::vector<LanguageCode>& Lang::LanguageFilter() {
    // The caller gets the live list. Editing it changes which languages later switches accept, but
    // does not switch the current one.
    EnsureSetUp();
    return S().filter;
}

LanguageCode Lang::CurrLanguage() {
    EnsureSetUp();
    return S().current;
}

const Lang::Sheets& Lang::CurrEntrySheets() {
    EnsureSetUp();
    return S().sheets;
}

const PluralisationForms& Lang::CurrPlForm() {
    EnsureSetUp();
    return S().plForm;
}

const LocalizationSettings& Lang::Settings() {
    EnsureSetUp();
    return LoadedSettings();
}

// Does not trigger the set-up, so a listener that subscribes before the first lookup also hears
// the first switch.
engine::Event<>& Lang::OnSuccessSwitch() { return S().onSuccessSwitch; }
engine::Event<>& Lang::OnAbortSwitch() { return S().onAbortSwitch; }

LanguageCode Lang::SystemLanguageCode(std::string_view tag) {
    // Splits at the first underscore: "zh_hant_tw" gives "zh" and "hant_tw", while "zh" alone
    // gives an empty region. The comparisons below are case-sensitive and expect a lower-case tag.
    const std::string_view language = tag.substr(0, tag.find('_'));
    const std::string_view region = language.size() < tag.size() ? tag.substr(language.size() + 1) : std::string_view{};
    struct Row {
        std::string_view language;
        LanguageCode code;
    };
    static constexpr Row table[] = {
        {"en", LanguageCode::EN}, {"fr", LanguageCode::FR}, {"it", LanguageCode::IT}, {"ja", LanguageCode::JA},
        {"ko", LanguageCode::KO}, {"ru", LanguageCode::RU}, {"es", LanguageCode::ES},
    };
    for (const Row& r : table)
        if (r.language == language) return r.code;
    if (language == "zh") {
        // Traditional script regions; the rest (and plain "zh") is Simplified, which the table
        // leaves to the culture name.
        if (region == "tw" || region == "hk" || region == "mo" || region.starts_with("hant")) return LanguageCode::ZH_TW;
    }
    return LanguageCode::N;
}

LanguageCode Lang::DeviceLanguageCode(std::string_view tag) {
    const LanguageCode fromTable = SystemLanguageCode(tag);
    // For "de_at" the table gives N, so the culture "de" is upper-cased and looked up as "DE". For
    // "zh_tw" the table already answers ZH_TW and the culture name is not used.
    if (fromTable != LanguageCode::N) return fromTable;
    std::string_view culture = tag.substr(0, tag.find('_'));
    if (culture.empty()) culture = "iv";  // the invariant culture: no language at all
    if (culture == "iv") return LanguageCode::N;
    return LanguageCodeFromName(Upper(culture)).value_or(LanguageCode::EN);
}

LanguageCode Lang::CodeFromString(std::string_view langCode) {
    return LanguageCodeFromName(Upper(langCode)).value_or(LanguageCode::EN);
}

void Lang::EnsureSetUp() {
    State& s = S();
    if (s.setUp || s.settingUp) return;
    s.settingUp = true;
    s.filter = OfferedLanguages();
    s.current = LanguageCode::N;
    const LocalizationSettings& settings = LoadedSettings();
    LanguageCode code = settings.defaultLangCode;
    if (settings.useSystemLanguagePerDefault) {
        const LanguageCode device = DeviceLanguageCode(engine::Device::Language());
        // A device language that is not offered, N included, leaves the default from the settings
        // in place.
        if (Offered(device)) code = device;
    }
    // The current language is still N here, so an unoffered default ends with the first offered
    // language instead of none. setUp turns true only after the sheets are loaded and the texts
    // refilled.
    SwitchLanguage(code, false);
    s.settingUp = false;
    s.setUp = true;
}

bool Lang::SwitchLanguage(LanguageCode code, bool ignoreCurrent) {
    EnsureSetUp();
    State& s = S();
    // Asking for "no language" before any is set still ends with one (below).
    if (code == s.current && s.current != LanguageCode::N && !ignoreCurrent) return false;
    if (Offered(code)) {
        DoSwitch(code);
        return true;
    }
    if (s.current == LanguageCode::N && !s.filter.empty()) DoSwitch(s.filter.front());
    return false;
}

bool Lang::SwitchLanguage(std::string_view langCode) { return SwitchLanguage(CodeFromString(langCode), false); }

void Lang::DoSwitch(LanguageCode lang) {
    State& s = S();
    engine::Log::Info("Language.DoSwitch: {0}", LanguageCodeName(lang));
    // Set before the registered texts refill, so a text that asks for the current language while
    // localising sees the new one.
    s.current = lang;
    s.sheets.clear();
    s.englishFallback.clear();
    const LocalizationSettings& settings = LoadedSettings();
    std::vector<std::string> titles = settings.sheetTitles;
    // The predefined sheet is every lookup's fallback, so it is loaded even when not listed.
    if (!settings.predefSheetTitle.empty() &&
        std::find(titles.begin(), titles.end(), settings.predefSheetTitle) == titles.end())
        titles.push_back(settings.predefSheetTitle);
    for (const std::string& title : titles) {
        std::optional<LanguageAsset> asset = LanguageAsset::Load(LanguageAsset::ResourcePath(lang, title));
        // A sheet that does not load gets no entry in either map, and its lookups go on to the
        // predefined sheet.
        if (!asset) continue;
        Entries entries;
        for (LanguageAsset::LanguageData& d : asset->Data) entries[std::move(d.key)] = std::move(d.value);
        s.sheets[title] = std::move(entries);
        Entries english;
        for (LanguageAsset::LanguageData& d : asset->EnglishFallback) english[std::move(d.key)] = std::move(d.value);
        s.englishFallback[title] = std::move(english);
    }
    // The plural forms are themselves a text of the language, so they can be read only after the
    // sheets are filled. They must be ready before the registered texts refill, since those may
    // ask for them.
    s.plForm = PluralisationForms(Get(kPluralFormsKey, kPluralSheet, false));
    OnLanguageSwitch();
    s.onSuccessSwitch.Invoke();
}

std::string Lang::Get(std::string_view key) {
    EnsureSetUp();
    const auto& titles = LoadedSettings().sheetTitles;
    return Get(key, titles.empty() ? std::string_view{} : std::string_view(titles.front()), false);
}

std::string Lang::Get(std::string_view key, ESheet sheet, bool returnNullWhenNotFound) {
    return Get(key, SheetName(sheet), returnNullWhenNotFound);
}

std::string Lang::Get(std::string_view key, std::string_view sheetTitle, bool returnNullWhenNotFound) {
    EnsureSetUp();
    if (const std::string* text = Find(sheetTitle, key)) return *text;
    const std::string& predef = LoadedSettings().predefSheetTitle;
    // The predefined sheet in the current language comes before the requested sheet's English
    // text, so a translated shared text is preferred to an English one.
    if (const std::string* text = Find(predef, key)) return *text;
    // A text the language lacks shows in English rather than as a marker.
    if (const std::string* text = Find(S().englishFallback, sheetTitle, key)) return *text;
    if (const std::string* text = Find(S().englishFallback, predef, key)) return *text;
    if (returnNullWhenNotFound) return {};
    std::string marked = "#!#";
    marked += key;
    marked += "#!#";
    return marked;
}

bool Lang::Has(std::string_view key) {
    EnsureSetUp();
    const auto& titles = LoadedSettings().sheetTitles;
    // Looks only in the first sheet. Get may still return a real text from the predefined sheet or
    // from English when this says false.
    return !titles.empty() && Find(titles.front(), key) != nullptr;
}

bool Lang::Has(std::string_view key, std::string_view sheetTitle) {
    EnsureSetUp();
    return Find(sheetTitle, key) != nullptr;
}

void Lang::AddLocalizable(ILocalizable* localizable) {
    if (!localizable) return;
    EnsureSetUp();
    State& s = S();
    for (const Registered& r : s.localizables)
        if (r.localizable == localizable) return;
    // The id lets OnLanguageSwitch notice a destroyed engine object. Texts that are not engine
    // objects get no id, so they must unregister themselves before they go away.
    const auto* object = dynamic_cast<const engine::Object*>(localizable);
    s.localizables.push_back({localizable, object ? object->Id() : engine::ObjectId{}});
    localizable->Localize();
}

void Lang::RemoveLocalizable(ILocalizable* localizable) {
    // Reads the state without setting up, so unregistering a text never loads a language.
    auto& list = S().localizables;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Registered& r) { return r.localizable == localizable; }),
               list.end());
}

void Lang::OnLanguageSwitch() {
    // A text may register or unregister others while it refills.
    const std::vector<Registered> snapshot = S().localizables;
    for (const Registered& r : snapshot) {
        // The live list is read again for each entry because the previous Localize may have
        // changed it. Pointer and owner must both match, as a new object can occupy the address of
        // a destroyed one. Texts added during the pass are not in the snapshot, but AddLocalizable
        // has already filled them.
        const auto& now = S().localizables;
        const bool stillRegistered = std::any_of(now.begin(), now.end(), [&](const Registered& x) {
            return x.localizable == r.localizable && x.owner == r.owner;
        });
        if (!stillRegistered) continue;
        // The id is checked before the pointer is used, because the pointer of a destroyed object
        // must not be called.
        if (!r.owner.IsNone() && !engine::Object::Find(r.owner)) {
            RemoveLocalizable(r.localizable);  // destroyed without unregistering
            continue;
        }
        r.localizable->Localize();
    }
}

// The event subscriptions are kept, so existing listeners hear the switch made by the next set-up.
// Registered texts are dropped and have to be added again.
void Lang::Reset() {
    State& s = S();
    s.setUp = false;
    s.settingUp = false;
    s.filter.clear();
    s.current = LanguageCode::N;
    s.sheets.clear();
    s.englishFallback.clear();
    s.plForm = PluralisationForms();
    s.settings.reset();
    s.localizables.clear();
}

}  // namespace game
