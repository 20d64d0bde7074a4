#pragma once
// A tiny HTTP server on 127.0.0.1 for tests: canned answers by path, and the network faults a
// player meets (a host that never answers, answers late, trickles its reply, or sends an
// endless chunked body), plus a helper for a port that refuses connections. Every connection is
// served on its own thread, so a slow answer does not hold up the others.
#include <atomic>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class LocalHttpServer {
public:
    struct Answer {
        int status = 200;
        std::string body;
        bool stall = false;         ///< accept, read the request, never answer
        int delayMs = 0;            ///< wait this long before answering
        bool held = false;          ///< answer only once Release() has been called
        int dripMs = 0;             ///< send the reply one byte at a time, this far apart
        size_t chunkedBytes = 0;    ///< instead of `body`: this many filler bytes, chunked, no length
    };

    LocalHttpServer();
    ~LocalHttpServer();
    void Route(const std::string& path, Answer answer) {
        std::lock_guard lock(_mutex);
        _routes[path] = std::move(answer);
    }
    int Port() const { return _port; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }
    /// Lets the held answers go.
    void Release() { _released = true; }
    /// Requests read so far.
    int Requests() const { return _requests; }
    /// The target (path and query) of every request read so far, oldest first.
    std::vector<std::string> Targets() {
        std::lock_guard lock(_mutex);
        return _targets;
    }
    /// Body bytes written so far (all connections).
    size_t BytesSent() const { return _bytesSent; }
    /// A port on which nothing listens.
    static int RefusedPort();

private:
    void Accept();
    void Serve(int client);
    Answer Lookup(const std::string& path);
    bool Send(int client, const std::string& bytes, int dripMs);

    std::mutex _mutex;
    std::map<std::string, Answer> _routes;
    std::vector<std::string> _targets;
    int _listenFd = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::atomic<bool> _released{false};
    std::atomic<int> _requests{0};
    std::atomic<size_t> _bytesSent{0};
    std::vector<std::thread> _clients;  // only the accepting thread touches it until the end
    std::thread _thread;
};

}  // namespace testsupport
