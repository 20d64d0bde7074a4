#include "engine/core/Log.h"
#include "engine/platform/WebRequest.h"
#include "tests/support/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace engine;
using testsupport::LocalHttpServer;

namespace {
// Polls as the frame loop would, until done or the wall-clock budget runs out.
void PollUntilDone(WebRequest& r, double seconds = 5) {
    // Running out of budget is not reported here. The caller finds out when its checks on the
    // result fail.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!r.IsDone() && std::chrono::steady_clock::now() < end) {
        WebRequest::PollAll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}
}  // namespace

TEST(WebRequestTest, ReportsEachOutcomeOfALocalServer) {
    LocalHttpServer server;
    server.Route("/ok.json", {200, R"({"Version":3})"});
    server.Route("/gone.json", {404, "nope"});
    struct Case {
        std::string url;
        WebResult result;
        long status;
    };
    const Case cases[] = {
        {server.Url("/ok.json"), WebResult::Success, 200},
        {server.Url("/gone.json"), WebResult::ProtocolError, 404},
        {"http://127.0.0.1:" + std::to_string(LocalHttpServer::RefusedPort()) + "/x", WebResult::ConnectionError, 0},
        {"file:///etc/passwd", WebResult::ConnectionError, 0},  // only http and https are spoken
    };
    for (const Case& c : cases) {
        auto r = WebRequest::Get(c.url);
        PollUntilDone(*r);
        EXPECT_EQ(r->Result(), c.result) << c.url;
        // A 404 is still an HTTP reply, so it keeps its status code. Where no reply arrived, the
        // code is 0.
        EXPECT_EQ(r->ResponseCode(), c.status) << c.url;
        if (c.result != WebResult::Success) EXPECT_FALSE(r->Error().empty()) << c.url;
    }
    auto ok = WebRequest::Get(server.Url("/ok.json"));
    PollUntilDone(*ok);
    EXPECT_EQ(ok->Body(), R"({"Version":3})");
}

TEST(WebRequestTest, AStalledServerTimesOut) {
    LocalHttpServer server;
    server.Route("/stall", {200, "", true});
    WebRequest::Limits limits;
    // 300 ms is far below the 5 seconds of polling, so the request's own limit has to end it and
    // not the helper.
    limits.totalTimeoutMs = 300;
    auto r = WebRequest::Get(server.Url("/stall"), limits);
    PollUntilDone(*r, 5);
    EXPECT_EQ(r->Result(), WebResult::ConnectionError);
    // Leaving off the first letter matches both "Timeout" and "timeout".
    EXPECT_NE(r->Error().find("imeout"), std::string::npos) << r->Error();
}

// The body limit holds whether or not the server announces the length; a chunked reply that
// never ends is cut off as soon as it passes the limit, not when the time-out comes.
TEST(WebRequestTest, BodyLimitHoldsForAnnouncedAndChunkedReplies) {
    constexpr long kLimit = 256 * 1024;
    LocalHttpServer server;
    server.Route("/announced-over", {200, std::string(kLimit + 1, 'x')});
    server.Route("/announced-at", {200, std::string(kLimit, 'x')});
    server.Route("/chunked-over", {.chunkedBytes = 64 * 1024 * 1024});
    server.Route("/chunked-at", {.chunkedBytes = size_t(kLimit)});
    struct Case {
        const char* path;
        WebResult result;
    };
    const Case cases[] = {
        {"/announced-over", WebResult::DataProcessingError},
        {"/announced-at", WebResult::Success},
        {"/chunked-over", WebResult::DataProcessingError},
        {"/chunked-at", WebResult::Success},
    };
    WebRequest::Limits limits;
    limits.maxBodyBytes = kLimit;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto r = WebRequest::Get(server.Url(c.path), limits);
        PollUntilDone(*r);
        EXPECT_EQ(r->Result(), c.result) << r->Error();
        if (c.result == WebResult::Success) {
            EXPECT_EQ(r->Body().size(), size_t(kLimit));
        } else {
            EXPECT_TRUE(r->Body().empty());
            EXPECT_NE(r->Error().find("larger than 262144 bytes"), std::string::npos) << r->Error();
        }
    }
    // The endless reply was stopped near the limit, far short of what the server would send.
    EXPECT_LT(server.BytesSent(), size_t(16 * 1024 * 1024));
}
