// The tutorial engine: steps run one at a time, the gates follow the running step, and the HUD
// buttons follow the kind of tutorial (the opening lesson or a hint).
#include "GateStep.h"
#include "LevelFixture.h"
#include "game/level/Swipeable.h"

namespace {

using namespace engine;
using namespace game;
using V = std::vector<std::string>;

// The hooks installed here add to the `calls` log of the base fixture, so a test can compare one
// ordered list that covers buttons handled by both classes. Speech goes to `lines` instead, which
// keeps text out of those exact comparisons.
class TutorialTest : public LevelFixture {
protected:
    V lines;  ///< what the speech panel was asked to show ("" hides it)

    void SetUp() override {
        LevelFixture::SetUp();
        auto& h = Hooks();
        h.enableHintButton = [this](bool on) { calls.push_back(on ? "hint:on" : "hint:off"); };
        h.enableStopHintButton = [this] { calls.push_back("stopHint:on"); };
        h.disableInventoryButton = [this] { calls.push_back("inventoryButton:off"); };
        h.restartActivePuzzle = [this] { calls.push_back("puzzle:restart"); };
        h.changeTutorialText = [this](const std::string& text, CharacterMood, bool, Vector2) {
            lines.push_back(text);
        };
        // The hooks are in place before the level is built, so building it may already record
        // something. Emptying both logs here lets each test count only what it causes itself.
        level = MakeLevel();
        Take();
        lines.clear();
    }
    TutorialManager* Manager() { return TutorialManager::Instance(); }

