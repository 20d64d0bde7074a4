/*
 * Works out the game's language tag and data directory, taking an explicit override first, then
 * environment variables, then a fallback.
 */
#include "engine/platform/Device.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace engine {

namespace {
std::string gLanguageOverride;
std::string gDataDir;

// "zh_TW.UTF-8" -> "zh_tw", "de_DE@euro" -> "de_de", "C" -> ""
std::string NormalizeLocale(std::string v) {
    // With neither character present, find_first_of gives npos and substr keeps the whole string.
    v = v.substr(0, v.find_first_of(".@"));
    std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return std::tolower(c); });
    std::replace(v.begin(), v.end(), '-', '_');
    if (v == "c" || v == "posix") return {};
    return v;
}
}  // namespace

std::string Device::Language() {
    if (!gLanguageOverride.empty()) return NormalizeLocale(gLanguageOverride);
    // The first variable that is set and not empty decides, even when it normalises to nothing:
    // LC_ALL=C gives "" without a look at LANG.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return NormalizeLocale(v);
    return {};
}

void Device::SetLanguageOverride(std::string tag) { gLanguageOverride = std::move(tag); }

std::string Device::DataDirectory() {
    if (!gDataDir.empty()) return gDataDir;
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/bramblequest";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/bramblequest";
    return "./bramblequest-data";
}

void Device::SetDataDirectory(std::string dir) { gDataDir = std::move(dir); }

}  // namespace engine
