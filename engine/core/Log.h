#pragma once
// The log stream: lines keep their colour markup; listeners (the remote logger, the script
// runner, tests) receive every line.
#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
public:
    using Listener = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view text);

    template <typename... Args>
    static void Info(fmt::format_string<Args...> f, Args&&... args) {
        Emit(LogLevel::Info, f, std::forward<Args>(args)...);
    }
    template <typename... Args>
    static void Warning(fmt::format_string<Args...> f, Args&&... args) {
        Emit(LogLevel::Warning, f, std::forward<Args>(args)...);
    }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> f, Args&&... args) {
        Emit(LogLevel::Error, f, std::forward<Args>(args)...);
    }
    /// Debug lines are dropped in release builds (they may carry personal data).
    template <typename... Args>
    static void Debug(fmt::format_string<Args...> f, Args&&... args) {
#ifndef NDEBUG
        Emit(LogLevel::Debug, f, std::forward<Args>(args)...);
#else
        ((void)args, ...);
#endif
    }

    /// Adds a listener; returns a token for RemoveListener.
    static uint64_t AddListener(Listener listener);
    static void RemoveListener(uint64_t token);

    /// Every line written so far (kept for the script runner's "log" condition and tests).
    static const std::vector<std::string>& History();
    static void ClearHistory();
    /// True when some line written so far contains the text.
    static bool Contains(std::string_view text);

    /// Whether lines go to stderr (on by default; tests may quiet it).
    static void SetEcho(bool echo);

private:
    // Formats on the stack (up to fmt's inline size): only the line's copy in the history takes
    // heap memory.
    template <typename... Args>
    static void Emit(LogLevel level, fmt::format_string<Args...> f, Args&&... args) {
        fmt::memory_buffer line;
        fmt::format_to(std::back_inserter(line), f, std::forward<Args>(args)...);
        Write(level, std::string_view(line.data(), line.size()));
    }
};

}  // namespace engine
