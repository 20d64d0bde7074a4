#pragma once
// HTTP(S) GET requests on a shared transfer engine, advanced once per frame: the game never
// blocks a frame on the network. Transfers are bounded (connect <= 5 s, whole <= 10 s, body
// <= 8 MB by default, announced or not) and only http and https are spoken; certificates are
// verified.
#include <cstddef>
#include <memory>
#include <string>

namespace engine {

enum class WebResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

class WebRequest {
public:
    struct Limits {
        long connectTimeoutMs = 5000;
        long totalTimeoutMs = 10000;
        long maxBodyBytes = 8 * 1024 * 1024;
    };

    /// Starts a GET at once; poll IsDone() (the engine advances transfers every frame).
    static std::shared_ptr<WebRequest> Get(const std::string& url);
    static std::shared_ptr<WebRequest> Get(const std::string& url, const Limits& limits);

    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    bool IsDone() const { return _result != WebResult::InProgress; }
    WebResult Result() const { return _result; }
    long ResponseCode() const { return _responseCode; }
    const std::string& Body() const { return _body; }
    /// A short human text of what went wrong ("HTTP/1.1 404 Not Found", "Couldn't connect").
    const std::string& Error() const { return _error; }
    const std::string& Url() const { return _url; }
    /// Cancels the transfer (reported as a connection error).
    void Abort();

    /// Advances every transfer without waiting; the engine calls it once per frame.
    static void PollAll();
    /// Number of transfers still running.
    static int ActiveCount();

private:
    friend struct WebTransfers;
    WebRequest() = default;
    std::string _url, _body, _error;
    long _responseCode = 0;
    size_t _maxBodyBytes = 0;
    bool _tooLarge = false;
    WebResult _result = WebResult::InProgress;
    void* _easy = nullptr;
};

}  // namespace engine
