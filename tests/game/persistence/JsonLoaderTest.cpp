/*
 * Runs the remote document loader against a small local HTTP server and checks both the record it
 * yields and the number of error lines it logs. A load is a coroutine, so the fixture starts it as
 * a global task and ticks the runtime until a flag is set or eight seconds pass. Failed loads are
 * expected to complete with a default record instead of leaving the caller waiting. The base
 * address is shared by the whole process, so tests that change it save it first and put it back at
 * the end.
 */
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/routine/Routine.h"
#include "game/persistence/JsonLoader.h"
#include "game/persistence/MoreGamesData.h"
#include "game/persistence/WatchAdsData.h"
#include "tests/support/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using engine::WebRequest;
using game::JsonLoader;
using game::MoreGamesData;
using game::WatchAdsData;
using testsupport::LocalHttpServer;

namespace {

// Turns a task that yields a value into one that yields nothing and writes through pointers, so
// that plain test code can wait for it. `done` is set last, so once it is true the result is
// complete. Both targets must outlive the routine.
template <typename T>
engine::Task<void> Capture(engine::Task<T> task, T* out, bool* done) {
    *out = co_await std::move(task);
    *done = true;
}

class JsonLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Get().Reset();
        // Many cases provoke errors on purpose; with the echo off they stay in the history for
        // counting and do not fill the test output.
        engine::Log::SetEcho(false);
        engine::Log::ClearHistory();
    }
    void TearDown() override {
        // Routines are stopped before the runtime is reset, so none left over from a failed test
        // goes on into the next one.
        engine::StopAllRoutines();
        engine::Runtime::Get().Reset();
        engine::Log::SetEcho(true);
    }

    /// Runs the loader with the main loop ticking, as the game's start-up does.
    template <typename T>
    T Load(const std::string& url, WebRequest::Limits limits = {}) {
        // Cleared for each load, so ErrorLines and Log::Contains afterwards speak of this load
        // alone.
        engine::Log::ClearHistory();
        T out{};
        // A default record is a valid outcome of a failed load, so starting from one would hide a
        // result that was never written.
        out = SentinelOf<T>();
        bool done = false;
        engine::StartGlobalTask(Capture(JsonLoader::LoadJsonAsType<T>(url, limits), &out, &done));
        // Game time advances by a fixed 1/60 second per tick, but the network runs in real time,
        // so the limit is taken from the wall clock.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        while (!done && std::chrono::steady_clock::now() < end) {
            engine::Runtime::Get().Tick(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(done) << url;
        // A finished load must leave no coroutine frame alive, neither its own nor that of a task
        // it awaited.
        EXPECT_EQ(engine::LiveRoutineFrames(), 0);
        return out;
    }
    // Something no load yields, so a task that never wrote its result shows.
    template <typename T>
    static T SentinelOf() {
        // Advert rules come back with negative values clamped to 0, so -1 cannot be a loaded
        // value. Another record type needs its own branch here, as the else branch builds a
        // MoreGamesData.
        if constexpr (std::is_same_v<T, WatchAdsData>)
            return WatchAdsData(-1, -1, -1, -1, -1);
        else
            return MoreGamesData("unset", "unset", "unset", "unset");
    }
    // Counts by the loader's own prefix, so lines from other sources, and the "remote documents:"
    // notice, are left out.
    static int ErrorLines() {
        int n = 0;
        for (const std::string& line : engine::Log::History())
            if (line.find("JsonLoader: ") != std::string::npos) ++n;
        return n;
    }
};

