/*
 * Adds content folders to the asset database, then asks that same database whether a scene exists
 * before SceneManager is told to load it. The folders therefore have to be added before a scene is
 * opened or the language choice is reported. A missing folder or an unknown language only logs a
 * warning, while a scene that can't be opened gives false and a reason in `error`.
 */
#include "app/SceneBoot.h"

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "game/localization/Lang.h"
#include "game/localization/LanguageCode.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>

namespace app {

void AddContentRoots(const std::vector<std::string>& folders) {
    // Goes backwards so that the first folder is added last: {A, B} gives AddRoot(B), then
    // AddRoot(A), which leaves A in front.
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
        // With an error_code, is_directory answers false on a failed lookup instead of throwing.
        std::error_code ec;
        if (!std::filesystem::is_directory(*it, ec)) {
            engine::Log::Warning("content: {} is not a folder; playing without it", *it);
            continue;
        }
        engine::AssetDatabase::Get().AddRoot(*it);
    }
}

void ReportLanguageChoice(const std::string& asked) {
    using game::Lang;
    using game::LanguageCode;
    const std::string tag = engine::Device::Language();
    LanguageCode named = Lang::SystemLanguageCode(tag);
    // Second try by the part before the underscore, in capitals: "pt_BR" becomes "PT". Without an
    // underscore, find gives npos and the whole tag is kept.
    if (named == LanguageCode::N) {
        std::string culture = tag.substr(0, tag.find('_'));
        std::transform(culture.begin(), culture.end(), culture.begin(), [](unsigned char c) { return char(std::toupper(c)); });
        named = game::LanguageCodeFromName(culture).value_or(LanguageCode::N);
    }
    const std::vector<LanguageCode>& offered = Lang::LanguageFilter();
    if (named != LanguageCode::N && std::find(offered.begin(), offered.end(), named) != offered.end()) return;
    auto lower = [](std::string_view name) {
        std::string out(name);
        std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return out;
    };
    std::string list;
    for (LanguageCode code : offered) list += (list.empty() ? "" : ", ") + lower(game::LanguageCodeName(code));
    engine::Log::Warning("lang: '{}' is not one of the game's languages ({}); playing in {}", asked, list,
                         lower(game::LanguageCodeName(Lang::CurrLanguage())));
}

bool OpenScene(const std::string& name, std::string& error) {
    const std::string path = engine::SceneManager::ScenePath(name);
    if (engine::AssetDatabase::Get().Resolve(path, {".json"}, error).empty()) {
        error = "no scene " + path + " in the content folders:";
        for (const auto& r : engine::AssetDatabase::Get().Roots()) error += " " + r;
        return false;
    }
    // LoadScene takes the bare name, so the seven characters of "scenes/" are cut off:
    // "scenes/Level1" becomes "Level1".
    return engine::SceneManager::LoadScene(path.substr(7), &error);
}

bool OpenStartScene(std::string& error) {
    // The game is its start scene: without one there is nothing to run.
    if (engine::AssetDatabase::Get().Resolve("scenes/Start", {".json"}, error).empty()) return false;
    return engine::SceneManager::LoadScene("Start", &error);
}

}  // namespace app
