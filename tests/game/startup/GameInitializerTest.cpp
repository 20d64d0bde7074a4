/*
 * Drives start-up through the real Start scene and judges it from outside: by the order of log
 * lines, the windows that open, and the cover that hides the game until the menu can be used. One
 * test calls the progress version rule directly, and others fill the store first to show that a
 * wipe comes before the services read it. The parameterised tests at the end repeat the start
 * against a network that is absent, refuses, stalls or answers late. Those run frames against the
 * real clock, while the others count simulated frames.
 */
#include "tests/game/startup/StartupFixture.h"

#include "engine/core/Time.h"
#include "engine/platform/WebRequest.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/GameSettings.h"
#include "game/economy/CurrencyInitializer.h"
#include "game/persistence/JsonLoader.h"
#include "game/persistence/SettingsManager.h"
#include "game/services/WatchAdsTimer.h"
#include "game/startup/GameInitializer.h"
#include "game/startup/StartManagersInitializer.h"
#include "game/startup/UIMainController.h"
#include "game/utils/InvokeHelper.h"
#include "tests/support/LocalHttpServer.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ostream>
#include <thread>

namespace startup_test {
namespace {

using engine::PlayerPrefs;

// Looks the cover up afresh on each call and gives null once it has been destroyed, so no test
// holds a pointer across the frames in which it goes.
engine::ui::CanvasGroup* Cover() {
    engine::GameObject* go = engine::GameObject::Find("StartLoadingScreen");
    return go ? go->GetComponent<engine::ui::CanvasGroup>() : nullptr;
}

using GameInitializerTest = StartupFixture;

TEST_F(GameInitializerTest, BringsTheServicesUpInOrderBehindTheCoverAndOpensTheMenu) {
    std::string error;
    ASSERT_TRUE(engine::SceneManager::LoadScene("Start", &error)) << error;
    ASSERT_NE(Cover(), nullptr);

    // Nothing can open a window before the registry is filled, after both timed waits.
    Frames(65);
    EXPECT_EQ(Windows(), nullptr);
    EXPECT_FLOAT_EQ(Cover()->Alpha(), 1.0f);
    // The result is the number of frames used, or a negative number if the menu did not open.
    const int more = RunUntil([] { return IsOpen("MainMenu"); });
    ASSERT_GE(more, 0) << "the main menu never opened";

    const char* steps[] = {"startup: gems currency ready",
                           "startup: games service sign-in started",
                           "startup: tracking consent listener created",
                           "startup: advert service started",
                           "startup: advert timer ready",
                           "startup: more games ready",
                           "startup: managers registered",
                           "startup: opening the main menu",
                           "startup: main menu interactive after"};
    int previous = -1;
    for (const char* step : steps) {
        // A missing line has index -1, which is never greater than `previous`, so it fails here
        // just like a line out of order. The steps after it are then compared with -1 and do not
        // fail because of it.
        const int at = LogIndex(step);
        EXPECT_GT(at, previous) << step;
        previous = at;
    }
    ASSERT_NE(game::Managers::GameSettings(), nullptr);
    EXPECT_EQ(game::Managers::GameSettings()->Version(), 1);
    EXPECT_TRUE(game::InvokeHelper::HasInstance());
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
    ASSERT_NE(game::WatchAdsTimer::Instance(), nullptr);
    // Default rules, since no document arrived in this run, and yet the timer exists and start-up
    // went on.
    EXPECT_EQ(game::WatchAdsTimer::Instance()->BackendData(), game::WatchAdsData{});

    // The cover lets taps through at once and fades over about two thirds of a second, then
    // goes together with the initializer.
    ASSERT_NE(Cover(), nullptr);
    EXPECT_FALSE(Cover()->BlocksRaycasts());
    Frames(20);
    ASSERT_NE(Cover(), nullptr);
    // The alpha falls by 1.5 a second, so 20 frames take it from 1 to 0.5. The tolerance of 0.03
    // covers one frame, which is worth 0.025.
    EXPECT_NEAR(Cover()->Alpha(), 1.0f - 1.5f * 20 / 60.0f, 0.03f);
    // About 20 more frames finish the fade. The limit of 60 leaves room, and a negative result
    // means that the cover stayed.
    EXPECT_GE(RunUntil([] { return engine::GameObject::Find("StartLoadingScreen") == nullptr; }, 60), 0);
    EXPECT_EQ(engine::GameObject::Find("GameInitializer"), nullptr);
    EXPECT_TRUE(game::UIMainController::HasInstance());
}

TEST_F(GameInitializerTest, SignInLinesKeepThePlayerPrivate) {
    ASSERT_GE(StartGame(), 0);
    const int line = LogIndex("OnProcessAuthentication (local user): ");
    ASSERT_GE(line, 0);
    // The whole line is compared, so a name or id in place of either "(hidden)" fails the test, as
    // would an extra field.
    EXPECT_EQ(engine::Log::History()[line],
              "OnProcessAuthentication (local user): True | (hidden) | (hidden) | Offline");
    EXPECT_GE(LogIndex("OnProcessAuthentication: <color=yellow>authenticated: True</color>, message: "), 0);
    // The history must not contain this text in any line, not just in the sign-in line checked
    // above.
    EXPECT_EQ(LogIndex("local:"), -1);
}

TEST_F(GameInitializerTest, ProgressVersionRule) {
    struct Case {
        const char* name;
        int stored;  // -1: nothing stored
        int build;
        bool clearOnChange;
        bool wiped;
    } cases[] = {
        {"first run of a build", -1, 3, true, true},
        {"same version", 3, 3, true, false},
        {"older stored version", 2, 3, true, true},
        {"wipe switched off", 5, 3, false, false},
    };
    for (const Case& c : cases) {
        PlayerPrefs::DeleteAll();
        // The key is left out for -1, because a first run has no stored version and that differs
        // from having a version of zero.
        if (c.stored >= 0) PlayerPrefs::SetInt("progress_version", c.stored);
        PlayerPrefs::SetInt("Level1", 1);
        EXPECT_EQ(game::GameInitializer::ApplyProgressVersion(c.build, c.clearOnChange), c.wiped) << c.name;
        EXPECT_EQ(PlayerPrefs::HasKey("Level1"), !c.wiped) << c.name;
        // After a wipe the build's version is stored, so 2 becomes 3. With wiping off the stored 5
        // stays although the build has 3.
        const int expectedVersion = c.wiped ? c.build : c.stored;
        EXPECT_EQ(PlayerPrefs::GetInt("progress_version", -1), expectedVersion) << c.name;
        // A second start finds nothing to do.
        if (c.wiped)
            EXPECT_FALSE(game::GameInitializer::ApplyProgressVersion(c.build, c.clearOnChange)) << c.name;
    }
}

// Old progress must be gone before the services read the store: otherwise the start gift
// comes again while the old balance and timer are written back over the wipe.
TEST_F(GameInitializerTest, WipeComesBeforeTheServicesReadTheStore) {
    // The Start scene's version is 1, so a stored 0 sets off the wipe. Each value below would
    // leave a visible trace if a service read it first.
    PlayerPrefs::SetInt("progress_version", 0);
    PlayerPrefs::SetInt("receivedStartFreeGems", 1);
    PlayerPrefs::SetInt("gemsBalance", 10);
    PlayerPrefs::SetInt("WatchAdsTimerValue", 500);
    PlayerPrefs::SetString("Settings",
                           R"({"Quality":1,"TactileResponse":false,"SoundOn":false,"MusicOn":false})");
    ASSERT_GE(StartGame(), 0);

    EXPECT_EQ(PlayerPrefs::GetInt("progress_version"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("receivedStartFreeGems"));
    ASSERT_NE(game::WatchAdsTimer::Instance(), nullptr);
    // A timer that had read the store before the wipe would hold 500 here or a little less.
    EXPECT_EQ(game::WatchAdsTimer::Instance()->CurrentValueSeconds(), 0);
    ASSERT_TRUE(game::SettingsManager::HasInstance());
    // The stored settings had sound off, so true shows that the manager fell back to its defaults.
    EXPECT_TRUE(game::SettingsManager::Instance()->SoundOn());
    EXPECT_EQ(LogIndex("read before the progress wipe"), -1);

    // The old balance of 10 is gone. As the received flag went with it, the start gift is offered
    // again, and exactly once.
    EXPECT_EQ(PlayerPrefs::GetInt("gemsBalance"), 0);
    game::UIMainController::TryReceivedFreeGems();
    EXPECT_EQ(Gifts().size(), 1u);
    // The timer stores what it holds when it goes, not the value from before the wipe.
    engine::Runtime::Get().Reset();
    EXPECT_EQ(PlayerPrefs::GetInt("WatchAdsTimerValue", -1), 0);
}

TEST_F(GameInitializerTest, TheStartSceneGivesTheGemsManagerItsTemplatesWithTheWatchAdvertsWindow) {
    // The manager is held statically and outlives a scene, so one left by an earlier test would be
    // used in place of the one that this start creates.
    game::CurrencyInitializer::SetCurrencyManager(nullptr);  // one per run: this test's run
    ASSERT_GE(StartGame(), 0);
    EXPECT_EQ(LogIndex("no gems currency manager"), -1);
    game::CurrencyManager* currency = game::CurrencyInitializer::CurrencyManager();
    ASSERT_NE(currency, nullptr);
    currency->ShowWatchAdsWindow();
    // The second call has to reuse the open window, which the count of children by name below
    // confirms.
    currency->ShowWatchAdsWindow();
    engine::GameObject* window = currency->WatchAdsWindowObject();
    ASSERT_NE(window, nullptr);
    int windows = 0;
    for (engine::Transform* child : game::UIMainController::Instance()->WindowsRoot()->Children())
        windows += child->gameObject()->Name() == "WatchAdsWindow";
    EXPECT_EQ(windows, 1);
    // A missing path or a missing text component gives "(none)", so a changed layout shows up as a
    // readable mismatch instead of a null access.
    auto text = [&](const char* path) {
        engine::Transform* t = window->transform()->Find(path);
        auto* label = t ? t->gameObject()->GetComponent<engine::ui::Text>() : nullptr;
        return label ? label->GetText() : std::string("(none)");
    };
    EXPECT_EQ(text("Panel/Title/TitleLabel"), "Free hint");
    EXPECT_EQ(text("Panel/WatchAdButton/Label"), "Watch a video");
    EXPECT_NE(text("Panel/BodyText"), "(none)");
    engine::Transform* close = window->transform()->Find("Panel/CloseButton");
    ASSERT_NE(close, nullptr);
    close->gameObject()->GetComponent<engine::ui::Button>()->Press();
    // The closed window goes at the end of the frame at the latest, so one frame is run before
    // looking for it.
    Frames(1);
    EXPECT_EQ(currency->WatchAdsWindowObject(), nullptr);
    // Leaves no manager behind that was built from this test's scene.
    game::CurrencyInitializer::SetCurrencyManager(nullptr);
}

TEST_F(GameInitializerTest, WithoutAWindowManagerTheCoverStays) {
    auto start =
        engine::AssetDatabase::Get().Load<game::StartManagersInitializer>("startup/StartManagersInitializer");
    ASSERT_TRUE(start);
    auto windows = start->windowsManager;
    // The scene uses the same loaded asset, so clearing the field here reaches start-up. For the
    // same reason the old value has to be put back for later tests.
    start->windowsManager = nullptr;
    std::string error;
    ASSERT_TRUE(engine::SceneManager::LoadScene("Start", &error)) << error;
    Frames(240);
    // Done before the checks, because a failed ASSERT below leaves the function at once.
    start->windowsManager = windows;

    EXPECT_GE(LogIndex("the main menu cannot open"), 0);
    ASSERT_NE(Cover(), nullptr);
    EXPECT_FLOAT_EQ(Cover()->Alpha(), 1.0f);
    // Taps stay blocked too, so the player cannot reach a half-started game behind the cover.
    EXPECT_TRUE(Cover()->BlocksRaycasts());
}

// The menu waits for the remote documents only so long: whatever the network does, it opens
// with the transfers that have not ended still running (bench_startup gives the time), both
// documents are asked for at once, and one that comes after the menu is still taken.
struct NetworkFault {
    const char* name;
    std::string folder;  // on the local server; "" = no host at all, "refused" = nothing listens
    int stillRunning;    // transfers under way when the menu opens
};

// GoogleTest finds this function by the argument's type and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const NetworkFault& fault, std::ostream* out) { *out << fault.name; }

// Runs the same start once for each network fault, on real time because the server's delays are
// real.
class StartupNetworkTest : public StartupFixture, public ::testing::WithParamInterface<NetworkFault> {
protected:
    static testsupport::LocalHttpServer& Server() {
        // Built on first use and shared by all cases in the process. It is not deleted, so no
        // request can outlast it.
        static testsupport::LocalHttpServer* server = [] {
            auto* s = new testsupport::LocalHttpServer;
            // Spaces after the closing brace are valid JSON, so the slow document would still
            // parse if anyone waited for its end.
            const std::string padding(4000, ' ');  // 20 s at one byte per 5 ms
            for (const char* doc : {"WatchAdsData", "MoreGamesData"}) {
                const std::string path = std::string("/bramblequest/") + doc + ".json";
                const std::string body = std::string(doc) == "WatchAdsData" ? kRules : "{}";
                // The fault is chosen by the first folder of the path. A base ending in "/late"
                // leads to "/late/bramblequest/WatchAdsData.json", and both documents get the same
                // treatment.
                s->Route("/stalled" + path, {.stall = true});
                s->Route("/drip" + path, {.body = body + padding, .dripMs = 5});
                // Held back until Release is called, which lets the test decide that the answer
                // comes after the menu.
                s->Route("/late" + path, {.body = body, .held = true});
            }
            return s;
        }();
        return *server;
    }
    // Leaves out the other fields on purpose; they are expected to read as zero.
    static constexpr const char* kRules = R"({"DelayForWatchIOS":300,"Version":7})";

    /// Runs frames, a millisecond apart, until `done` holds; false after `seconds` of real time.
    static bool RealTimeUntil(const std::function<bool()>& done, double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // The condition is tested before the clock, so a result reached in the last frame is
        // accepted even if the time is up.
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

TEST_P(StartupNetworkTest, MenuOpensWithoutWaitingForTheNetwork) {
    const NetworkFault& fault = GetParam();
    // An empty folder leaves the base empty, which means no host. The name "refused" is not a
    // route on the server and is replaced by an unused port below.
    std::string base = fault.folder.empty() ? "" : Server().Url("/" + fault.folder);
    if (fault.folder == "refused")
        base = "http://127.0.0.1:" + std::to_string(testsupport::LocalHttpServer::RefusedPort());
    ASSERT_TRUE(game::JsonLoader::SetBaseAddress(base));
    // The server is shared between the cases, so requests are counted as a difference from here.
    const int requestsBefore = Server().Requests();
    const bool served = !fault.folder.empty() && fault.folder != "refused";

    std::string error;
    ASSERT_TRUE(engine::SceneManager::LoadScene("Start", &error)) << error;
    // Waits for the first frame in which the menu is open and the cover lets taps through. The
    // cover is still fading then, so it can be asked.
    ASSERT_TRUE(RealTimeUntil([] { return IsOpen("MainMenu") && !Cover()->BlocksRaycasts(); }, 30));
    // Two transfers are under way if the server has not finished its answers, one for each
    // document. Without a host or with a refused port none is left.
    EXPECT_EQ(engine::WebRequest::ActiveCount(), fault.stillRunning);
    // Exactly two requests: both documents were asked for before the menu opened, and neither was
    // asked for again.
    if (served) EXPECT_EQ(Server().Requests() - requestsBefore, 2);

    // No host: one line, and nothing asked of anyone.
    const int noHostLines = int(std::count_if(engine::Log::History().begin(), engine::Log::History().end(), [](auto& l) {
        return l.find("remote documents: no host configured, using defaults") != std::string::npos;
    }));
    EXPECT_EQ(noHostLines, fault.folder.empty() ? 1 : 0);
    // No line from the loader at all, so the missing host is noticed before a download is tried.
    if (fault.folder.empty()) EXPECT_EQ(LogIndex("JsonLoader: "), -1);

    game::WatchAdsTimer* timer = game::WatchAdsTimer::Instance();
    ASSERT_NE(timer, nullptr);
    // Loaded here means settled. A refused request or a missing host settles at once on the
    // defaults, while an open transfer does not.
    EXPECT_EQ(timer->RulesLoaded(), fault.stillRunning == 0);
    if (fault.stillRunning > 0) EXPECT_GE(LogIndex("startup: advert rules still on their way"), 0);
    if (fault.folder == "late") {
        // Lets the held answers go while the menu is already open. The timer has to take the rules
        // although start-up has moved on.
        Server().Release();
        ASSERT_TRUE(RealTimeUntil([timer] { return timer->RulesLoaded(); }, 10));
        // Just the iOS delay of 300 and version 7 are in the document; the other three values are
        // zero.
        EXPECT_EQ(timer->BackendData(), game::WatchAdsData(0, 0, 300, 0, 7));
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, StartupNetworkTest,
                         ::testing::Values(NetworkFault{"no host", "", 0}, NetworkFault{"refused", "refused", 0},
                                           NetworkFault{"stalled", "stalled", 2}, NetworkFault{"slow drip", "drip", 2},
                                           NetworkFault{"answers after the menu", "late", 2}),
                         [](const auto& info) {
                             // GoogleTest accepts letters, digits and underscores in these names,
                             // so "slow drip" becomes "slow_drip".
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

}  // namespace
}  // namespace startup_test