// Three outcomes are told apart. Missing fields become 0 and unknown ones are ignored; numbers
// outside their range are clamped without an error line; a bad status, malformed JSON or a value
// of the wrong type gives the default record and one error line.
TEST_F(JsonLoaderTest, AdvertRulesFromEachKindOfAnswer) {
    LocalHttpServer server;
    server.Route("/ok", {200, R"({"DelayForWatchAndroid":600,"StartFreeWatchCountAndroid":3,"DelayForWatchIOS":300,)"
                              R"("StartFreeWatchCountIOS":2,"Version":4,"Comment":"ignored"})"});
    server.Route("/partial", {200, R"({"Version":2})"});
    // Both ends are covered: -30, -1 and -2 rise to 0, 5000 falls to MaxFreeWatchCount and 9999999
    // to MaxDelaySeconds.
    server.Route("/out-of-range",
                 {200, R"({"DelayForWatchAndroid":-30,"StartFreeWatchCountAndroid":5000,"DelayForWatchIOS":9999999,)"
                       R"("StartFreeWatchCountIOS":-1,"Version":-2})"});
    server.Route("/gone", {404, "not here"});
    server.Route("/broken", {200, R"({"Version":)"});
    server.Route("/array", {200, "[1, 2, 3]"});
    server.Route("/text-version", {200, R"({"Version":"5"})"});
    server.Route("/fraction", {200, R"({"DelayForWatchIOS":2.5})"});
    struct Case {
        std::string path;
        WatchAdsData expected;
        int errorLines;
    };
    const int day = WatchAdsData::MaxDelaySeconds;
    const Case cases[] = {
        {"/ok", {600, 3, 300, 2, 4}, 0},
        {"/partial", {0, 0, 0, 0, 2}, 0},
        {"/out-of-range", {0, WatchAdsData::MaxFreeWatchCount, day, 0, 0}, 0},
        {"/gone", {}, 1},
        {"/broken", {}, 1},
        {"/array", {}, 1},
        {"/text-version", {}, 1},
        {"/fraction", {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Load<WatchAdsData>(server.Url(c.path)), c.expected);
        EXPECT_EQ(ErrorLines(), c.errorLines);
    }
}

TEST_F(JsonLoaderTest, NoAnswerStillCompletesWithTheDefaultRecord) {
    LocalHttpServer server;
    server.Route("/stall", {200, "", true});
    WebRequest::Limits quick;
    // Far below the eight seconds Load waits, so the stalled request ends by its own timeout and
    // the test's limit is not reached.
    quick.totalTimeoutMs = 300;
    // Four ways to get no answer: a server that stalls, a port that refuses, and two addresses
    // turned down for their scheme. Each must cost one error line and yield the default record.
    const std::string urls[] = {
        server.Url("/stall"),
        "http://127.0.0.1:" + std::to_string(LocalHttpServer::RefusedPort()) + "/bramblequest/WatchAdsData.json",
        "http://example.com/bramblequest/WatchAdsData.json",  // plain http off this machine: never sent
        "ftp://127.0.0.1/WatchAdsData.json",
    };
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        EXPECT_EQ(Load<WatchAdsData>(url, quick), WatchAdsData{});
        EXPECT_EQ(ErrorLines(), 1);
    }
}

TEST_F(JsonLoaderTest, StoppingTheAwaitingRoutineReleasesTheTransfer) {
    LocalHttpServer server;
    server.Route("/stall", {200, "", true});
    // Declared before the routine starts and alive until the test ends, since Capture holds
    // pointers to both.
    WatchAdsData out;
    bool done = false;
    engine::RoutineHandle h = engine::StartGlobalTask(
        Capture(JsonLoader::LoadJsonAsType<WatchAdsData>(server.Url("/stall")), &out, &done));
    for (int i = 0; i < 5; ++i) engine::Runtime::Get().Tick(1.0f / 60.0f);
    // Shows that the transfer really began; without this the count of 0 further down would prove
    // nothing.
    EXPECT_EQ(WebRequest::ActiveCount(), 1);
    engine::StopRoutine(h);
    engine::Runtime::Get().Tick(1.0f / 60.0f);
    // The routine was stopped while suspended, so the code after its co_await must not run.
    EXPECT_FALSE(done);
    EXPECT_EQ(WebRequest::ActiveCount(), 0);
    EXPECT_EQ(engine::LiveRoutineFrames(), 0);
}

