/*
 * Runs a loopback HTTP server whose accept thread hands each connection to a thread of its own.
 * That thread reads up to the blank line, records the target, looks up the answer, waits out any
 * delay, stall or hold, then writes the reply and closes. The route table and target list share
 * one mutex, while counters and flags are atomic. Loops and waits recheck the stop flag, so
 * destruction can join every thread.
 */
#include "tests/support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace testsupport {

namespace {
int ListenOnAnyPort(int* port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname below reads back which one it chose.
    addr.sin_port = 0;
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    *port = ntohs(addr.sin_port);
    return fd;
}
}  // namespace

LocalHttpServer::LocalHttpServer() {
    _listenFd = ListenOnAnyPort(&_port);
    listen(_listenFd, 16);
    _thread = std::thread([this] { Accept(); });
}

LocalHttpServer::~LocalHttpServer() {
    _stop = true;
    _thread.join();
    // The accept thread must be joined first: it is what appends to this vector, so from here on
    // the list can no longer grow.
    for (std::thread& t : _clients) t.join();
    close(_listenFd);
}

int LocalHttpServer::RefusedPort() {
    int port = 0;
    int fd = ListenOnAnyPort(&port);
    close(fd);  // bound, never listened, now closed: connecting is refused
    return port;
}

void LocalHttpServer::Accept() {
    while (!_stop) {
        pollfd p{_listenFd, POLLIN, 0};
        // The 20 ms timeout bounds how long a stop request goes unnoticed when nobody connects.
        if (poll(&p, 1, 20) <= 0) continue;
        int client = accept(_listenFd, nullptr, nullptr);
        if (client >= 0) _clients.emplace_back([this, client] { Serve(client); });
    }
}

LocalHttpServer::Answer LocalHttpServer::Lookup(const std::string& path) {
    std::lock_guard lock(_mutex);
    auto it = _routes.find(path);
    // Returns a copy, so the lock is not held while the caller waits or sends.
    return it != _routes.end() ? it->second : Answer{404, "not found"};
}

// False once the client has gone or the server stops.
bool LocalHttpServer::Send(int client, const std::string& bytes, int dripMs) {
    const size_t step = dripMs > 0 ? 1 : bytes.size();
    for (size_t at = 0; at < bytes.size() && !_stop; at += step) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
        // SIGPIPE that would end the test process.
        const ssize_t n = send(client, bytes.data() + at, std::min(step, bytes.size() - at), MSG_NOSIGNAL);
        if (n <= 0) return false;
        if (dripMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(dripMs));
    }
    return !_stop;
}

void LocalHttpServer::Serve(int client) {
    std::string request;
    char buf[2048];
    while (request.find("\r\n\r\n") == std::string::npos && !_stop) {
        pollfd c{client, POLLIN, 0};
        if (poll(&c, 1, 1000) <= 0) break;
        ssize_t n = read(client, buf, sizeof buf);
        if (n <= 0) break;
        request.append(buf, static_cast<size_t>(n));
    }
    ++_requests;
    // For "GET /a?b=1 HTTP/1.1" start is 4 and the next space is at 10, giving "/a?b=1".
    size_t start = request.find(' ') + 1;
    const std::string target = request.substr(start, request.find(' ', start) - start);
    {
        std::lock_guard lock(_mutex);
        _targets.push_back(target);
    }
    // Routes name paths; a query does not change the answer.
    const Answer answer = Lookup(target.substr(0, target.find('?')));
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(answer.delayMs);
    // The delay still applies to a held answer: released after 50 ms with delayMs 200, it goes out
    // at about 200 ms.
    while (!_stop && (answer.stall || (answer.held && !_released) || std::chrono::steady_clock::now() < end))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const std::string head = fmt::format("HTTP/1.1 {} X\r\nContent-Type: application/json\r\n", answer.status);
    if (answer.chunkedBytes > 0) {
        bool open = Send(client, head + "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n", 0);
        for (size_t left = answer.chunkedBytes; open && left > 0;) {
            const size_t n = std::min<size_t>(left, 64 * 1024);
            open = Send(client, fmt::format("{:x}\r\n", n) + std::string(n, 'x') + "\r\n", answer.dripMs);
            if (open) _bytesSent += n;
            left -= n;
        }
        if (open) Send(client, "0\r\n\r\n", 0);
    } else if (!_stop) {
        const std::string reply = head + fmt::format("Content-Length: {}\r\nConnection: close\r\n\r\n", answer.body.size()) +
                                  answer.body;
        if (Send(client, reply, answer.dripMs)) _bytesSent += answer.body.size();
    }
    close(client);
}

}  // namespace testsupport
