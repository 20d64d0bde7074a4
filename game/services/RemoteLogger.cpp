/*
 * Copies the engine's log lines into a bounded queue and sends them in batches as GET requests.
 * The log listener passes each line to HandleLog, which filters and prefixes it; Enqueue stores
 * it, and the SendLogs routine drains the queue through NextRequestAddress. The static _isEnable
 * and a stored preference carry the on/off choice, while Enable and Disable apply it to the live
 * instance. _dropped and _droppedReported are running totals, and their difference is what the
 * next request has to report.
 */
#include "game/services/RemoteLogger.h"

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/WebRequest.h"
#include "engine/routine/WaitInstruction.h"
#include "game/core/SingletonType.h"
#include "game/persistence/JsonLoader.h"
#include "game/persistence/PrefKeys.h"

#include <cstdlib>
#include <random>

namespace game {

namespace {

// Log messages added to this class must begin with this prefix, or HandleLog would queue them and
// each request could cause another.
constexpr std::string_view kOwnPrefix = "Remote Logger";

// A folder counts only when it names more than the root: "/" would match every path.
bool Holds(std::string_view line, std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // With the trailing slashes gone, a folder given as "/home/x/" also matches a line that ends
    // in "/home/x".
    return folder.size() > 1 && line.find(folder) != std::string_view::npos;
}

// Cuts at most `limit` bytes without splitting a UTF-8 sequence.
std::string CutUtf8(std::string_view text, size_t limit) {
    if (text.size() <= limit) return std::string(text);
    // `end` is the first byte left out. If it is a continuation byte (10xxxxxx), the cut moves
    // back to the lead byte: when a two-byte character sits at 999 and 1000, a limit of 1000 keeps
    // 999 bytes.
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end));
}

}  // namespace

void RemoteLogger::RegisterType() {
    SingletonClass<RemoteLogger>("RemoteLogger").Field("googleScriptUrl", &RemoteLogger::googleScriptUrl);
}

void RemoteLogger::Init() {
    if (googleScriptUrl.empty()) engine::Log::Error("Remote Logger - Error: Google Script Url is empty");
    if (engine::PlayerPrefs::GetInt(PrefKeys::REMOTE_LOGGER, 0) == 1) {
        _isEnable = false;  // a logger of an earlier scene is gone; this one starts afresh
        Enable();
    }
}

// Switched on while waking (a stored "remoteLogger" = 1), the sending starts with the first frame.
void RemoteLogger::Start() {
    if (_isEnable) StartSending();
}

// Both Enable and Start come here; the running check keeps two routines from draining one queue.
void RemoteLogger::StartSending() {
    if (!_sending.IsRunning() && IsActiveAndEnabled()) _sending = engine::StartRoutine(this, SendLogs());
}

// The log listener holds `this`, so it is removed here. The stored preference is left alone, and
// the next Init switches on again from it.
void RemoteLogger::OnDestroy() {
    Unsubscribe();
    _isEnable = false;
}

void RemoteLogger::Enable() {
    if (_isEnable) return;
    _isEnable = true;
    engine::PlayerPrefs::SetInt(PrefKeys::REMOTE_LOGGER, 1);
    engine::Log::Info("Remote Logger - Enabled");
    RemoteLogger* self = instance();
    if (!self) return;
    self->Subscribe();
    self->StartSending();
}

// Unsubscribing comes before the queue is cleared, so no new line can slip in after it.
void RemoteLogger::Disable() {
    _isEnable = false;
    engine::PlayerPrefs::SetInt(PrefKeys::REMOTE_LOGGER, 0);
    if (RemoteLogger* self = instance()) {
        self->Unsubscribe();
        engine::StopAllRoutines(self);
        self->_logs.clear();
    }
    engine::Log::Info("Remote Logger - Disabled");
}

void RemoteLogger::Subscribe() {
    if (_listener != 0) return;
    _listener = engine::Log::AddListener([this](engine::LogLevel level, std::string_view text) {
        switch (level) {
            // The log gives no stack trace, so an error "boom" is queued as "Error: boom" with a
            // line feed at its end.
            case engine::LogLevel::Error: HandleLog(text, {}, Kind::Error); break;
            case engine::LogLevel::Warning: HandleLog(text, {}, Kind::Warning); break;
            case engine::LogLevel::Info: HandleLog(text, {}, Kind::Log); break;
            // Debug lines may carry personal data and stay on the machine.
            case engine::LogLevel::Debug: break;
        }
    });
}

void RemoteLogger::Unsubscribe() {
    if (_listener != 0) engine::Log::RemoveListener(_listener);
    _listener = 0;
}

