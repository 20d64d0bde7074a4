// The review prompt's rationing and the two steps of the review flow.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/services/RateMeWindowManager.h"

#include <gtest/gtest.h>

namespace {

using engine::PlayerPrefs;
using game::IReviewService;
using game::RateMeWindowManager;

/// Answers every request and launch with the codes set, counting the launches.
struct FakeReview final : IReviewService {
    // Zero means success, and any other code is passed on as the error.
    int requestError = 0, launchError = 0;
    // Points at the fixture's counter, so the count can still be read after the service that owns
    // this pointer has been replaced.
    int* launches;
    explicit FakeReview(int* counter) : launches(counter) {}
    void RequestReviewFlow(std::function<void(int, std::shared_ptr<Token>)> onDone) override {
        // Answers before returning, and gives no token with an error, so a caller has to look at
        // the code before it launches.
        onDone(requestError, requestError ? nullptr : std::make_shared<Token>());
    }
    void LaunchReviewFlow(std::shared_ptr<Token> token, std::function<void(int)> onDone) override {
        EXPECT_TRUE(token) << "launched without the token the request gave";
        ++*launches;
        onDone(launchError);
    }
};

// Runs the real manager over a fake review service whose error codes a test can change between two
// calls.
class RateMeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime& rt = engine::Runtime::Get();
        rt.Reset();
        rt.SetActiveScene(rt.CreateScene("RateMe"));
        PlayerPrefs::OpenInMemory();
        engine::Log::SetEcho(false);
        engine::Log::ClearHistory();
        auto fake = std::make_unique<FakeReview>(&launches);
        // Ownership moves to the manager in the next line. This pointer lets a test set the codes
        // later and is not to be used once another service is set.
        review = fake.get();
        RateMeWindowManager::SetReviewService(std::move(fake));
        manager = RateMeWindowManager::CreateInstance(false);
    }
    void TearDown() override {
        RateMeWindowManager::SetReviewService(nullptr);
        engine::Runtime::Get().Reset();
        PlayerPrefs::Close();
        engine::Log::SetEcho(true);
    }
    void Frames(int n) {
        // The review flow runs over frames, so the tests give it a few after asking before they
        // look at the result.
        for (int i = 0; i < n; ++i) engine::Runtime::Get().Tick(1.0f / 60.0f);
    }
    int launches = 0;
    FakeReview* review = nullptr;
    RateMeWindowManager* manager = nullptr;
};

TEST_F(RateMeTest, EveryThirdCompletionAsksAndTheCallAfterLevel2AlwaysDoes) {
    for (int completion = 1; completion <= 9; ++completion) {
        manager->ShowWindowAfterLevelCompleted();
        Frames(3);
        // Integer division gives the expected count: 0 after completions 1 and 2, 1 after 3 to 5,
        // and 3 after the ninth.
        EXPECT_EQ(launches, completion / 3) << "after completion " << completion;
    }
    EXPECT_TRUE(engine::Log::Contains("[RateMeWindowManager]: <color=green>Launch review flow succeed.</color>"));

    // The call after Level2 neither counts nor asks whether the player said never.
    manager->ShowWindowAfterLevelCompleted();
    RateMeWindowManager::SetNeverShowIsEnable(true);
    EXPECT_EQ(PlayerPrefs::GetInt("NeverShowIsEnable"), 1);
    // Three launches came from the nine completions and the fourth from this direct call. The
    // counter keeps the 1 it got from the tenth completion.
    manager->ShowWindow();
    Frames(3);
    EXPECT_EQ(launches, 4);
    EXPECT_EQ(manager->ViewCounter(), 1);
    // Six completions would have brought two more prompts. With the never flag set they do not
    // even move the counter.
    for (int i = 0; i < 6; ++i) manager->ShowWindowAfterLevelCompleted();
    Frames(3);
    EXPECT_EQ(launches, 4) << "never means never after levels";
    EXPECT_EQ(manager->ViewCounter(), 1);
}

TEST_F(RateMeTest, ErrorsAreLoggedWithTheirCodeAndTheGameGoesOn) {
    // The request fails, so the flow ends before the launch and the counter stays at zero.
    review->requestError = 7;
    manager->ShowWindow();
    Frames(3);
    EXPECT_EQ(launches, 0);
    EXPECT_TRUE(engine::Log::Contains("[RateMeWindowManager]: Request. 7"));
    review->requestError = 0;
    review->launchError = 3;
    // The same manager is asked again after a failure, which shows that a failed flow does not
    // block the next one.
    manager->ShowWindow();
    Frames(3);
    EXPECT_EQ(launches, 1);
    EXPECT_TRUE(engine::Log::Contains("[RateMeWindowManager]: Launch. 3"));
    // A flow that ended in a launch error must not go on counting as running.
    EXPECT_FALSE(manager->FlowRunning());
}

TEST_F(RateMeTest, TheDesktopFlowFailsPlainlyWithoutAWindowManager) {
    // The fake is gone from here on, so `review` must not be used in the rest of this test.
    RateMeWindowManager::SetReviewService(nullptr);  // back to the desktop service
    manager->ShowWindow();
    Frames(3);
    EXPECT_TRUE(engine::Log::Contains(
        fmt::format("[RateMeWindowManager]: Launch. {}", game::DesktopReviewService::kNoReviewWindow)));
}

}  // namespace
