#include "engine/core/Log.h"

#include <cstdio>
#include <utility>

namespace engine {

namespace {
struct LogState {
    std::vector<std::pair<uint64_t, Log::Listener>> listeners;
    std::vector<std::string> history;
    uint64_t nextToken = 1;
    bool echo = true;
    int depth = 0;
};
LogState& State() {
    static LogState* state = new LogState;  // immortal: objects may log while the process exits
    return *state;
}
// A run that logs without bound must not grow without bound.
constexpr size_t kMaxHistory = 200000;

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "[debug] ";
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "[warning] ";
        case LogLevel::Error: return "[error] ";
    }
    return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (s.echo) std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    if (s.history.size() >= kMaxHistory) s.history.erase(s.history.begin(), s.history.begin() + kMaxHistory / 2);
    s.history.emplace_back(text);
    // A listener that logs would recurse forever; one level of nesting is enough.
    if (s.depth > 1) return;
    ++s.depth;
    size_t n = s.listeners.size();
    for (size_t i = 0; i < n && i < s.listeners.size(); ++i) {
        auto fn = s.listeners[i].second;  // copy: the listener may remove itself
        if (fn) fn(level, text);
    }
    --s.depth;
}

uint64_t Log::AddListener(Listener listener) {
    LogState& s = State();
    uint64_t token = s.nextToken++;
    s.listeners.emplace_back(token, std::move(listener));
    return token;
}

void Log::RemoveListener(uint64_t token) {
    auto& ls = State().listeners;
    for (auto it = ls.begin(); it != ls.end(); ++it)
        if (it->first == token) {
            ls.erase(it);
            return;
        }
}

const std::vector<std::string>& Log::History() { return State().history; }
void Log::ClearHistory() { State().history.clear(); }

bool Log::Contains(std::string_view text) {
    for (const auto& line : State().history)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

void Log::SetEcho(bool echo) { State().echo = echo; }

}  // namespace engine