    Level* level = nullptr;
};

// The same gates are asked twice, first with no tutorial and then under a step that overrides
// nothing, so the answers flip from allowed to refused. The null arguments show that these answers
// do not depend on which item is asked about.
TEST_F(TutorialTest, WithoutATutorialEveryGateAllowsAndTheBaseStepBlocksEverything) {
    auto* tm = Manager();
    auto* clickable = MakeClickable("Box", {0, 0, 0}, nullptr);
    auto* swipeable = GameObject::Create("Lever")->AddComponent<Swipeable>();
    EXPECT_TRUE(tm->CanClick(clickable));
    EXPECT_TRUE(tm->CanSwipe(swipeable));
    EXPECT_TRUE(tm->CanUseItem(nullptr));
    EXPECT_TRUE(tm->CanClickInventoryButton());
    EXPECT_TRUE(tm->CanClickPuzzleItem(nullptr));
    EXPECT_FALSE(tm->ShouldLockCameraMovementX());
    EXPECT_FALSE(tm->ShouldLockCameraMovementY());
    EXPECT_FALSE(tm->IsCameraMovementLocked());

    auto* lesson = MakeGateTutorial("Lesson", 2);
    // Only the second step blocks the camera. While step 0 runs, the camera is free but the
    // look-ahead already reports the coming block.
    GateAt(lesson, 1)->BlockCamera = true;
    tm->StartTutorial(lesson);
    EXPECT_FALSE(tm->CanClick(clickable));
    EXPECT_FALSE(tm->CanSwipe(swipeable));
    EXPECT_FALSE(tm->CanUseItem(nullptr));
    EXPECT_FALSE(tm->CanClickInventoryButton());
    EXPECT_FALSE(tm->CanClickPuzzleItem(nullptr));
    EXPECT_FALSE(tm->IsCameraMovementLocked()) << "the camera turns unless the step blocks it";
    EXPECT_TRUE(tm->ShouldBlockCameraOnNextStep());

    // Step 1 is now the running step, so its own flag locks the camera. It is also the last of the
    // two, so the look-ahead has no further step to report and turns false.
    GateAt(lesson, 0)->CompleteStep();
    EXPECT_TRUE(tm->IsCameraMovementLocked());
    EXPECT_FALSE(tm->ShouldBlockCameraOnNextStep());
}

TEST_F(TutorialTest, StepsRunInOrderWithTheirObjectsAndLines) {
    auto* lesson = MakeGateTutorial("Lesson", 3);
    auto* highlight = GameObject::Create("Highlight");
    highlight->SetActive(false);
    GateAt(lesson, 0)->TutorialText = "TUT_HELLO";
    GateAt(lesson, 0)->StepObjects.emplace_back(highlight);
    int startEvents = 0, endEvents = 0;
    GateAt(lesson, 1)->onStartStepEvent.AddListener([&] { ++startEvents; });
    GateAt(lesson, 1)->onEndStepEvent.AddListener([&] { ++endEvents; });
    // The flag is set after the listeners are attached, so the zero total checked below comes from
    // the skip and not from missing listeners.
    GateAt(lesson, 1)->SetSkipStep(true);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(GateAt(lesson, i)->gameObject()->ActiveSelf()) << "idle until its turn";

    Manager()->StartTutorial(lesson);
    EXPECT_TRUE(GateAt(lesson, 0)->gameObject()->ActiveSelf());
    EXPECT_TRUE(highlight->ActiveSelf());
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_FALSE(lines.back().empty()) << "the key's line (or its placeholder) shows";

    GateAt(lesson, 0)->CompleteStep();
    EXPECT_FALSE(highlight->ActiveSelf());
    EXPECT_FALSE(GateAt(lesson, 0)->gameObject()->ActiveSelf());
    EXPECT_EQ(GateAt(lesson, 0)->ended, 1);
    EXPECT_EQ(lines.back(), "") << "a step without a line hides the panel";
    GateAt(lesson, 1)->CompleteStep();
    // Neither counter can go down, so a sum of zero proves that both are zero.
    EXPECT_EQ(startEvents + endEvents, 0) << "a skipped step runs neither event list";

    // The subscription is made only before the last step is completed, so the count of 1 belongs
    // to the end of the whole tutorial.
    int completed = 0;
    auto sub = lesson->OnComplete.Subscribe([&] { ++completed; });
    GateAt(lesson, 2)->CompleteStep();
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(Manager()->IsTutorialActive());
    EXPECT_EQ(lesson->CurrentStep(), GateAt(lesson, 2)) << "the finished tutorial keeps its last step";

    // The finished tutorial still points at step 2, so a restart has an old current step to deal
    // with. Its `ended` count must stay at 1, while step 0 goes from one start to two.
    Manager()->StartTutorial(lesson);
    EXPECT_EQ(GateAt(lesson, 2)->ended, 1) << "starting again does not end the old last step twice";
    EXPECT_EQ(GateAt(lesson, 0)->started, 2);
}

// The stored index names the step before the first one to run: 0 starts at step 1, and 1 starts at
// step 2. Values below zero all start at step 0, so -7 behaves like -1.
TEST_F(TutorialTest, StartStepIndexRunsFromTheStepAfterIt) {
    struct Case {
        int startIndex;
        int firstStep;
    };
    for (Case c : {Case{-1, 0}, Case{-7, 0}, Case{0, 1}, Case{1, 2}}) {
        auto* t = MakeGateTutorial("T", 3);
        t->SetStartStepIndex(c.startIndex);
        Manager()->StartTutorial(t);
        EXPECT_EQ(t->CurrentStep(), GateAt(t, c.firstStep)) << "StartStepIndex " << c.startIndex;
        // Without this stop the next case would start by interrupting a running tutorial, which is
        // a different path from a fresh start.
        Manager()->StopTutorial();
    }
}

// Both lists are compared in order, so moving a HUD call within the start or end sequence fails
// this test even when the final button states are the same. The camera is not focused here, which
// is why the end hides the back button and brings the inventory button back.
TEST_F(TutorialTest, AHintSwapsTheHintButtonForStopAndGivesItBack) {
    auto* hint = MakeGateTutorial("Hint", 1);
    Manager()->StartTutorial(hint);
    EXPECT_EQ(Take(), (V{"hint:off", "stopHint:on", "puzzle:restart", "back:off"}));
    GateAt(hint, 0)->CompleteStep();
    EXPECT_EQ(Take(), (V{"hint:on", "back:off", "inventoryButton"}));
}

// Unlike a hint, this kind of tutorial never shows the stop button and switches the inventory
// button off explicitly. Each round ends the lesson with the camera in a different place.
TEST_F(TutorialTest, TheOpeningLessonHidesBackAndBarButtonsAndEndsByWhereTheCameraIs) {
    for (bool focused : {false, true}) {
        auto* lesson = MakeGateTutorial<StartTutorial>("Lesson", 1);
        Manager()->StartTutorial(lesson);
        EXPECT_TRUE(Manager()->IsStartTutorial());
        EXPECT_EQ(Take(), (V{"hint:off", "back:off", "inventoryButton:off", "puzzle:restart", "back:off"}));
        // The focus is made after the start, so the end must look at where the camera is now and
        // not at where it was when the lesson began. The calls made by focusing are dropped.
        if (focused) {
            level->Focus(MakeTarget("Well", false));
            Take();
        }
        GateAt(lesson, 0)->CompleteStep();
        // A focused camera needs the back button to leave the close view, so the inventory button
        // is not brought back. Unfocused, it is the other way round.
        const V expected = focused ? V{"hint:on", "back:on"} : V{"hint:on", "back:off", "inventoryButton"};
        EXPECT_EQ(Take(), expected);
        // Ends any focus so that the camera state does not carry over into later steps of the
        // test.
        level->EndFocusCompletely();
        Take();
    }
}

// The hint test gets three HUD calls from the same ending. Here the level is completed first, so
// the tutorial still ends but the log must stay empty.
TEST_F(TutorialTest, ATutorialEndingAfterTheLevelIsCompletedLeavesTheHud) {
    auto* hint = MakeGateTutorial("Hint", 1);
    Manager()->StartTutorial(hint);
    level->CompleteLevel();
    Take();
    GateAt(hint, 0)->CompleteStep();
    EXPECT_FALSE(Manager()->IsTutorialActive());
    EXPECT_EQ(Take(), V{});
}

// Interrupting and stopping are told apart by `OnComplete`: the interrupted tutorial does not
// raise it, the stopped one does. Code that waits for `OnComplete` therefore hears nothing when
// another tutorial takes over.
TEST_F(TutorialTest, AnotherTutorialInterruptsTheFirstSilentlyAndStopRaisesTheEnd) {
    auto* first = MakeGateTutorial("First", 2);
    auto* second = MakeGateTutorial("Second", 2);
    int firstDone = 0, secondDone = 0;
    auto s1 = first->OnComplete.Subscribe([&] { ++firstDone; });
    auto s2 = second->OnComplete.Subscribe([&] { ++secondDone; });
    int endEvents = 0;
    GateAt(first, 0)->onEndStepEvent.AddListener([&] { ++endEvents; });

    Manager()->StartTutorial(first);
    Manager()->StartTutorial(second);
    EXPECT_EQ(endEvents, 1) << "the interrupted step ends with its end events";
    EXPECT_EQ(firstDone, 0);
    // An interrupted tutorial drops its current step, whereas one that runs to its end keeps the
    // last step.
    EXPECT_EQ(first->CurrentStep(), nullptr);
    EXPECT_EQ(Manager()->CurrentTutorial(), second);

    lines.clear();
    Manager()->StopTutorial();
    EXPECT_EQ(secondDone, 1);
    EXPECT_EQ(lines, V{""}) << "stopping clears the speech panel";
    EXPECT_FALSE(Manager()->IsTutorialActive());
    // Stopping during step 0 must not move on to step 1 on the way out.
    EXPECT_EQ(GateAt(second, 1)->started, 0);
}

// Completion happens inside `StartTutorial`, so a listener has to be subscribed before the call.
// The click gate is open again right afterwards.
TEST_F(TutorialTest, ATutorialWithoutStepsCompletesAtOnceAndHoldsNoInput) {
    auto* empty = GameObject::Create("Empty")->AddComponent<Tutorial>();
    int done = 0;
    auto sub = empty->OnComplete.Subscribe([&] { ++done; });
    Manager()->StartTutorial(empty);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(Manager()->IsTutorialActive());
    EXPECT_TRUE(Manager()->CanClick(nullptr));
}

TEST_F(TutorialTest, BackAndHintPressesGoToTheRunningStepOnly) {
    auto* lesson = MakeGateTutorial("Lesson", 1);
    Manager()->StartTutorial(lesson);
    // Drops the HUD calls of the start, so the empty list expected at the end speaks only for the
    // two presses.
    Take();
    level->OnBackButtonClick();
    level->OnHintButtonClick();
    EXPECT_EQ(GateAt(lesson, 0)->backPresses, 1);
    EXPECT_EQ(GateAt(lesson, 0)->hintPresses, 1);
    EXPECT_EQ(Take(), V{}) << "no window opens while a tutorial runs";
}

// The destroyed step keeps its place in the numbering: completing step 0 moves the index from 0 to
// 2, and the tutorial stays active because step 2 can still run.
TEST_F(TutorialTest, ADestroyedStepIsPassedOver) {
    auto* lesson = MakeGateTutorial("Lesson", 3);
    DestroyImmediate(GateAt(lesson, 1)->gameObject());
    Manager()->StartTutorial(lesson);
    auto* first = lesson->CurrentStep();
    first->CompleteStep();
    EXPECT_EQ(lesson->StepIndex(), 2);
    EXPECT_TRUE(Manager()->IsTutorialActive());
}

}  // namespace