// Without a host there is no address to ask: both documents come back as defaults, with one
// line for the two of them and no transfer.
TEST_F(JsonLoaderTest, NoHostAsksNothingAndSaysSoOnce) {
    const std::string built = JsonLoader::BaseAddress();
    ASSERT_TRUE(JsonLoader::SetBaseAddress(""));
    EXPECT_FALSE(JsonLoader::HasHost());
    EXPECT_EQ(JsonLoader::Address(WatchAdsData::DocumentPath), "");
    EXPECT_EQ(Load<WatchAdsData>(JsonLoader::Address(WatchAdsData::DocumentPath)), WatchAdsData{});
    EXPECT_TRUE(engine::Log::Contains("remote documents: no host configured, using defaults"));
    EXPECT_EQ(Load<MoreGamesData>(JsonLoader::Address(MoreGamesData::DocumentPath)), MoreGamesData{});
    // Load clears the history first, so this looks at the second load only: the notice given for
    // the first document is not repeated for the other.
    EXPECT_FALSE(engine::Log::Contains("remote documents: no host configured"));  // said once only
    EXPECT_EQ(ErrorLines(), 0);
    EXPECT_EQ(WebRequest::ActiveCount(), 0);
    ASSERT_TRUE(JsonLoader::SetBaseAddress(built));
}

// A null link counts as absent and an upper-case scheme is accepted and kept as written. Another
// scheme, an https address without a host or a value that is not a string gives the default record
// and one error line.
TEST_F(JsonLoaderTest, CrossPromotionTakesOnlyHttpsLinks) {
    LocalHttpServer server;
    server.Route("/ok", {200, R"({"GameImageLinkGooglePlay":"https://cdn.example/a.png",)"
                              R"("GameLinkGooglePlay":"https://play.example/store?id=x",)"
                              R"("GameImageLinkAppStore":"HTTPS://cdn.example/b.png","GameLinkAppStore":null})"});
    server.Route("/http", {200, R"({"GameLinkGooglePlay":"http://play.example/x"})"});
    // The `js` delimiter is needed because the text contains `)"` after alert(1, which would end a
    // plain raw string early.
    server.Route("/script", {200, R"js({"GameLinkAppStore":"javascript:alert(1)"})js"});
    server.Route("/file", {200, R"({"GameImageLinkAppStore":"file:///etc/passwd"})"});
    server.Route("/no-host", {200, R"({"GameLinkAppStore":"https:///path"})"});
    server.Route("/number", {200, R"({"GameLinkAppStore":7})"});
    struct Case {
        std::string path;
        MoreGamesData expected;
        int errorLines;
    };
    const Case cases[] = {
        {"/ok", {"https://cdn.example/a.png", "https://play.example/store?id=x", "HTTPS://cdn.example/b.png", ""}, 0},
        {"/http", {}, 1},
        {"/script", {}, 1},
        {"/file", {}, 1},
        {"/no-host", {}, 1},
        {"/number", {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Load<MoreGamesData>(server.Url(c.path)), c.expected);
        EXPECT_EQ(ErrorLines(), c.errorLines);
    }
}

TEST(JsonLoaderAddress, BaseAddressIsHttpsUnlessItIsThisMachine) {
    // A build has no host unless it was configured with one, and then an https one.
    const std::string built = JsonLoader::BaseAddress();
    // The address may be empty or https depending on how the build was configured, so the checks
    // on it accept either.
    EXPECT_TRUE(built.empty() || built.starts_with("https://")) << built;
    EXPECT_EQ(JsonLoader::Address(WatchAdsData::DocumentPath),
              built.empty() ? "" : built + "/bramblequest/WatchAdsData.json");

    struct Case {
        const char* base;
        bool accepted;
    };
    const Case cases[] = {
        {"https://games.example", true},   {"http://127.0.0.1:8080/", true}, {"http://localhost:9", true},
        {"http://[::1]:80", true},         {"http://games.example", false},  {"http://127.0.0.1.evil.example", false},
        {"ftp://games.example", false},    {"https://", false},              {"games.example", false},
        {"https://user@games.example", false}, {"https://games .example", false},
        {"", true},  // no host
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JsonLoader::SetBaseAddress(c.base), c.accepted) << c.base;
        if (!c.accepted) {
            // A refused address must not be stored, even though the call reported failure.
            EXPECT_NE(JsonLoader::BaseAddress(), c.base);
        }
    }
    ASSERT_TRUE(JsonLoader::SetBaseAddress("http://127.0.0.1:8080/"));
    // The base was given with a trailing slash and the document path adds its own, yet only one
    // may appear in the result.
    EXPECT_EQ(JsonLoader::Address(MoreGamesData::DocumentPath), "http://127.0.0.1:8080/bramblequest/MoreGamesData.json");
    ASSERT_TRUE(JsonLoader::SetBaseAddress(built));
}

}  // namespace
