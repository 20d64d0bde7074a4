#pragma once
// Facts about the device the game runs on.
#include <string>

namespace engine {

class Device {
public:
    /// The language of the environment as a lower-case tag ("en", "de", "zh_tw", "pt"), from
    /// --lang when set, else LC_ALL / LC_MESSAGES / LANG; "" when undetermined (C or POSIX).
    static std::string Language();
    /// Overrides the environment's language (the --lang option).
    static void SetLanguageOverride(std::string tag);
    /// Where preferences and caches live: --data-dir, else $XDG_DATA_HOME/bramblequest, else
    /// ~/.local/share/bramblequest.
    static std::string DataDirectory();
    static void SetDataDirectory(std::string dir);
};

}  // namespace engine
