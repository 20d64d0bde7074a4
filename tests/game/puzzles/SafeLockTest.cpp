// The latch safe: each right number opens its latch, a wrong one (also one the dial only passes)
// is told as a failure, closes every latch and leaves the dial where it is; numbers entered are
// passed freely; a restart turns the dial back. The lesson circles the dial once per change of
// direction and starts over after a failure.
#include "PuzzleFixture.h"

#include "game/level/Tutorial.h"
#include "game/level/TutorialManager.h"
#include "game/puzzles/common/MultiStagePuzzleHelper.h"
#include "game/puzzles/controls/Knob.h"
#include "game/puzzles/controls/ControlsTypes.h"
#include "game/puzzles/safe/SafeLockPuzzle.h"
#include "game/puzzles/safe/SafeLockTutorialStep.h"

using namespace engine;
using namespace game;
using namespace Puzzles::Common;

// Builds a safe in code instead of loading a scene, and records in told the states the safe
// announces. The fails and completes counters come from the base fixture.
class SafePlay : public PuzzleFixture {
protected:
    SafeLockPuzzle* safe = nullptr;
    PuzzleActivator* act = nullptr;
    PuzzleItem* dial = nullptr;
    Puzzles::Controls::Knob* knob = nullptr;
    std::vector<PuzzleItem*> latches;
    std::vector<PuzzleState> told;
    Subscription telling;

    void SetUp() override {
        PuzzleFixture::SetUp();
        Puzzles::Controls::RegisterTypes();
        RegisterSafeTypes();
    }

    /// A dial of `numbers` numbers, 360 / numbers degrees apart, and a latch per number.
    void Build(const std::vector<int32_t>& code, int numbers = 10, int32_t start = 0) {
        MakeCamera();
        level = MakeLevel();
        auto* root = GameObject::Create("Safe");
        // The root goes inactive before any component is added, so the private fields below are
        // filled in while the safe is not yet running.
        root->SetActive(false);
        safe = root->AddComponent<SafeLockPuzzle>();
        auto* dialGo = GameObject::Create("Dial", root->transform());
        dial = dialGo->AddComponent<SafeLockPuzzleItem>();
        FieldOf<int32_t>(dial, "PuzzleItem", "_statesLimit") = numbers;
        // The dial's start state and the knob's start angle further down come from the same number
        // and must agree: start 2 of 6 gives state 2 and 2 * 360 / 6 = 120 degrees.
        FieldOf<int32_t>(dial, "PuzzleItem", "_state") = start;
        knob = dialGo->AddComponent<Puzzles::Controls::Knob>();
        std::vector<int> angles;
        // Integer division, exact for the sizes used here: 10 numbers give 0, 36, ... 324 and 6
        // give 0, 60, ... 300. A count that does not divide 360 would be cut down to whole
        // degrees, while the range below keeps its fraction.
        for (int i = 0; i < numbers; ++i) angles.push_back(i * 360 / numbers);
        FieldOf<std::vector<int>>(knob, "Knob", "_stateAngles") = angles;
        FieldOf<float>(knob, "Knob", "_stateAngleRange") = 360.0f / static_cast<float>(numbers);
        FieldOf<int>(knob, "Knob", "_startLeverAngle") = start * 360 / numbers;
        auto* group = GameObject::Create("Latches", root->transform())->AddComponent<PuzzleItemGroup>();
        for (int i = 0; i < numbers; ++i) {
            auto* latch = GameObject::Create("Latch" + std::to_string(i), group->transform())->AddComponent<SafeLockLatch>();
            FieldOf<Vector3>(latch, "SafeLockLatch", "_unlockedPos") = Vector3(1.0f, 0.0f, 0.0f);
            latches.push_back(latch);
        }
        FieldOf<Ref<PuzzleItem>>(safe, "SafeLockPuzzle", "_knob").Reset(dial);
        FieldOf<Ref<PuzzleItemGroup>>(safe, "SafeLockPuzzle", "_latchesGroup").Reset(group);
        FieldOf<std::vector<int32_t>>(safe, "SafeLockPuzzle", "_validSequence") = code;
        act = MakeActivator(safe);
        level->StartPuzzle(act);
        // Subscribed after StartPuzzle, so told holds nothing from the start itself.
        telling = safe->OnChangeState.Subscribe([this](PuzzleState s) { told.push_back(s); });
    }

    /// Turns the dial one number at a time, as a turning finger passes them.
    void TurnTo(int32_t number, int step) {
        while (dial->State() != number) dial->SetState(dial->State() + step);
    }
};

