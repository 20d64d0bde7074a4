/*
 * Describes the localization settings asset and the language enum to the type registry.
 */
#include "game/localization/LocalizationSettings.h"

#include "engine/meta/Reflect.h"

namespace game {

// The strings repeat the names that LanguageCodeName returns, so a new language has to be added in
// both places as well as in the enum.
void LocalizationSettings::RegisterType() {
    engine::meta::Enum<LanguageCode>("LanguageCode")
        .Value("N", LanguageCode::N)
        .Value("DE", LanguageCode::DE)
        .Value("EN", LanguageCode::EN)
        .Value("ES", LanguageCode::ES)
        .Value("FR", LanguageCode::FR)
        .Value("IT", LanguageCode::IT)
        .Value("JA", LanguageCode::JA)
        .Value("KO", LanguageCode::KO)
        .Value("RU", LanguageCode::RU)
        .Value("ZH", LanguageCode::ZH)
        .Value("ZH_TW", LanguageCode::ZH_TW);
    // The enum is registered before this class, whose defaultLangCode and availableLanguages
    // fields are made of it.
    engine::meta::Class<LocalizationSettings>("LocalizationSettings")
        .Base<engine::DataAsset>()
        .Field("sheetTitles", &LocalizationSettings::sheetTitles)
        .Field("useSystemLanguagePerDefault", &LocalizationSettings::useSystemLanguagePerDefault)
        .Field("defaultLangCode", &LocalizationSettings::defaultLangCode)
        .Field("predefSheetTitle", &LocalizationSettings::predefSheetTitle)
        .Field("Url", &LocalizationSettings::Url)
        .Field("availableLanguages", &LocalizationSettings::availableLanguages);
}

}  // namespace game
