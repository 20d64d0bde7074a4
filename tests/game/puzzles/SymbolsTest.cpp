// The symbol series against the clock: targets in order, the first untimed and each later one
// on the puzzle's countdown; running out sends the player back to the first target; a lesson
// plays the targets without the clock and gives the dial back when it ends.
#include "PuzzleFixture.h"

#include "engine/ui/Image.h"
#include "game/level/Tutorial.h"
#include "game/level/TutorialManager.h"
#include "game/puzzles/symbols/SymbolsPuzzle.h"
#include "game/puzzles/symbols/SymbolsPuzzleTimer.h"
#include "game/puzzles/symbols/SymbolsTutorialStep.h"

using namespace engine;
using namespace game;
using namespace Puzzles::Common;

// Plays a symbol series of two knobs and three targets through real frames. SetUp builds the
// puzzle and starts it through its activator; the tests then turn knobs, let time pass with
// Seconds and read the current target, the countdown and the state. Knob turns are judged at once,
// while the step to the next target waits for the flash, so most tests wait after a match before
// they turn again. The targets lie one turn apart: (0, 0) to (1, 0), to (1, 1), to (0, 1).
class SymbolsPlay : public PuzzleFixture {
protected:
    SymbolsPuzzle* series = nullptr;
    SymbolsPuzzleTimer* timer = nullptr;
    PuzzleActivator* act = nullptr;
    std::vector<SymbolsPuzzleKnob*> knobs;
    std::vector<SymbolsPuzzleTarget*> targets;

    void SetUp() override {
        PuzzleFixture::SetUp();
        RegisterSymbolsTypes();
        level = MakeLevel();
        auto* root = GameObject::CreateUI("Symbols");
        // The root stays inactive until its knobs, targets and timer reference are in place, so
        // the series is started only once it is fully assembled.
        root->SetActive(false);
        for (int i = 0; i < 2; ++i)
            knobs.push_back(GameObject::CreateUI("Knob" + std::to_string(i), root->transform())->AddComponent<SymbolsPuzzleKnob>());
        // Three targets: (1, 0), then (1, 1), then (0, 1).
        for (const auto& want : std::vector<std::vector<int32_t>>{{1, 0}, {1, 1}, {0, 1}}) {
            auto* go = GameObject::CreateUI("Target" + std::to_string(targets.size()), root->transform());
            go->AddComponent<ui::Image>();
            auto* target = go->AddComponent<SymbolsPuzzleTarget>();
            // Entry i is the state wanted of knob i, so each list needs as many entries as there
            // are knobs.
            target->ItemsState = want;
            targets.push_back(target);
        }
        auto* dial = GameObject::CreateUI("Dial", root->transform());
        dial->AddComponent<ui::Image>();
        timer = dial->AddComponent<SymbolsPuzzleTimer>();
        series = root->AddComponent<SymbolsPuzzle>();
        FieldOf<Ref<SymbolsPuzzleTimer>>(series, "SymbolsPuzzle", "_timer").Reset(timer);
        act = MakeActivator(series);
        level->StartPuzzle(act);
        Frame();
    }
    /// A knob turned as its control turns it: only while it is not locked.
    void Turn(int knob, int state) {
        auto* k = knobs[static_cast<size_t>(knob)];
        // A turn on a locked knob is dropped without a failure, so a test that turns too early
        // sees the old state.
        if (k->Active()) k->SetState(state);
    }
    void Set(int a, int b) {
        // The knobs turn one after the other, and a match can fall between them: from zeros,
        // Set(1, 0) already matches on its first turn and the second changes nothing.
        Turn(0, a);
        Turn(1, b);
    }
    bool Shown(int i) { return targets[static_cast<size_t>(i)]->gameObject()->ActiveSelf(); }
};

TEST_F(SymbolsPlay, LaterTargetsAreTimedAndRunningOutStartsTheSeriesAgain) {
    ASSERT_TRUE(Shown(0));
    EXPECT_FALSE(Shown(1));
    EXPECT_FALSE(series->Countdown().Running()) << "the first target is never timed";
    Set(1, 0);
    EXPECT_TRUE(knobs[0]->Locked() && knobs[1]->Locked()) << "a match locks the knobs";
    // Long enough for the flash to end; until then the knobs are locked and the old target is
    // still the current one.
    Seconds(0.6f);
    ASSERT_TRUE(Shown(1)) << "the next target after the green flash";
    EXPECT_FALSE(knobs[0]->Locked());
    EXPECT_TRUE(series->Countdown().Running());
    EXPECT_FLOAT_EQ(series->Countdown().Duration(), 10.0f);
    // At least 6.5 of the clock's 10 seconds are gone here, so a little over three remain. One
    // more second brings it inside the last three, and another 2.6 make at least 10.1, past the
    // end.
    Seconds(6.5f);
    EXPECT_FALSE(timer->Alert());
    Seconds(1.0f);
    EXPECT_TRUE(timer->Alert()) << "red in the last three seconds";
    Seconds(2.6f);
    EXPECT_EQ(series->Current(), 0) << "time out: back to the first target";
    EXPECT_TRUE(Shown(0));
    EXPECT_FALSE(Shown(1));
    EXPECT_EQ(knobs[0]->State(), 0);
    EXPECT_FALSE(series->Countdown().Running()) << "and untimed again";
    // Running out is not a loss: the puzzle stays undecided and can be played on from the first
    // target.
    EXPECT_EQ(series->State(), PuzzleState::Undefined);
}

