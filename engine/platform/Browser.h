#pragma once
// Opens a web address in the player's browser. Only https addresses with a host are opened;
// anything else is refused with one log line. Runs without a window (headless, tests) never
// start a browser: they log what would open, or hand it to an opener set for the purpose.
#include <functional>
#include <string>

namespace engine {

class Browser {
public:
    using Opener = std::function<bool(const std::string& url)>;

    /// True when the address was handed to the browser (or to the opener set).
    static bool Open(const std::string& url);
    /// An https address with a host, no spaces or control characters, no user part.
    static bool IsSafeAddress(const std::string& url);
    /// The lower-case host of an https address ("" when it is not one).
    static std::string HostOf(const std::string& url);
    /// Replaces the system browser (tests, scripts); nullptr restores it.
    static void SetOpener(Opener opener);
};

}  // namespace engine
