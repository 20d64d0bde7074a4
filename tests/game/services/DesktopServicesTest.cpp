#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/services/AdsManager.h"
#include "game/services/AdvertService.h"
#include "game/services/DesktopGamesService.h"
#include "game/services/TrackingConsentListener.h"

#include <gtest/gtest.h>

namespace {

using engine::PlayerPrefs;

class DesktopServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The store has to be open before a test builds a service, since the tests read and write
        // PlayerPrefs straight away.
        PlayerPrefs::OpenInMemory();
        engine::Log::SetEcho(false);
        // The log checks search the whole history, so lines of an earlier test would satisfy them.
        engine::Log::ClearHistory();
        game::AdvertService::Reset();
    }
    void TearDown() override {
        game::AdvertService::Reset();
        PlayerPrefs::Close();
        engine::Log::SetEcho(true);
    }
};

TEST_F(DesktopServicesTest, GamesServiceSignsInLocallyAndKeepsAchievements) {
    game::DesktopGamesService service;
    // The two flags start at the opposite of what is expected, so an unchanged value means that
    // the callback did not run or did not report failure.
    bool answered = false, signedIn = true;
    service.Authenticate([&](bool ok, std::string) { answered = true, signedIn = ok; });
    EXPECT_TRUE(answered);
    EXPECT_FALSE(signedIn) << "sign-in needs an initialised client";

    service.Initialize();
    service.Authenticate([&](bool ok, std::string) { signedIn = ok; });
    ASSERT_TRUE(signedIn);
    EXPECT_TRUE(service.LocalUser().authenticated);
    EXPECT_FALSE(service.LocalUser().userName.empty());

    bool reported = false;
    service.ReportProgress("achievement_genius", 50.0, [&](bool ok) { reported = ok; });
    EXPECT_TRUE(reported);
    EXPECT_FALSE(service.IsUnlocked("achievement_genius")) << "half way is not unlocked";
    service.ReportProgress("achievement_genius", 100.0, [&](bool ok) { reported = ok; });
    // The null callback also shows that a report may be made without asking for its result.
    service.ReportProgress("achievement_genius", 100.0, nullptr);  // again: harmless
    EXPECT_TRUE(service.IsUnlocked("achievement_genius"));
    EXPECT_EQ(PlayerPrefs::GetInt(game::DesktopGamesService::AchievementKey("achievement_genius")), 1);

    // A later run's service finds it.
    game::DesktopGamesService later;
    // This instance is neither initialised nor signed in, so the answer can come from the stored
    // key alone.
    EXPECT_TRUE(later.IsUnlocked("achievement_genius"));
    later.ShowAchievementsUI();
    EXPECT_TRUE(engine::Log::Contains("achievements unlocked: achievement_genius"));
    // Starts as true so that the false below has to come from the callback.
    bool laterReported = true;
    later.ReportProgress("achievement_novice", 100.0, [&](bool ok) { laterReported = ok; });
    EXPECT_FALSE(laterReported) << "reports need a signed-in player";
    EXPECT_FALSE(later.IsUnlocked("achievement_novice"));
}

TEST_F(DesktopServicesTest, TrackingConsentRemembersEveryOutcome) {
    using Outcome = void (game::TrackingConsentListener::*)();
    const Outcome outcomes[] = {
        &game::TrackingConsentListener::OnAuthorized, &game::TrackingConsentListener::OnDenied,
        &game::TrackingConsentListener::OnNotDetermined, &game::TrackingConsentListener::OnRestricted};
    for (Outcome outcome : outcomes) {
        // The flag written by the previous outcome would make the first request of this round
        // raise the event at once.
        PlayerPrefs::DeleteAll();
        game::TrackingConsentListener listener;
        int raised = 0;
        listener.OnTrackingAuthorizationWasRequested.Add([&raised] { ++raised; });
        listener.RequestTrackingAuthorization();
        // A first request leaves the event alone. It is raised when one of the four outcomes
        // arrives, and by later requests once the stored flag is 1.
        EXPECT_EQ(raised, 0) << "never asked yet";
        (listener.*outcome)();
        EXPECT_EQ(raised, 1);
        EXPECT_EQ(PlayerPrefs::GetInt(game::TrackingConsentListener::TRACKING_AUTORISATION_WAS_REQUESTED), 1);
        listener.RequestTrackingAuthorization();
        EXPECT_EQ(raised, 2) << "asked before";
    }
}

TEST_F(DesktopServicesTest, AdvertServiceStartsWithTheDesktopSponsorBreaks) {
    // Building the manager is what brings the advert service up here. The reset in SetUp makes
    // sure that the state seen below is its work.
    game::AdsManager ads;
    EXPECT_TRUE(game::AdvertService::Active().IsInitialized());
    EXPECT_TRUE(engine::Log::Contains("adverts: initialisation complete"));
    game::AdvertService::Active().Load("Rewarded_Android");
    EXPECT_TRUE(game::AdvertService::Active().IsReady("Rewarded_Android"));
}

}  // namespace
