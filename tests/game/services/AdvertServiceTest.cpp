// The desktop advert provider as a network provider's listener sees it: what it reports in each
// mode, that a placement is used up by a show, and that a card answering late ends nothing.
#include "engine/core/Log.h"
#include "game/services/AdvertService.h"
#include "game/services/DesktopAdvertService.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using game::DesktopAdvertMode;
using game::DesktopAdvertService;
using game::ShowResult;

/// Writes every report as a line ("ready P", "start P", "finish P completed", "error ...").
struct Recorder : game::IAdsListener {
    // Reports are kept in order of arrival, so one comparison checks their content, their order
    // and that nothing extra was sent.
    std::vector<std::string> lines;
    void OnAdvertReady(const std::string& p) override { lines.push_back("ready " + p); }
    void OnAdvertError(const std::string& m) override { lines.push_back("error " + m); }
    void OnAdvertStart(const std::string& p) override { lines.push_back("start " + p); }
    void OnAdvertFinish(const std::string& p, ShowResult r) override {
        lines.push_back("finish " + p + " " + game::ShowResultName(r));
    }
};

class AdvertServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        // The presenter belongs to the class, not to one service, so it serves every service a
        // test creates. It captures this fixture and has to be removed in TearDown.
        DesktopAdvertService::SetPresenter([this](const game::SponsorBreak& b, std::function<void(ShowResult)> done) {
            shown.push_back(b);
            pending = std::move(done);
        });
    }
    void TearDown() override {
        DesktopAdvertService::SetPresenter(nullptr);
        // The default mode outlasts a test too; the last test changes it, and later ones would
        // inherit that.
        DesktopAdvertService::SetDefaultMode(DesktopAdvertMode::Ready);
        game::AdvertService::Reset();
        engine::Log::SetEcho(true);
    }

    std::vector<game::SponsorBreak> shown;
    // Empty until a card is shown, and replaced by each later show.
    std::function<void(ShowResult)> pending;
};

TEST_F(AdvertServiceTest, EachModeReportsWhatItsProviderWould) {
    struct Case {
        DesktopAdvertMode mode;
        std::vector<std::string> reports;  // after Load, Show and (when a card shows) its end
    };
    // Only Ready hands the break to a card. Failed starts and fails by itself, Silent starts and
    // never finishes, and NotReady gives a single error for Load and Show together.
    const Case cases[] = {
        {DesktopAdvertMode::Ready, {"ready R", "start R", "finish R completed"}},
        {DesktopAdvertMode::NotReady, {"error placement R is not ready"}},
        {DesktopAdvertMode::Failed, {"ready R", "start R", "finish R failed"}},
        {DesktopAdvertMode::Silent, {"ready R", "start R"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(game::DesktopAdvertModeName(c.mode));
        DesktopAdvertService service;
        service.SetMode(c.mode);
        Recorder recorder;
        service.AddListener(&recorder);
        shown.clear();
        // Without this, the callback of the Ready case would still be set in the later cases and
        // would answer for a service that no longer exists.
        pending = nullptr;
        service.Load("R");
        service.Show("R");
        if (pending) pending(ShowResult::Completed);
        EXPECT_EQ(recorder.lines, c.reports);
        EXPECT_EQ(shown.size(), c.mode == DesktopAdvertMode::Ready ? 1u : 0u) << "only a ready service shows a card";
        EXPECT_FALSE(service.IsReady("R")) << "a show uses the placement up";
    }
}

TEST_F(AdvertServiceTest, ABreakIsRewardedOrSkippableAndEndsOnce) {
    DesktopAdvertService service;
    Recorder recorder;
    service.AddListener(&recorder);
    service.Load("R");
    // Rewarded is the default, as the second show below demonstrates, so a skippable break has to
    // be asked for.
    service.Show("R", game::ShowOptions{.rewarded = false});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(shown[0].rewarded);
    EXPECT_FLOAT_EQ(shown[0].skippableAfter, game::SponsorBreak::kSkippableAfterSeconds);
    // The placement is spent when the show starts, not when the break ends.
    EXPECT_FALSE(service.IsReady("R"));
    service.Load("R");
    EXPECT_FALSE(service.IsReady("R")) << "nothing is ready while a break runs";

    // A copy, because the second show overwrites pending and this test needs the old callback
    // again.
    auto first = pending;
    first(ShowResult::Skipped);
    // The break has already ended as skipped; a second answer must not add a report or turn the
    // skip into a completion.
    first(ShowResult::Completed);
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"ready R", "start R", "finish R skipped"}));

    service.Load("R");
    service.Show("R");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[1].rewarded);
    // A rewarded break carries a negative value here instead of a number of seconds.
    EXPECT_LT(shown[1].skippableAfter, 0.0f);
    // Another break is running now, so knowing that some break is active is not enough: the
    // callback must count only for the break it was made for.
    first(ShowResult::Completed);
    EXPECT_EQ(recorder.lines.back(), "start R") << "the card of an earlier break ends nothing";
    pending(ShowResult::Completed);
    EXPECT_EQ(recorder.lines.back(), "finish R completed");
}

TEST_F(AdvertServiceTest, WithoutACardAShowFailsAndAListenerThatLeavesHearsNoMore) {
    DesktopAdvertService::SetPresenter(nullptr);
    DesktopAdvertService service;
    Recorder stays, leaves;
    service.AddListener(&leaves);
    service.AddListener(&stays);
    // Added twice on purpose: the single copy of each report below shows that a listener is
    // registered only once.
    service.AddListener(&stays);
    service.Load("R");
    // Leaves between Load and Show, so it has heard the ready report and must miss the start and
    // the finish.
    service.RemoveListener(&leaves);
    service.Show("R");
    EXPECT_EQ(stays.lines, (std::vector<std::string>{"ready R", "start R", "finish R failed"}));
    EXPECT_EQ(leaves.lines, std::vector<std::string>{"ready R"});
    EXPECT_TRUE(engine::Log::Contains("no sponsor card"));

    // The mode switch reaches the live service too.
    game::AdvertService::Active();
    DesktopAdvertService::SetDefaultMode(DesktopAdvertMode::NotReady);
    auto* live = dynamic_cast<DesktopAdvertService*>(game::AdvertService::Installed());
    ASSERT_TRUE(live);
    EXPECT_EQ(live->Mode(), DesktopAdvertMode::NotReady);
    EXPECT_EQ(game::ParseDesktopAdvertMode("failed"), DesktopAdvertMode::Failed);
    // Names are matched exactly, so a different case gives no mode at all instead of a fallback.
    EXPECT_FALSE(game::ParseDesktopAdvertMode("FAILED"));
}

}  // namespace
