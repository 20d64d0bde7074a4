// The remote logger sends nothing until the player opts in, then the script's GET format with a
// random install id, UTF-8 intact, private paths withheld and the queue bounded.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Device.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/routine/Routine.h"
#include "game/services/RemoteLogger.h"
#include "tests/support/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

namespace {

using engine::PlayerPrefs;
using game::RemoteLogger;
using testsupport::LocalHttpServer;

/// The query of a request target as name -> decoded value.
std::map<std::string, std::string> Query(const std::string& target) {
    std::map<std::string, std::string> out;
    const size_t q = target.find('?');
    // A target without a query gives an empty map, and a later at() on it then fails the test.
    if (q == std::string::npos) return out;
    auto decode = [](const std::string& s) {
        std::string d;
        // Turns "a+b%26c" back into "a b&c". A percent sign takes the two hex digits after it as
        // one byte, and the extra step of 2 plus the loop's own step moves past all three
        // characters.
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '+') d += ' ';
            else if (s[i] == '%' && i + 2 < s.size() + 0) d += char(std::stoi(s.substr(i + 1, 2), nullptr, 16)), i += 2;
            else d += s[i];
        }
        return d;
    };
    size_t at = q + 1;
    while (at <= target.size()) {
        // The last pair has no '&' after it, so the end of the string is used. For
        // "/log?p0=a&p1=b", 14 characters long, the pairs are cut at 9 and 14, and the next start
        // of 15 ends the loop.
        const size_t amp = std::min(target.find('&', at), target.size());
        const std::string pair = target.substr(at, amp - at);
        const size_t eq = pair.find('=');
        // Names are taken as they stand and values are decoded. A pair without '=' becomes a name
        // with an empty value, and a repeated name keeps its last value.
        out[pair.substr(0, eq)] = eq == std::string::npos ? "" : decode(pair.substr(eq + 1));
        at = amp + 1;
    }
    return out;
}

