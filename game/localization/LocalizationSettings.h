#pragma once
// Which sheets the game loads and how the language is chosen; a data asset at
// content/languages/LocalizationSettings.json.
#include "engine/meta/DataAsset.h"
#include "game/localization/LanguageCode.h"

#include <string>
#include <vector>

namespace game {

class LocalizationSettings : public engine::DataAsset {
public:
    static void RegisterType();
    const char* TypeName() const override { return "LocalizationSettings"; }

    /// Sheets to load; the first is the sheet of Lang::Get(key).
    std::vector<std::string> sheetTitles{"Interface", "Items", "Character", "common"};
    bool useSystemLanguagePerDefault = true;
    LanguageCode defaultLangCode = LanguageCode::EN;
    /// Texts shared by every sheet: the fallback for keys a sheet lacks.
    std::string predefSheetTitle = "Predef";
    /// Carried for the translators' tools; not used by the game.
    std::string Url;
    std::vector<LanguageCode> availableLanguages;
};

}  // namespace game
