// The advert timer and the cross-promotion manager fetch their documents at start-up.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/routine/Routine.h"
#include "game/persistence/JsonLoader.h"
#include "game/services/MoreGamesWindowManager.h"
#include "game/services/WatchAdsTimer.h"
#include "tests/support/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using engine::PlayerPrefs;
using testsupport::LocalHttpServer;

// Gives a task a flag that can be polled from outside. The flag has to live until the wrapper has
// finished or has been stopped.
engine::Task<void> Await(engine::Task<void> task, bool* done) {
    co_await std::move(task);
    *done = true;
}

// Runs the services' start-up tasks against a local server, a refused port or no host. The base
// address is global, so it is saved here and put back after each test.
class RemoteServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Get().Reset();
        engine::Runtime& rt = engine::Runtime::Get();
        rt.SetActiveScene(rt.CreateScene("Services"));
        PlayerPrefs::OpenInMemory();
        _builtBase = game::JsonLoader::BaseAddress();
        engine::Log::SetEcho(false);
        engine::Log::ClearHistory();
    }
    void TearDown() override {
        // Comes before the reset: a task left over from a timed-out Run still refers to its
        // component and to a flag on a stack frame that is gone.
        engine::StopAllRoutines();
        engine::Runtime::Get().Reset();
        PlayerPrefs::Close();
        game::JsonLoader::SetBaseAddress(_builtBase);
        engine::Log::SetEcho(true);
    }
    std::string _builtBase;
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Runtime::Get().Tick(1.0f / 60.0f);
    }
    /// Ticks until the task is over (network answers take real time).
    static void Run(engine::Task<void> task) {
        bool done = false;
        engine::StartGlobalTask(Await(std::move(task), &done));
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        // Each pass is one sixtieth of a second of game time but about a millisecond of real time,
        // so countdowns run on considerably while a task waits for the network.
        while (!done && std::chrono::steady_clock::now() < end) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(done);
    }
};

TEST_F(RemoteServicesTest, AdvertTimerResumesTheStoredCountdownAndTakesTheRules) {
    LocalHttpServer server;
    // The service adds the folder and the document name itself, so the base address is the bare
    // server.
    server.Route("/bramblequest/WatchAdsData.json",
                 {200, R"({"DelayForWatchAndroid":600,"StartFreeWatchCountAndroid":3,"DelayForWatchIOS":300,)"
                       R"("StartFreeWatchCountIOS":2,"Version":4})"});
    ASSERT_TRUE(game::JsonLoader::SetBaseAddress(server.Url("")));
    PlayerPrefs::SetInt("WatchAdsTimerValue", 3);
    auto* timer = engine::GameObject::Create("WatchAdsTimer")->AddComponent<game::WatchAdsTimer>();

    // Adding the component is not enough; the shared instance is set by Initialize.
    EXPECT_EQ(game::WatchAdsTimer::Instance(), nullptr);
    Run(timer->Initialize());
    EXPECT_EQ(game::WatchAdsTimer::Instance(), timer);
    // The arguments are the Android delay and count, the iOS delay and count, and the version, as
    // in the document above.
    EXPECT_EQ(timer->BackendData(), game::WatchAdsData(600, 3, 300, 2, 4));

    // Counting on from what the last run left, once per second of game time. The network wait
    // above took some of the three seconds already.
    const int left = timer->CurrentValueSeconds();
    EXPECT_LE(left, 3);
    // 60 frames for each second left, plus one for rounding in the summed frame times. With 3
    // seconds left that is 181 frames.
    Frames(60 * left + 1);
    EXPECT_EQ(timer->CurrentValueSeconds(), 0);
    Frames(61);
    EXPECT_FALSE(timer->TimerIsActive());

    // A countdown that ran out is stored as such, so the next run does not wait again.
    engine::Runtime::Get().Reset();
    // The default of -1 tells a stored zero apart from a key that was not written.
    EXPECT_EQ(PlayerPrefs::GetInt("WatchAdsTimerValue", -1), 0);
}

TEST_F(RemoteServicesTest, AdvertTimerKeepsWhatIsLeftWhenTheRunEnds) {
    // Nothing listens on this port, so the request fails quickly and the timer keeps its default
    // rules.
    ASSERT_TRUE(game::JsonLoader::SetBaseAddress("http://127.0.0.1:" +
                                                 std::to_string(LocalHttpServer::RefusedPort())));
    PlayerPrefs::SetInt("WatchAdsTimerValue", 100);
    auto* timer = engine::GameObject::Create("WatchAdsTimer")->AddComponent<game::WatchAdsTimer>();
    Run(timer->Initialize());
    EXPECT_EQ(timer->BackendData(), game::WatchAdsData{});
    // Read after Initialize, because the wait for the failed request may already have used up some
    // of the stored 100 seconds.
    const int before = timer->CurrentValueSeconds();
    Frames(120);
    EXPECT_EQ(timer->CurrentValueSeconds(), before - 2);
    // The reset destroys the timer, which writes the remaining seconds: 120 frames are two
    // seconds, so 100 would become 98.
    engine::Runtime::Get().Reset();
    EXPECT_EQ(PlayerPrefs::GetInt("WatchAdsTimerValue"), before - 2);
}

