#pragma once
// Forwards the game's log lines to a web script for diagnostics, only once the player has
// turned "send diagnostics" on in the settings. The script's format is kept: a GET of
// address?deviceId=<id>&p0=<line>&p1=<line>... with at most ten lines per request. What is sent
// keeps the player private: the id is a random install id made on first use, only https is
// spoken, lines naming a path under the home or data folder are never sent, and the queue and
// each request are bounded (the oldest lines go first, and the next request says how many).
#include "engine/routine/Routine.h"
#include "game/core/MonoSingleton.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace game {

class RemoteLogger : public MonoSingleton<RemoteLogger> {
public:
    static constexpr int maxParams = 10;
    static constexpr std::string_view warning = "Warning: ";
    static constexpr std::string_view error = "Error: ";
    static constexpr std::string_view exception = "Exception: ";
    static constexpr std::string_view n = "\n";
    static constexpr std::string_view deviceId = "?deviceId=";
    static constexpr std::string_view p0 = "&p0=";
    static constexpr std::string_view p = "&p";
    static constexpr std::string_view equal = "=";

    /// Lines kept waiting at most; a longer line is cut to kMaxLineBytes.
    static constexpr size_t kMaxQueuedLines = 200;
    static constexpr size_t kMaxLineBytes = 1000;
    /// Bounds of one request.
    static constexpr long kConnectTimeoutMs = 5000;
    static constexpr long kRequestTimeoutMs = 10000;

    enum class Kind { Log, Warning, Error, Exception, Assert };

    static void RegisterType();
    const char* TypeName() const override { return "RemoteLogger"; }

    static RemoteLogger* instance() { return Instance(); }
    static bool isEnable() { return _isEnable; }
    /// Turns forwarding on and remembers it ("remoteLogger" = 1); the settings toggle calls it.
    static void Enable();
    /// Turns it off and remembers that; queued lines are dropped.
    static void Disable();

    /// Queues one line of the log stream in the script's form ("Error: " + text + line feed +
    /// stack, "Warning: " + text, text); assertions and private lines are not forwarded.
    void HandleLog(std::string_view logString, std::string_view stackTrace, Kind type);
    /// Percent-encodes the UTF-8 bytes of `instring`: letters and digits stay, a space is "+",
    /// every other byte is "%" and two lower-case hex digits.
    static std::string UrlEncode(std::string_view instring);
    /// The random id of this installation, made and stored on first use.
    static std::string InstallId();
    /// Whether a line names a path under the home folder or the data folder.
    static bool IsPrivate(std::string_view line);

    /// The address that receives the lines (the designer's field).
    std::string googleScriptUrl;

    size_t QueuedLines() const { return _logs.size(); }
    /// Lines dropped because the queue was full or their request failed.
    uint64_t DroppedLines() const { return _dropped; }

protected:
    void Init() override;
    void Start() override;
    void OnDestroy() override;

private:
    static inline bool _isEnable = false;

    void Subscribe();
    void StartSending();
    void Unsubscribe();
    void Enqueue(std::string line);
    engine::Routine SendLogs();
    std::string NextRequestAddress();

    std::deque<std::string> _logs;
    uint64_t _dropped = 0;
    uint64_t _droppedReported = 0;
    uint64_t _listener = 0;
    engine::RoutineHandle _sending;
};

}  // namespace game
