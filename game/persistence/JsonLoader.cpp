/*
 * Builds document addresses from one shared base and fetches them as coroutines. The base starts
 * from the build setting, and SetBaseAddress can replace it while the game runs. Address joins it
 * with a path, and Fetch checks the finished address again before a request starts, because
 * callers may pass one built elsewhere. Failures come back as a result with ok = false plus a log
 * line, which the template in the header turns into a default record.
 */
#include "game/persistence/JsonLoader.h"

#include "engine/core/Log.h"
#include "engine/routine/WaitInstruction.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>

#ifndef BQ_REMOTE_BASE
#define BQ_REMOTE_BASE ""
#endif

namespace game {

namespace {

// Built on first use and returned by reference so that SetBaseAddress can write to it. Trailing
// slashes are dropped, which Address counts on when it joins a path.
std::string& Base() {
    static std::string base = [] {
        std::string built = BQ_REMOTE_BASE;
        while (!built.empty() && built.back() == '/') built.pop_back();
        return built;
    }();
    return base;
}

// Without a host there is nothing to ask; both documents then say so in one line per run.
bool& NoHostReported() {
    static bool reported = false;
    return reported;
}

// The transfer engine keeps a request running until it ends; a fetch whose awaiter went away
// (its owner stopped or was destroyed) ends it at once.
struct AbortUnlessDone {
    std::shared_ptr<engine::WebRequest> request;
    // Also runs when a suspended Fetch is destroyed, because the guard lives in the coroutine's
    // frame. After a normal finish IsDone is true and nothing is aborted.
    ~AbortUnlessDone() {
        if (request && !request->IsDone()) request->Abort();
    }
};

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

}  // namespace

const std::string& JsonLoader::BaseAddress() { return Base(); }

bool JsonLoader::SetBaseAddress(std::string base) {
    while (!base.empty() && base.back() == '/') base.pop_back();
    // Tested after the slashes are gone, so "/" becomes "" and is accepted as no host.
    if (!base.empty() && !IsAllowedAddress(base)) return false;
    Base() = std::move(base);
    // A new base allows the no-host line to be logged once more.
    NoHostReported() = false;
    return true;
}

std::string JsonLoader::Address(std::string_view path) {
    if (!HasHost()) return {};
    std::string url = Base();
    if (!path.empty() && path.front() != '/') url += '/';
    url += path;
    return url;
}

bool JsonLoader::IsAllowedAddress(std::string_view url) {
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    // Scheme and host compare without regard to case. The views below point into this copy, so it
    // has to outlive them.
    const std::string lower = Lower(url);
    std::string_view rest;
    bool secure = false;
    if (lower.starts_with("https://")) {
        rest = std::string_view(lower).substr(8);
        secure = true;
    } else if (lower.starts_with("http://")) {
        rest = std::string_view(lower).substr(7);
    } else {
        return false;
    }
    // The authority ends at the first slash, question mark or hash. One with '@' is refused, since
    // the text before that sign is user data and not the host.
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.empty() || authority.find('@') != std::string_view::npos) return false;
    if (secure) return true;
    // Plain http only to this machine (tests and local development servers).
    std::string_view host = authority;
    // Drops the port: "[::1]:8080" gives "[::1]" and "localhost:8080" gives "localhost". A bracket
    // that never closes gives an empty host, which matches nothing, because npos + 1 wraps to 0.
    if (host.starts_with("[")) {
        host = host.substr(0, host.find(']') + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

// The address is taken by value because the coroutine goes on using it after suspending.
engine::Task<JsonLoader::Fetched> JsonLoader::Fetch(std::string url, engine::WebRequest::Limits limits) {
    Fetched out;
    if (url.empty()) {
        // The exchange sets the flag and returns its old value, so only the first empty address
        // logs.
        if (!std::exchange(NoHostReported(), true))
            engine::Log::Info("remote documents: no host configured, using defaults");
        co_return out;
    }
    if (!IsAllowedAddress(url)) {
        engine::Log::Error("JsonLoader: {}: not an https address", url);
        co_return out;
    }
    std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(url, limits);
    const AbortUnlessDone guard{request};
    while (!request->IsDone()) co_await engine::NextFrame();
    if (request->Result() == engine::WebResult::Success) {
        out.ok = true;
        out.body = request->Body();
    } else {
        engine::Log::Error("JsonLoader: {}: {}", url, request->Error());
    }
    co_return out;
}

void JsonLoader::ReportUnreadable(const std::string& url, const std::string& error) {
    engine::Log::Error("JsonLoader: {}: {}", url, error);
}

}  // namespace game