TEST_F(RemoteServicesTest, AdvertTimerWaitsAtMostADayWhateverTheStoreHolds) {
    ASSERT_TRUE(game::JsonLoader::SetBaseAddress("http://127.0.0.1:" +
                                                 std::to_string(LocalHttpServer::RefusedPort())));
    PlayerPrefs::SetInt("WatchAdsTimerValue", INT32_MAX);
    auto* timer = engine::GameObject::Create("WatchAdsTimer")->AddComponent<game::WatchAdsTimer>();
    Run(timer->Initialize());
    EXPECT_LE(timer->CurrentValueSeconds(), game::WatchAdsData::MaxDelaySeconds);
    // The margin of ten allows for the seconds that count down while Initialize waits.
    EXPECT_GE(timer->CurrentValueSeconds(), game::WatchAdsData::MaxDelaySeconds - 10);
}

TEST_F(RemoteServicesTest, AdvertTimerMendsAStoredWaitThatCannotBe) {
    // With no host Initialize brings no rules, so SetRules below decides the delay in each case.
    ASSERT_TRUE(game::JsonLoader::SetBaseAddress(""));
    struct Case {
        int64_t stored;
        int32_t delay;  // the rules' delay; 0: none came
        int32_t expected;
    };
    // A negative wait becomes 0, and 5000 is cut to the delay of 300. Without a delay there is
    // nothing to compare 5000 with and it stays, as does 120, which is below 300.
    const Case cases[] = {{-40, 300, 0}, {5000, 300, 300}, {5000, 0, 5000}, {120, 300, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        engine::Log::ClearHistory();
        PlayerPrefs::SetInt("WatchAdsTimerValue", int(c.stored));
        auto* timer = engine::GameObject::Create("WatchAdsTimer")->AddComponent<game::WatchAdsTimer>();
        Run(timer->Initialize());
        // Both platforms get the same delay, so the result does not depend on which of them the
        // build reads.
        timer->SetRules(game::WatchAdsData(c.delay, 0, c.delay, 0, 1));
        EXPECT_EQ(timer->CurrentValueSeconds(), c.expected);
        // The two texts belong to different corrections. Either will do, but a value that was left
        // alone must log neither.
        EXPECT_EQ(engine::Log::Contains("advert timer: stored wait") || engine::Log::Contains("more than the delay"),
                  c.expected != c.stored)
            << "a mended value is told once";
        // A timer stores its value when it goes, so it has to be gone before the next round writes
        // its own.
        engine::DestroyImmediate(timer->gameObject());
    }
}

TEST_F(RemoteServicesTest, MoreGamesKeepsTheLinkWhenThePictureFails) {
    LocalHttpServer server;
    // The picture's https address reaches a server that speaks plain http: the download fails.
    const std::string picture = "https://127.0.0.1:" + std::to_string(server.Port()) + "/game.png";
    // The pairs for the two stores differ, so the link checked below shows that the App Store pair
    // is the one used here.
    server.Route(
        "/bramblequest/MoreGamesData.json",
        {200,
         R"({"GameImageLinkGooglePlay":"https://example.org/a.png","GameLinkGooglePlay":"https://example.org/a",)"
         R"("GameImageLinkAppStore":")" +
             picture + R"(","GameLinkAppStore":"https://example.org/game"})"});
    ASSERT_TRUE(game::JsonLoader::SetBaseAddress(server.Url("")));
    auto* manager = engine::GameObject::Create("MoreGames")->AddComponent<game::MoreGamesWindowManager>();
    Run(manager->Initialize());
    // Loaded means that the attempt is over, not that everything arrived: the link is kept while
    // the picture is missing.
    EXPECT_TRUE(manager->IsLoaded());
    EXPECT_EQ(manager->GameStoreLink(), "https://example.org/game");
    EXPECT_EQ(manager->GameTexture(), nullptr);
    EXPECT_TRUE(engine::Log::Contains("more games: ready (no picture)"));
}

TEST_F(RemoteServicesTest, MoreGamesWithoutNetworkEndsWithNothing) {
    ASSERT_TRUE(game::JsonLoader::SetBaseAddress("http://127.0.0.1:" +
                                                 std::to_string(LocalHttpServer::RefusedPort())));
    auto* manager = engine::GameObject::Create("MoreGames")->AddComponent<game::MoreGamesWindowManager>();
    Run(manager->Initialize());
    // A manager that never counted as loaded would keep start-up waiting, so a failed download
    // ends the same way with empty results.
    EXPECT_TRUE(manager->IsLoaded());
    EXPECT_EQ(manager->GameStoreLink(), "");
    EXPECT_EQ(manager->GameTexture(), nullptr);
}

}  // namespace