TEST_F(SafePlay, RightNumbersOpenTheirLatchesAndAWrongOneFailsAndClosesThem) {
    Build({3, 7, 2});
    TurnTo(3, +1);  // passes 1 and 2 first: wrong numbers before any entry only start over
    EXPECT_EQ(safe->CurrentSequence(), (std::vector<int32_t>{3}));
    EXPECT_EQ(latches[3]->State(), 1);
    EXPECT_EQ(fails, 2) << "numbers 1 and 2 were passed on the way";
    // The failures from 1 and 2 were recorded as well; clearing them leaves just what the 5
    // causes.
    told.clear();
    dial->SetState(5);
    // The order matters: the failure is announced first, then the state returns to Undefined,
    // which makes the safe playable again.
    EXPECT_EQ(told, (std::vector<PuzzleState>{PuzzleState::Failed, PuzzleState::Undefined}));
    EXPECT_EQ(latches[3]->State(), 0);
    EXPECT_TRUE(safe->CurrentSequence().empty());
    EXPECT_EQ(dial->State(), 5) << "a dial that failed stays where it is";
    EXPECT_EQ(safe->State(), PuzzleState::Undefined);
}

TEST_F(SafePlay, EnteredNumbersArePassedFreelyAndTheLastOneWins) {
    // The dial starts on 2, the first number of the code, yet that does not count as entered. It
    // has to be turned away and back before latch 2 opens.
    Build({2, 3, 1}, 6, 2);
    // 1 belongs to the code but comes last in it, so entering it first is a failure.
    dial->SetState(1);  // before any entry: wrong
    TurnTo(2, +1);
    TurnTo(3, +1);
    // The opening turn to 1 has already raised the counter, so the way back over 2 is compared
    // with this value instead of 0.
    const int failsSoFar = fails;
    TurnTo(2, -1);  // back over 2, entered already
    EXPECT_EQ(fails, failsSoFar);
    EXPECT_EQ(safe->CurrentSequence(), (std::vector<int32_t>{2, 3}));
    dial->SetState(1);
    EXPECT_EQ(safe->State(), PuzzleState::Completed);
    EXPECT_EQ(completes, 1);
    // 0 is not in the code and would be a failure in a safe still in play; here it must change
    // neither the state nor the latches.
    dial->SetState(0);
    EXPECT_EQ(safe->State(), PuzzleState::Completed) << "a won safe judges no more numbers";
    // An open latch has state 1, so a sum of 3 means that all three are still open.
    EXPECT_EQ(latches[1]->State() + latches[2]->State() + latches[3]->State(), 3);
}

TEST_F(SafePlay, RestartClosesTheLatchesAndTurnsTheDialBack) {
    Build({1, 2}, 6);
    dial->SetState(1);
    ASSERT_EQ(latches[1]->State(), 1);
    told.clear();
    act->RestartPuzzle();
    EXPECT_TRUE(told.empty()) << "a safe in play announces nothing on restart";
    EXPECT_EQ(latches[1]->State(), 0);
    EXPECT_EQ(dial->State(), 0) << "the dial is back at its start";
    // After 1 the safe expects 2, so the dial's way back to 0 would count as a failure if the
    // restart let it be judged.
    EXPECT_EQ(fails, 0) << "turning it back entered nothing";
    EXPECT_TRUE(safe->CurrentSequence().empty());
}

TEST_F(SafePlay, TheLessonCirclesOncePerDirectionAndStartsOverAfterAFailure) {
    Build({1, 2, 0}, 6);
    auto* lessonRoot = GameObject::Create("Lesson");
    auto* step = GameObject::Create("Safe", lessonRoot->transform())->AddComponent<TutorialStepSafeLockMinigame>();
    step->_safeLock.Reset(act);
    // One direction per number of the code {1, 2, 0}. The first two are equal and share one
    // circle; the change from 1 to 0 begins the second, so CurrentStep goes from 0 to 1 once 2 has
    // been entered.
    step->_directionArray = {1, 1, 0};
    step->_sets = {{0, 90, 2}, {90, 90, 2}, {180, -180, 2}};
    // The Tutorial is added last, when its child step already has the safe, the directions and the
    // sets.
    TutorialManager::Instance()->StartTutorial(lessonRoot->AddComponent<Tutorial>());
    auto* tm = TutorialManager::Instance();
    EXPECT_FALSE(tm->CanClickPuzzleItem(dial)) << "nothing moves in the first second";
    // 1.1 s is just past the first second, in which even the dial is refused. From here on the
    // dial is let through while the latches stay refused.
    Seconds(1.1f);
    ASSERT_TRUE(step->Started());
    EXPECT_TRUE(tm->CanClickPuzzleItem(dial));
    EXPECT_FALSE(tm->CanClickPuzzleItem(latches[0]));
    EXPECT_EQ(step->CurrentStep(), 0);
    dial->SetState(1);
    EXPECT_EQ(step->CurrentStep(), 0) << "still clockwise: the same circle";
    // After 1 the code expects 2, so 3 fails and empties the sequence. That is why 1 has to be
    // entered again before 2.
    dial->SetState(3);  // wrong
    EXPECT_EQ(step->CurrentStep(), 0) << "the failure starts the lesson over";
    dial->SetState(1);
    dial->SetState(2);
    EXPECT_EQ(step->CurrentStep(), 1) << "the way round changes for the last number";
    dial->SetState(1);  // entered: passed over
    dial->SetState(0);
    // A few more frames run before the win and the end of the lesson are checked.
    Seconds(0.1f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(tm->IsTutorialActive()) << "the safe's win ends the lesson";
}
