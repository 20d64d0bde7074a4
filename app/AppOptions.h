#pragma once
// The game binary's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

/// --pref KEY=VALUE: a value written into the preference store before start-up reads it.
struct PrefOption {
    std::string key;
    std::string text;               ///< the value as given
    std::optional<int32_t> number;  ///< set when the value is a whole number in the 32-bit range
};

struct AppOptions {
    bool help = false;
    bool headless = false;
    bool demo = false;
    bool validate = false;                   ///< --validate: check scene files and exit
    bool recordHints = false;                ///< --record-hints: moves write hint steps (authors only)
    std::vector<std::string> validateScenes; ///< the scenes after --validate (none: all)
    int width = 0, height = 0;  ///< --size; 0 = the backend's default
    std::optional<int64_t> frames;
    std::string scene;
    std::string level;  ///< --level: played once the main menu is up
    std::string autoplay;  ///< --autoplay: the level the hint bot plays from its hints
    int autoplayRandom = 0;  ///< --autoplay-random: random taps, drags and back presses first
    std::string dataDir;
    std::string lang;
    std::optional<uint64_t> seed;
    std::string script;
    std::string record;
    std::string screenshot;
    std::string dumpState;
    std::vector<std::string> contentDirs;  ///< --content, in the order given
    std::vector<PrefOption> prefs;         ///< --pref, in the order given (a later one wins)
    std::string remoteBase;                ///< --remote-base: where the remote documents come from
    std::string adverts;                   ///< --adverts: the desktop sponsor breaks' mode ("" = ready)
    std::string renderIcon;                ///< --render-icon: the prefab whose icon is written
    int iconSize = 256;                    ///< --icon-size
};

/// Exit statuses of the binary.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  ///< a script expectation failed, or the run could not finish
inline constexpr int kExitUsage = 2;   ///< bad command line or a script that does not parse

/// Parses argv; false with a message naming the bad option.
bool ParseCommandLine(const std::vector<std::string>& args, AppOptions& out, std::string& error);
std::string HelpText();

}  // namespace app