bool RemoteLogger::IsPrivate(std::string_view line) {
    const char* home = std::getenv("HOME");
    return (home && Holds(line, home)) || Holds(line, engine::Device::DataDirectory());
}

void RemoteLogger::HandleLog(std::string_view logString, std::string_view stackTrace, Kind type) {
    // The logger's own lines would feed themselves.
    if (logString.starts_with(kOwnPrefix)) return;
    // Checked on the whole text before CutUtf8 shortens it: a path cut in half would no longer
    // match.
    if (IsPrivate(logString) || IsPrivate(stackTrace)) return;
    std::string line;
    switch (type) {
        case Kind::Error: line = std::string(error) + std::string(logString) + std::string(n) + std::string(stackTrace); break;
        case Kind::Warning: line = std::string(warning) + std::string(logString); break;
        case Kind::Log: line = std::string(logString); break;
        case Kind::Exception:
            line = std::string(exception) + std::string(logString) + std::string(n) + std::string(stackTrace);
            break;
        case Kind::Assert: return;
    }
    Enqueue(CutUtf8(line, kMaxLineBytes));
}

void RemoteLogger::Enqueue(std::string line) {
    // At 200 waiting lines, the oldest makes room for the new one and is counted as dropped.
    if (_logs.size() >= kMaxQueuedLines) {
        _logs.pop_front();
        ++_dropped;
    }
    _logs.push_back(std::move(line));
}

std::string RemoteLogger::UrlEncode(std::string_view instring) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // Three bytes for each input byte is the worst case, so the string never has to grow.
    out.reserve(instring.size() * 3);
    for (unsigned char c : instring) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            out += char(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            // The high half of the byte comes first: a line feed (0x0A) becomes "%0a".
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string RemoteLogger::InstallId() {
    std::string id = engine::PlayerPrefs::GetString(PrefKeys::REMOTE_LOGGER_INSTALL_ID, "");
    // A stored id is kept only if it is exactly 32 lower-case hex digits; anything else, the empty
    // default included, is replaced by a new one.
    if (id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos) return id;
    std::random_device entropy;
    static constexpr char kHex[] = "0123456789abcdef";
    id.clear();
    for (int i = 0; i < 32; ++i) id += kHex[entropy() & 0xF];
    engine::PlayerPrefs::SetString(PrefKeys::REMOTE_LOGGER_INSTALL_ID, id);
    return id;
}

std::string RemoteLogger::NextRequestAddress() {
    std::string url = googleScriptUrl + std::string(deviceId) + InstallId();
    int count = 0;
    auto add = [&](const std::string& entry) {
        // The first entry gets "&p0=", the second "&p1=", and so on.
        url += count == 0 ? std::string(p0) : std::string(p) + std::to_string(count) + std::string(equal);
        url += UrlEncode(entry);
        ++count;
    };
    // Lines the bound threw away are counted in the first parameter of the next request.
    if (_dropped > _droppedReported) {
        // With 7 dropped and 4 already reported, the entry says 3. It takes one of the ten places,
        // leaving nine for queued lines.
        add(std::string(warning) + std::string(kOwnPrefix) + " - " + std::to_string(_dropped - _droppedReported) +
            " lines dropped");
        _droppedReported = _dropped;
    }
    while (count < maxParams && !_logs.empty()) {
        add(_logs.front());
        _logs.pop_front();
    }
    return url;
}

engine::Routine RemoteLogger::SendLogs() {
    if (!JsonLoader::IsAllowedAddress(googleScriptUrl)) {
        // Said once; the lines stay on the machine.
        engine::Log::Error("Remote Logger - Error: the script address is not an https address; nothing is sent");
        // Without this the listener would go on filling a queue that nothing empties.
        Unsubscribe();
        _logs.clear();
        co_return;
    }
    engine::WebRequest::Limits limits;
    limits.connectTimeoutMs = kConnectTimeoutMs;
    limits.totalTimeoutMs = kRequestTimeoutMs;
    limits.maxBodyBytes = 64 * 1024;
    while (_isEnable) {
        // An unreported drop is reason enough for a request even when the queue is empty.
        if (_logs.empty() && _dropped == _droppedReported) {
            co_await engine::NextFrame();
            continue;
        }
        const size_t lines = std::min<size_t>(_logs.size(), maxParams);
        std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(NextRequestAddress(), limits);
        while (!request->IsDone()) co_await engine::NextFrame();
        // Not retried: the lines of a failed request are gone, and counted.
        if (request->Result() != engine::WebResult::Success) _dropped += lines;
        // Guarantees a frame between requests, even when one is done at once.
        co_await engine::NextFrame();
    }
}

}  // namespace game
