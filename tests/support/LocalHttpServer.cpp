/*
 * Answers HTTP GET requests for tests from a single background thread. The constructor binds a
 * loopback port chosen by the kernel, starts listening and launches Serve, which handles one
 * connection at a time: it reads the headers, looks the path up in _routes and writes one canned
 * reply. The thread reads _routes without a lock, so call Route before sending the first request.
 * The destructor raises _stop and joins the thread.
 */
#include "tests/support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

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
    _thread = std::thread([this] { Serve(); });
}

LocalHttpServer::~LocalHttpServer() {
    // The thread must be joined before the socket is closed, because Serve still polls _listenFd
    // until it sees _stop.
    _stop = true;
    _thread.join();
    close(_listenFd);
}

int LocalHttpServer::RefusedPort() {
    int port = 0;
    int fd = ListenOnAnyPort(&port);
    close(fd);  // bound, never listened, now closed: connecting is refused
    return port;
}

void LocalHttpServer::Serve() {
    std::vector<int> stalled;
    while (!_stop) {
        pollfd p{_listenFd, POLLIN, 0};
        // The 20 ms timeout lets the loop look at _stop again even when no client connects.
        if (poll(&p, 1, 20) <= 0) continue;
        int client = accept(_listenFd, nullptr, nullptr);
        if (client < 0) continue;
        std::string request;
        char buf[2048];
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd c{client, POLLIN, 0};
            // A client silent for a second ends the read, and whatever has arrived is answered.
            if (poll(&c, 1, 1000) <= 0) break;
            ssize_t n = read(client, buf, sizeof buf);
            if (n <= 0) break;
            request.append(buf, static_cast<size_t>(n));
        }
        // For "GET /a HTTP/1.1" start is 4 and the next space is at 6, so path is "/a". A query
        // string stays part of the path.
        size_t start = request.find(' ') + 1;
        std::string path = request.substr(start, request.find(' ', start) - start);
        auto it = _routes.find(path);
        Answer answer = it != _routes.end() ? it->second : Answer{404, "not found"};
        if (answer.stall) {
            // The socket stays open so that the client keeps waiting; it is closed once the loop
            // ends.
            stalled.push_back(client);
            continue;
        }
        std::string reply = "HTTP/1.1 " + std::to_string(answer.status) + " X\r\nContent-Type: application/json\r\n" +
                            "Content-Length: " + std::to_string(answer.body.size()) +
                            "\r\nConnection: close\r\n\r\n" + answer.body;
        ssize_t unused = write(client, reply.data(), reply.size());
        (void)unused;
        close(client);
    }
    for (int fd : stalled) close(fd);
}

}  // namespace testsupport
