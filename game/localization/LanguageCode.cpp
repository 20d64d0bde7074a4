/*
 * Translates the language and sheet enums to the names used in table and asset paths by indexing
 * constant arrays with the member's number. Languages can also be looked up by name.
 */
#include "game/localization/LanguageCode.h"

#include <array>

namespace game {

namespace {
// Entry i is the name of the member with value i, so ZH_TW = 10 is the eleventh; a new member
// needs its name at the same position.
constexpr std::array<std::string_view, 11> kLanguageNames = {"N",  "DE", "EN", "ES", "FR",   "IT",
                                                             "JA", "KO", "RU", "ZH", "ZH_TW"};
constexpr std::array<std::string_view, 12> kSheetNames = {
    "Common", "Interface",        "QuestLog",            "RespawnPoints", "Locations", "Mobs",
    "Items",  "ItemDescriptions", "InteractableObjects", "Effects",       "Tutors",    "Perks"};
}  // namespace

std::string_view LanguageCodeName(LanguageCode code) {
    const size_t i = size_t(code);
    // A value outside the array gives an empty name instead of reading past its end.
    return i < kLanguageNames.size() ? kLanguageNames[i] : std::string_view{};
}

std::optional<LanguageCode> LanguageCodeFromName(std::string_view name) {
    for (size_t i = 0; i < kLanguageNames.size(); ++i)
        if (kLanguageNames[i] == name) return LanguageCode(i);
    return std::nullopt;
}

std::string_view SheetName(ESheet sheet) {
    const size_t i = size_t(sheet);
    return i < kSheetNames.size() ? kSheetNames[i] : std::string_view{};
}

}  // namespace game
