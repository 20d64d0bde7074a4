#pragma once
// A tiny HTTP server on 127.0.0.1 for tests: canned answers by path, a path that never answers
// (stall), and a helper for a port that refuses connections.
#include <atomic>
#include <map>
#include <string>
#include <thread>

namespace testsupport {

class LocalHttpServer {
public:
    struct Answer {
        int status = 200;
        std::string body;
        bool stall = false;  ///< accept, read the request, never answer
    };

    LocalHttpServer();
    ~LocalHttpServer();
    void Route(const std::string& path, Answer answer) { _routes[path] = std::move(answer); }
    int Port() const { return _port; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }
    /// A port on which nothing listens.
    static int RefusedPort();

private:
    void Serve();
    std::map<std::string, Answer> _routes;
    int _listenFd = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::thread _thread;
};

}  // namespace testsupport
