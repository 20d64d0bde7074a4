#pragma once
// Languages and text sheets. A language's member name is its code in table and asset names
// ("EN", "ZH_TW"); a sheet is addressed by its member's name ("Interface").
#include <optional>
#include <string>
#include <string_view>

namespace game {

enum class LanguageCode { N = 0, DE = 1, EN = 2, ES = 3, FR = 4, IT = 5, JA = 6, KO = 7, RU = 8, ZH = 9, ZH_TW = 10 };

enum class ESheet {
    Common = 0,
    Interface = 1,
    QuestLog = 2,
    RespawnPoints = 3,
    Locations = 4,
    Mobs = 5,
    Items = 6,
    ItemDescriptions = 7,
    InteractableObjects = 8,
    Effects = 9,
    Tutors = 10,
    Perks = 11,
};

/// "EN", "ZH_TW", "N".
std::string_view LanguageCodeName(LanguageCode code);
/// The member whose name is exactly `name` (upper case), or nothing.
std::optional<LanguageCode> LanguageCodeFromName(std::string_view name);
/// "Interface", "Items", "Common".
std::string_view SheetName(ESheet sheet);

}  // namespace game