TEST_F(SymbolsPlay, TheLastMatchWinsOnceItsFlashIsOver) {
    Set(1, 0);
    Seconds(0.6f);
    // One turn is enough, since knob 0 still stands at 1 from the first target: (1, 0) becomes (1,
    // 1).
    Turn(1, 1);
    Seconds(0.6f);
    EXPECT_TRUE(Shown(2));
    Turn(0, 0);
    EXPECT_EQ(series->State(), PuzzleState::Undefined) << "the last target flashes green first";
    // The two waits bracket the end of the flash: no completion is reported after 0.3 s, exactly
    // one by 0.6 s.
    Seconds(0.3f);
    EXPECT_EQ(completes, 0);
    Seconds(0.3f);
    EXPECT_EQ(series->State(), PuzzleState::Completed);
    EXPECT_TRUE(series->Finished());
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(series->Countdown().Running()) << "no clock after the win";
}

TEST_F(SymbolsPlay, ARestartDuringTheGreenFlashLeavesASeriesThatCanBeWon) {
    Set(1, 0);
    ASSERT_TRUE(series->TargetCompleting());
    act->RestartPuzzle();
    EXPECT_FALSE(series->TargetCompleting());
    // Longer than the flash, so a step left pending by the restart would have moved Current to 1
    // by now.
    Seconds(1.0f);
    EXPECT_EQ(series->Current(), 0) << "the cancelled flash does not move the series on";
    // Turn drops turns on locked knobs, so reaching the second target also shows that the restart
    // freed them.
    Set(1, 0);
    Seconds(0.6f);
    EXPECT_EQ(series->Current(), 1) << "a new match is heard";
}

TEST_F(SymbolsPlay, TheLessonPlaysTargetsWithoutTheClockAndGivesTheDialBack) {
    auto* lessonRoot = GameObject::Create("Lesson");
    auto* step = GameObject::Create("Symbols", lessonRoot->transform())->AddComponent<TutorialStepHieroglyphMinigame>();
    step->symbolsPuzzle.Reset(act);
    // The lists are read by step: knob 0 to 1, knob 1 to 1, knob 0 back to 0. Each step meets the
    // next of the three targets.
    step->FirstKnobStates = {1, 9, 0};
    step->SecondKnobStates = {9, 1, 9};
    step->Clockwise = {1, 0, 1};
    TutorialManager::Instance()->StartTutorial(lessonRoot->AddComponent<Tutorial>());
    EXPECT_FALSE(timer->Enabled()) << "no clock while the player is taught";
    Seconds(1.1f);
    EXPECT_FALSE(knobs[0]->Locked());
    EXPECT_TRUE(knobs[1]->Locked()) << "only the knob the hand turns is free";
    Turn(0, 1);
    // A single frame instead of the usual 0.6 s: the check below would fail if a lesson played the
    // flash.
    Frame();
    EXPECT_EQ(series->Current(), 1) << "in a lesson the next target follows at once";
    EXPECT_FALSE(series->Countdown().Running());
    EXPECT_EQ(step->CurrentStep(), 1);
    EXPECT_TRUE(knobs[0]->Locked() && !knobs[1]->Locked()) << "the other knob's turn";
    Turn(1, 1);
    Frame();
    EXPECT_EQ(step->CurrentStep(), 2);
    Turn(0, 0);
    Frame();
    EXPECT_EQ(series->State(), PuzzleState::Completed);
    EXPECT_FALSE(TutorialManager::Instance()->IsTutorialActive()) << "the script's end ends the lesson";
    EXPECT_TRUE(timer->Enabled()) << "the dial is back";
    EXPECT_FALSE(knobs[0]->Locked() || knobs[1]->Locked());
}

TEST_F(SymbolsPlay, ClosingDuringTheFlashMovesOnAndTheClockWaitsForTheReopen) {
    Set(1, 0);
    level->StopActivePuzzle();
    // Had the clock run while closed, these three seconds would show in the 10 s expected below.
    Seconds(3.0f);
    EXPECT_EQ(series->Current(), 1) << "the series is not left stuck on the matched target";
    EXPECT_FLOAT_EQ(series->Countdown().Remaining(), 10.0f) << "no time passes while closed";
    level->StartPuzzle(act);
    Seconds(2.0f);
    EXPECT_NEAR(series->Countdown().Remaining(), 8.0f, 0.1f);
    Turn(0, 1);
    Turn(1, 1);
    Seconds(0.6f);
    EXPECT_EQ(series->Current(), 2);
}
