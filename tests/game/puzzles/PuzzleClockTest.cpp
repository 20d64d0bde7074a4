// The puzzle's countdown and lives: counting only while the puzzle is in play, stopping when
// it is hidden, starting over cleanly on Restart, and the hearts a game loses.
#include "PuzzleFixture.h"

using namespace engine;
using namespace Puzzles::Common;

class ClockTest : public PuzzleFixture {
protected:
    Puzzle* puzzle = nullptr;
    PuzzleActivator* act = nullptr;
    int ends = 0;
    void SetUp() override {
        PuzzleFixture::SetUp();
        level = MakeLevel();
        puzzle = GameObject::Create("Puzzle")->AddComponent<Puzzle>();
        act = MakeActivator(puzzle);
        level->StartPuzzle(act);
    }
    PuzzleCountdown& clock() { return puzzle->Countdown(); }
    void StartClock(float seconds) {
        clock().Start(seconds, [this] { ++ends; });
    }
};

TEST_F(ClockTest, CountsOnlyWhileThePuzzleIsInPlay) {
    StartClock(2.0f);
    Seconds(0.5f);
    EXPECT_NEAR(clock().Remaining(), 1.5f, 0.05f);
    struct Hold {
        const char* what;
        std::function<void(bool)> set;
    };
    const Hold holds[] = {
        {"paused by the game", [this](bool on) { clock().SetPaused(on); }},
        {"input blocked", [this](bool on) { puzzle->SetGlobalInputBlock(on); }},
        {"game time stopped", [](bool on) { Time::SetTimeScale(on ? 0.0f : 1.0f); }},
    };
    for (const auto& h : holds) {
        const float before = clock().Remaining();
        h.set(true);
        Seconds(1.0f);
        EXPECT_NEAR(clock().Remaining(), before, 1e-4f) << h.what;
        h.set(false);
    }
    Seconds(1.6f);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(clock().Running());
    EXPECT_EQ(clock().Remaining(), 0.0f);
    Seconds(1.0f);
    EXPECT_EQ(ends, 1) << "ends once";
}

TEST_F(ClockTest, StopsWhenHiddenAndGoesOnWhenResumed) {
    StartClock(1.0f);
    Seconds(0.4f);
    level->StopActivePuzzle();
    EXPECT_FALSE(clock().Running());
    Seconds(2.0f);
    EXPECT_EQ(ends, 0) << "the hidden puzzle's time does not run out";
    const float left = clock().Remaining();
    EXPECT_NEAR(left, 0.6f, 0.05f);
    level->StartPuzzle(act);
    clock().Resume();
    Seconds(0.5f);
    EXPECT_EQ(ends, 0);
    Seconds(0.2f);
    EXPECT_EQ(ends, 1);

    // A completed puzzle's clock stands still too.
    StartClock(1.0f);
    puzzle->completePuzzleDelay = 5.0f;
    puzzle->CompletePuzzle();
    Seconds(2.0f);
    EXPECT_EQ(ends, 1);

    // A puzzle of the scene stays in view when the player leaves it; its clock stops all the same.
    auto* scenePuzzle = GameObject::Create("Altar")->AddComponent<ScenePuzzle>();
    level->StartPuzzle(MakeActivator(scenePuzzle));
    scenePuzzle->Countdown().Start(1.0f, [this] { ++ends; });
    level->StopActivePuzzle();
    Seconds(1.5f);
    EXPECT_TRUE(scenePuzzle->gameObject()->ActiveSelf());
    EXPECT_FALSE(scenePuzzle->Countdown().Running());
    EXPECT_EQ(ends, 1);
}

TEST_F(ClockTest, RestartClearsTheClockEvenFromItsOwnEnd) {
    // The symbol series: running out of time restarts the puzzle, whose start is untimed.
    clock().Start(0.5f, [this] {
        ++ends;
        puzzle->Restart();
    });
    Seconds(0.6f);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(clock().Running());
    EXPECT_EQ(clock().Duration(), 0.0f);

    // Restarted mid-count: nothing fires; a new count has its full time.
    StartClock(1.0f);
    Seconds(0.8f);
    puzzle->Restart();
    Seconds(0.5f);
    EXPECT_EQ(ends, 1);
    StartClock(1.0f);
    Seconds(0.8f);
    EXPECT_EQ(ends, 1);
    Seconds(0.3f);
    EXPECT_EQ(ends, 2);

    // A count started again from its own end action runs on.
    clock().Start(0.3f, [this] {
        if (++ends < 4) StartClock(0.3f);
    });
    Seconds(1.0f);
    EXPECT_EQ(ends, 4);
}

TEST_F(ClockTest, APuzzleGoneMidCountEndsItQuietly) {
    StartClock(0.5f);
    Destroy(puzzle->gameObject());
    Seconds(1.0f);
    EXPECT_EQ(ends, 0);
}

TEST_F(ClockTest, LivesAreLostOneByOneAndRefilledByRestart) {
    PuzzleLives& lives = puzzle->Lives();
    std::vector<int> seen;
    int out = 0;
    lives.OnChanged.Add([&seen](int left) { seen.push_back(left); });
    lives.OnOutOfLives.Add([&out] { ++out; });
    lives.Reset(3);
    EXPECT_EQ(lives.Lose(), 2);
    lives.Lose();
    EXPECT_EQ(out, 0);
    EXPECT_EQ(lives.Lose(), 0);
    EXPECT_EQ(out, 1);
    EXPECT_EQ(lives.Lose(), 0) << "never below none";
    EXPECT_EQ(out, 2) << "a loss with none left still tells the game, which resets";
    EXPECT_EQ(seen, (std::vector<int>{3, 2, 1, 0}));
    puzzle->Restart();
    EXPECT_EQ(lives.Remaining(), 3);
    EXPECT_EQ(seen.back(), 3);
}
