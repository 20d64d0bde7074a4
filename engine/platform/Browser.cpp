/*
 * Checks a web address and hands it to a custom opener if one is set, otherwise to SDL when a real
 * display is up. Open is the gate: it runs IsSafeAddress, which relies on HostOf to find a host,
 * before either route sees the address. The opener is state shared by the whole process.
 */
#include "engine/platform/Browser.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace engine {

namespace {

Browser::Opener& CustomOpener() {
    static Browser::Opener opener;
    return opener;
}

// Only a visible window on a real display may start the system browser.
bool SystemBrowserAvailable() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

}  // namespace

std::string Browser::HostOf(const std::string& url) {
    std::string lower(url);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (!lower.starts_with("https://")) return {};
    const std::string rest = lower.substr(8);
    std::string authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string::npos) return {};
    // A bracketed IPv6 host keeps its brackets, since its own colons would confuse the port cut
    // below. Without a closing bracket find gives npos, npos + 1 wraps to 0, and the empty result
    // means refused.
    if (!authority.empty() && authority.front() == '[') return authority.substr(0, authority.find(']') + 1);
    return authority.substr(0, authority.find(':'));
}

bool Browser::IsSafeAddress(const std::string& url) {
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    return !HostOf(url).empty();
}

bool Browser::Open(const std::string& url) {
    if (!IsSafeAddress(url)) {
        Log::Warning("browser: refused to open a non-https address");
        return false;
    }
    if (CustomOpener()) return CustomOpener()(url);
    if (!SystemBrowserAvailable()) {
        Log::Info("browser: would open {} (no display)", url);
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("browser: could not open {}: {}", url, SDL_GetError());
        return false;
    }
    Log::Info("browser: opened {}", url);
    return true;
}

void Browser::SetOpener(Opener opener) { CustomOpener() = std::move(opener); }

}  // namespace engine