// Connects a real logger to a local HTTP server, so that the tests can read the request targets it
// sent.
class RemoteLoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime& rt = engine::Runtime::Get();
        rt.Reset();
        rt.SetActiveScene(rt.CreateScene("Logger"));
        PlayerPrefs::OpenInMemory();
        engine::Log::SetEcho(false);
        _dataDir = engine::Device::DataDirectory();
        // A known data directory lets a test log a path inside it and check that the path is held
        // back. The old value is put back in TearDown.
        engine::Device::SetDataDirectory("/tmp/bq-logger-test-data");
        server.Route("/log", {200, "ok"});
    }
    void TearDown() override {
        // Opting out is static and writes to the store, so it has to happen before PlayerPrefs
        // closes, and it leaves the next test with logging off.
        RemoteLogger::Disable();
        engine::Runtime::Get().Reset();
        engine::Device::SetDataDirectory(_dataDir);
        PlayerPrefs::Close();
        engine::Log::SetEcho(true);
    }
    RemoteLogger* MakeLogger(const std::string& url) {
        auto* go = engine::GameObject::Create("RemoteLogger");
        // The object is inactive while the component is added, so the address is in place before
        // activation starts the logger. Without this it would start with no address.
        go->SetActive(false);
        auto* logger = go->AddComponent<RemoteLogger>();
        logger->googleScriptUrl = url;
        go->SetActive(true);
        return logger;
    }
    /// Ticks (with real time passing for the network) until `done` or a few seconds went by.
    template <typename F>
    bool RunUntil(F done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        while (!done() && std::chrono::steady_clock::now() < end) {
            engine::Runtime::Get().Tick(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asks once more, so a condition met by the last tick still counts after the time has run
        // out.
        return done();
    }
    LocalHttpServer server;
    std::string _dataDir;
};

TEST_F(RemoteLoggerTest, EncodesTheUtf8BytesOfEveryCharacter) {
    // Letters and digits pass through, a space becomes '+', and every other byte becomes '%' with
    // two lower-case hex digits. One accented letter therefore gives two escapes and one CJK
    // character three.
    const std::pair<const char*, const char*> cases[] = {
        {"a b&c", "a+b%26c"},
        {"\xc3\xa9", "%c3%a9"},                      // e with acute accent
        {"\xd0\x96", "%d0%96"},                      // Cyrillic Zhe
        {"\xe6\x97\xa5\xe6\x9c\xac", "%e6%97%a5%e6%9c%ac"},  // two CJK characters
        {"A-Z_0.9~/", "A%2dZ%5f0%2e9%7e%2f"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(RemoteLogger::UrlEncode(in), out) << in;
}

TEST_F(RemoteLoggerTest, SendsNothingUntilOptedInThenTenLinesARequestWithTextIntact) {
    RemoteLogger* logger = MakeLogger(server.Url("/log"));
    engine::Log::Info("before the player opted in");
    // Half a second of game time, enough frames for a logger that ignored the opt-in to show
    // itself.
    for (int i = 0; i < 30; ++i) engine::Runtime::Get().Tick(1.0f / 60.0f);
    EXPECT_EQ(server.Requests(), 0);
    EXPECT_EQ(logger->QueuedLines(), 0u);

    RemoteLogger::Enable();
    EXPECT_EQ(PlayerPrefs::GetInt("remoteLogger"), 1);
    const std::string russian = "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82, \xd0\xbc\xd0\xb8\xd1\x80";
    const std::string japanese = "\xe3\x81\x93\xe3\x82\x93\xe3\x81\xab\xe3\x81\xa1\xe3\x81\xaf & 100%";
    // With the warning and the error below this makes 15 lines, which go out as one request of ten
    // and one of five.
    for (int i = 0; i < 13; ++i) engine::Log::Info("line {}", i);
    engine::Log::Warning("{}", russian);
    engine::Log::Error("{}", japanese);
    // Both conditions are needed: the second request can reach the server before the logger has
    // finished with its lines.
    ASSERT_TRUE(RunUntil([&] { return server.Requests() == 2 && logger->QueuedLines() == 0; }));
    const std::vector<std::string> targets = server.Targets();
    ASSERT_EQ(targets.size(), 2u);
    const auto first = Query(targets[0]), second = Query(targets[1]);
    // A reverse search from position 0 can match at the start only, so this is a prefix test.
    EXPECT_EQ(targets[0].rfind("/log?deviceId=", 0), 0u) << targets[0];
    EXPECT_EQ(first.size(), 11u) << "deviceId and p0 to p9";
    EXPECT_EQ(second.size(), 6u) << "deviceId and the remaining five";
    EXPECT_EQ(first.at("p0"), "line 0");
    EXPECT_EQ(first.at("p9"), "line 9");
    EXPECT_EQ(second.at("p3"), "Warning: " + russian);
    EXPECT_EQ(second.at("p4"), "Error: " + japanese + "\n");

    // A random id of this installation, the same in every request and kept for the next run.
    const std::string id = first.at("deviceId");
    // The id has 32 lower-case hex digits and comes from the store, not from anything that names
    // the machine or the player.
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(second.at("deviceId"), id);
    EXPECT_EQ(PlayerPrefs::GetString("remoteLoggerInstallId"), id);

    RemoteLogger::Disable();
    engine::Log::Info("after the player opted out");
    for (int i = 0; i < 30; ++i) engine::Runtime::Get().Tick(1.0f / 60.0f);
    EXPECT_EQ(server.Requests(), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("remoteLogger"), 0);
}

TEST_F(RemoteLoggerTest, PrivatePathsStayOnTheMachineAndTheQueueIsBounded) {
    // The server takes the request but holds its answer. The logger then cannot send more, and the
    // queue fills up in a predictable way.
    server.Route("/log", {.status = 200, .body = "ok", .held = true});
    RemoteLogger* logger = MakeLogger(server.Url("/log"));
    RemoteLogger::Enable();
    engine::Log::Info("first");
    ASSERT_TRUE(RunUntil([&] { return server.Requests() == 1; }));  // now held by the server
    const char* home = std::getenv("HOME");
    // Skipped where HOME is unset or a single character, since there is then no useful private
    // path to look for.
    if (home && std::string(home).size() > 1) engine::Log::Error("cannot read {}/notes.txt", home);
    engine::Log::Info("saved /tmp/bq-logger-test-data/prefs.sqlite");
    for (size_t i = 0; i < RemoteLogger::kMaxQueuedLines + 50; ++i) engine::Log::Info("busy {}", i);
    EXPECT_EQ(logger->QueuedLines(), RemoteLogger::kMaxQueuedLines);
    // Only the surplus "busy" lines are counted as dropped. Had the lines with paths been queued,
    // the count would be higher than 50.
    EXPECT_EQ(logger->DroppedLines(), 50u);

    server.Release();
    ASSERT_TRUE(RunUntil([&] { return server.Requests() >= 2; }));
    const auto next = Query(server.Targets()[1]);
    EXPECT_EQ(next.at("p0"), "Warning: Remote Logger - 50 lines dropped");
    EXPECT_EQ(next.at("p1"), "busy 50") << "the oldest lines went first";
    for (const std::string& target : server.Targets()) {
        EXPECT_EQ(target.find("prefs.sqlite"), std::string::npos);
        EXPECT_EQ(target.find("notes.txt"), std::string::npos);
    }
}

TEST_F(RemoteLoggerTest, AnAddressThatIsNotHttpsSendsNothing) {
    engine::Log::ClearHistory();
    RemoteLogger* logger = MakeLogger("http://diagnostics.example/log");
    RemoteLogger::Enable();
    engine::Log::Info("a line");
    for (int i = 0; i < 10; ++i) engine::Runtime::Get().Tick(1.0f / 60.0f);
    EXPECT_TRUE(engine::Log::Contains("Remote Logger - Error: the script address is not an https address"));
    // A refused address also keeps the line out of the queue, so nothing piles up that could not
    // be sent.
    EXPECT_EQ(logger->QueuedLines(), 0u);

    // Removes the first logger with its scene. The opt-in stays on, so the second logger starts up
    // enabled.
    engine::Runtime::Get().Reset();
    engine::Runtime::Get().SetActiveScene(engine::Runtime::Get().CreateScene("Logger"));
    engine::Log::ClearHistory();
    MakeLogger("");
    // The empty address is reported on activation, before a single tick.
    EXPECT_TRUE(engine::Log::Contains("Remote Logger - Error: Google Script Url is empty"));
}

}  // namespace
