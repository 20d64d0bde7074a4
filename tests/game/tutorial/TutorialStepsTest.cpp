// The step kinds on the inventory test level: what each lets through, what completes it, and
// the pointing hand's paths.
#include "../inventory/InventoryFixture.h"
#include "engine/meta/Reflect.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/inventory/DragItemTarget.h"
#include "game/level/Clickable.h"
#include "game/level/InputManager.h"
#include "game/level/TutorialManager.h"
#include "game/persistence/PrefKeys.h"
#include "game/tutorial/CameraSteps.h"
#include "game/tutorial/ClickSteps.h"
#include "game/tutorial/InventorySteps.h"
#include "game/tutorial/SimpleSteps.h"
#include "game/tutorial/UITutorialFingers.h"

#include <gtest/gtest.h>

using namespace game;
using inventory_test::LoadItem;

namespace {

// ---- the hand ----

class FingersTest : public inventory_test::WorldFixture {
protected:
    // The hand's field is filled by its name through the reflection registry, as a loaded scene
    // would fill it, so renaming _arrowStatic or changing its type breaks this setup. The lookup
    // is repeated after RegisterType because an earlier test in the same process may or may not
    // have registered the class already.
    void SetUp() override {
        WorldFixture::SetUp();
        auto* root = engine::GameObject::Create("Fingers");
        fingers = root->AddComponent<UITutorialFingers>();
        hand = engine::GameObject::Create("ArrowStatic", root->transform());
        const auto* info = engine::meta::Registry::Get().FindClass("UITutorialFingers");
        if (!info) {
            UITutorialFingers::RegisterType();
            info = engine::meta::Registry::Get().FindClass("UITutorialFingers");
        }
        // The registry hands back an untyped address, so the cast must match the field's declared
        // type exactly; the compiler cannot check it.
        static_cast<engine::Ref<engine::GameObject>*>(info->FindField("_arrowStatic")->access(fingers))->Reset(hand);
        fingers->SetArrowStatic(true);
    }
    UITutorialFingers* fingers = nullptr;
    engine::GameObject* hand = nullptr;
};

// The speed comes from length over duration: 300 units in 1.5 s give 200 a second. The first half
// second therefore moves the hand 100 units, which also shows that the first pass starts without a
// pause.
TEST_F(FingersTest, APathLoopsAtItsSpeedWithAPauseAtTheStartOfEachPass) {
    fingers->SetArrowStaticAnimateFromTo({0, 0, 0}, {300, 0, 0}, 1.5f);
    EXPECT_FLOAT_EQ(fingers->Speed(), 200.0f);
    fingers->StepPath(0.5f);
    EXPECT_NEAR(hand->transform()->Position().x, 100.0f, 1e-3);
    fingers->StepPath(1.0f);
    EXPECT_FLOAT_EQ(hand->transform()->Position().x, 0.0f) << "back at the start after the pass";
    fingers->StepPath(0.2f);
    EXPECT_FLOAT_EQ(hand->transform()->Position().x, 0.0f) << "a quarter-second pause";
    // After the 0.2 s step, 0.05 s of the pause is left. This step ends the pause but does not
    // move the hand with the time left over, so the next 0.1 s alone gives 0.1 * 200 = 20 units.
    // Carrying the remainder over would give 30.
    fingers->StepPath(0.1f);
    fingers->StepPath(0.1f);
    EXPECT_NEAR(hand->transform()->Position().x, 20.0f, 1e-3);

    fingers->UpdateArrowStaticAnimateFromTo({0, 50, 0}, {300, 50, 0});
    EXPECT_EQ(fingers->Path()[1], engine::Vector3(300, 50, 0)) << "a moving target moves the ends in place";
}

// The arc may cross 360 in either direction. With one-degree steps, 350 to 10 gives 351 up to 369,
// which is 19 points ending at 9, so the start angle itself is not a point. 90 to 0 goes down from
// 89 to 2, which is 88 points, and 0 to -90 goes from 359 to 272, also 88.
TEST_F(FingersTest, TheShorterArcStepsOneDegreeAndStopsWithinTwo) {
    struct Case {
        float start, end;
        size_t points;  // 0: the hand hides
        float lastAngle;
    };
    for (Case c : {Case{350, 10, 19, 9}, Case{10, 11, 0, 0}, Case{90, 0, 88, 2}, Case{0, -90, 88, 272}}) {
        // The case too short for a path hides the hand, so it is shown again before every arc;
        // otherwise one case would leak into the next.
        fingers->SetArrowStatic(true);
        fingers->AnimateArc({0, 0, 0}, 100.0f, 50.0f, c.start, c.end);
        if (c.points == 0) {
            EXPECT_FALSE(hand->ActiveSelf()) << c.start << "->" << c.end;
            continue;
        }
        ASSERT_EQ(fingers->Path().size(), c.points) << c.start << "->" << c.end;
        engine::Vector3 last = fingers->Path().back();
        // The arc is centred on the origin, so atan2 of a point gives its angle directly. The
        // result lies between -180 and 180, hence the added 360: a last point at 272 comes back as
        // -88.
        float deg = std::atan2(last.y, last.x) * 180.0f / 3.14159265f;
        if (deg < 0) deg += 360.0f;
        EXPECT_NEAR(deg, c.lastAngle, 1e-2) << c.start << "->" << c.end;
    }
}

TEST(AngleHelpers, NormaliseBetweenAndTurnDirection) {
    // Normalised angles run from just above 0 up to and including 360, so zero itself becomes 360.
    // 725.5 loses two full turns and gives 5.5.
    EXPECT_FLOAT_EQ(NormalizeAngle(0), 360.0f);
    EXPECT_FLOAT_EQ(NormalizeAngle(-10), 350.0f);
    EXPECT_FLOAT_EQ(NormalizeAngle(725.5f), 5.5f);
    // A window of 40 degrees around 350 wraps past 360.
    for (float yaw : {330.0f, 345.0f, 360.0f, 0.5f, 10.0f}) EXPECT_TRUE(AngleIsBetweenAngles(yaw, 330, 370)) << yaw;
    // Both ends of the window belong to it: 330 and 10 (taken as 370) pass above, while 329 and 11
    // (taken as 371) lie one degree outside.
    for (float yaw : {329.0f, 11.0f, 180.0f}) EXPECT_FALSE(AngleIsBetweenAngles(yaw, 330, 370)) << yaw;
    EXPECT_EQ(TurnDir(90, 90), 0);
    EXPECT_EQ(TurnDir(10, 20), -1) << "a difference above pi (in degrees) turns the sign";
    EXPECT_EQ(TurnDir(10, 12), 1);
    EXPECT_EQ(TurnDir(20, 10), 1);
}

// ---- steps on the level ----

class StepsTest : public inventory_test::BarFixture {
protected:
    void SetUp() override {
        BarFixture::SetUp();
        manager = TutorialManager::Instance();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use manager
        // without checking it.
        ASSERT_NE(manager, nullptr);
    }

    /// A tutorial whose one step is a new T, set up by `configure` before the tutorial wakes.
    template <typename T>
    T* OneStep(const std::function<void(T*)>& configure = nullptr) {
        // The step is added and configured first and the Tutorial component last, so that the
        // tutorial finds a finished step below it when it wakes. Each call builds a new Lesson
        // object and points tutorial at it; the earlier one stays in the scene but Run no longer
        // starts it.
        auto* root = engine::GameObject::Create("Lesson");
        auto* child = engine::GameObject::Create("Step", root->transform());
        auto* step = child->AddComponent<T>();
        if (configure) configure(step);
        tutorial = root->AddComponent<Tutorial>();
        return step;
    }
    void Run() { manager->StartTutorial(tutorial); }
    bool Running() const { return manager->IsTutorialActive(); }

    TutorialManager* manager = nullptr;
    Tutorial* tutorial = nullptr;
};

TEST_F(StepsTest, ObjectClickLetsOnlyItsTargetThroughAndPassesOverADisabledOne) {
    auto* blade = engine::GameObject::Find("Level/Room/Blade")->GetComponent<Clickable>();
    auto* handle = engine::GameObject::Find("Level/Room/Handle")->GetComponent<Clickable>();
    OneStep<TutorialStepObjectClick>([&](auto* s) { s->Clickable.Reset(blade); });
    Run();
    EXPECT_TRUE(manager->CanClick(blade));
    EXPECT_FALSE(manager->CanClick(handle));
    Tap(ObjectOnScreen("Level/Room/Handle"));
    EXPECT_TRUE(Running()) << "a tap elsewhere does nothing";
    Tap(ObjectOnScreen("Level/Room/Blade"));
    EXPECT_FALSE(Running());
    EXPECT_TRUE(Held().Contains(LoadItem("key_blade").get()));

    int events = 0;
    auto* skipped = OneStep<TutorialStepObjectClick>([&](auto* s) {
        s->Clickable.Reset(handle);
        s->onStartStepEvent.AddListener([&] { ++events; });
    });
    // The target is switched off after the step was configured but before the tutorial runs, so
    // the step has to look at Enabled when its turn comes, not when it is set up.
    handle->Enabled = false;
    Run();
    EXPECT_FALSE(Running()) << "a disabled target completes the step at once";
    EXPECT_EQ(events, 0) << "without its scene events";
    EXPECT_FALSE(skipped->SkipStep()) << "ending clears the skip";
}

TEST_F(StepsTest, ObjectClickFoldsTheOpenBarAwayFromATargetUnderIt) {
    // The test needs an open bar whatever state the level starts in. The second that follows gives
    // the bar time to finish moving before its state is checked.
    if (bar->IsHidden()) bar->SwitchInventory(nullptr);
    Seconds(1.0f);
    ASSERT_FALSE(bar->IsHidden());
    auto* handle = engine::GameObject::Find("Level/Room/Handle")->GetComponent<Clickable>();
    OneStep<TutorialStepObjectClick>([&](auto* s) { s->Clickable.Reset(handle); });
    Run();
    Seconds(1.0f);
    EXPECT_FALSE(bar->IsHidden()) << "a target clear of the bar leaves it open";
    // The handle step is still waiting for its tap, so its tutorial is stopped before the next one
    // is started.
    manager->StopTutorial();

    // The camera brought the blade low on screen, under the open bar.
    auto* blade = engine::GameObject::Find("Level/Room/Blade");
    engine::Camera* cam = engine::Camera::main();
    const engine::Vector3 eye = cam->transform()->Position();
    const float distance = glm::length(blade->transform()->Position() - eye);
    auto* panel = engine::GameObject::Find("Canvas/Inventory/Container");
    ASSERT_NE(panel, nullptr);
    const engine::Ray ray = cam->ScreenPointToRay(CentreOf(panel->transform()));
    // The blade moves onto the ray through the middle of the bar's panel, about as far from the
    // camera as before, so it stays in view at a similar size and only its place on screen
    // changes.
    blade->transform()->SetPosition(ray.origin + ray.direction * distance);
    Frame();
    // Checks the setup itself: were the blade not under the bar, the folding expected below would
    // prove nothing.
    ASSERT_TRUE(bar->Covers(ObjectOnScreen("Level/Room/Blade")));
    OneStep<TutorialStepObjectClick>([&](auto* s) { s->Clickable.Reset(blade->GetComponent<Clickable>()); });
    Run();
    Seconds(1.0f);
    EXPECT_TRUE(bar->IsHidden()) << "the bar folds away from the target the hand points at";
    Tap(ObjectOnScreen("Level/Room/Blade"));
    EXPECT_FALSE(Running()) << "and the tap where the hand points reaches it";
}

// Open is derived from the bar's current state, so the test holds whichever way the level starts.
// With an open bar, hidden is false: the first step asks for an open bar and is already satisfied,
// while the second asks for a closed one and has to wait for the click.
TEST_F(StepsTest, SwitchInventoryCompletesAtOnceWhenTheBarIsAlreadyThere) {
    const bool hidden = bar->IsHidden();
    OneStep<TutorialStepSwitchInventory>([&](auto* s) { s->Open = !hidden; });
    Run();
    EXPECT_FALSE(Running());

    OneStep<TutorialStepSwitchInventory>([&](auto* s) {
        s->Open = hidden;
        s->enableInventoryButton = true;
    });
    auto* button = engine::GameObject::Find("Canvas/Inventory/SwitchButton");
    ASSERT_NE(button, nullptr);
    bar->DisableInventoryButton();  // as the opening lesson leaves it
    Run();
    EXPECT_TRUE(Running()) << "waits for the button";
    EXPECT_TRUE(button->ActiveSelf()) << "the button it points at is shown";
    bar->OnInventoryBClick();
    EXPECT_FALSE(Running());
}

// The step notices a combination from the moment it is set up, not just while it is active, which
// brings the count to 1 before the tutorial starts. When its turn comes, it finds the work done,
// raises the event once more and completes, so listeners must cope with being called twice.
TEST_F(StepsTest, ACombinationMadeBeforeItsTurnCompletesTheStepAtOnceAndRaisesItsEventAgain) {
    int combined = 0;
    auto* step = OneStep<TutorialStepCombineItem>([&](auto* s) {
        s->TargetItem = LoadItem("shed_key");
        s->HighlightItem1 = LoadItem("key_blade");
        s->HighlightItem2 = LoadItem("key_handle");
        s->onItemCombined.AddListener([&] { ++combined; });
    });
    const int blade = Add("key_blade");
    const int handle = Add("key_handle");
    level->InventoryCombine(blade, handle);
    EXPECT_TRUE(step->IsItemCombined());
    EXPECT_EQ(combined, 1);
    Run();
    EXPECT_FALSE(Running());
    EXPECT_EQ(combined, 2);
}

TEST_F(StepsTest, UseItemTakesTheItemOnlyOnItsTargetAndKeepsTheBarOpen) {
    auto* door = engine::GameObject::Find("Level/Room/ShedDoor")->GetComponent<DragItemTarget>();
    // A second drag target that the step does not name, to show that the item is refused there.
    auto* other = engine::GameObject::Create("Other")->AddComponent<DragItemTarget>();
    Add("key_blade");
    OneStep<TutorialStepUseItem>([&](auto* s) {
        s->Item = LoadItem("key_blade");
        s->Target.Reset(door);
    });
    Run();
    Seconds(1.0f);
    EXPECT_FALSE(bar->IsHidden());
    EXPECT_TRUE(manager->CanUseItem(door));
    EXPECT_FALSE(manager->CanUseItem(other));
    // While the step runs, the player cannot close the bar that holds the item to be dragged.
    EXPECT_FALSE(manager->CanClickInventoryButton());
    level->OnBackButtonClick();
    EXPECT_FALSE(Running()) << "the back button hands the item over";
}

TEST_F(StepsTest, ZoomCompletesInsideItsWindowAndTheBackButtonSetsIt) {
    auto* input = InputManager::CreateInstance(false);
    struct Case {
        float zoom;
        bool completes;
    };
    for (Case c : {Case{0.39f, false}, Case{0.4f, true}, Case{0.5f, true}, Case{0.6f, true}, Case{0.61f, false}}) {
        input->SetZoomValue(c.zoom);
        OneStep<TutorialStepZoom>([](auto* s) {
            s->ZoomValue = 0.5f;
            s->Range = 0.2f;
        });
        Run();
        Frame();
        EXPECT_EQ(!Running(), c.completes) << c.zoom;
        if (Running()) {
            // For a value outside the window, the back button moves the zoom to ZoomValue itself,
            // not to the nearest edge. It also ends the tutorial, so the next case starts with
            // none running.
            level->OnBackButtonClick();
            EXPECT_FALSE(Running());
            EXPECT_FLOAT_EQ(input->ZoomValue(), 0.5f);
        }
    }
}

TEST_F(StepsTest, TheHintLessonIsStoredEvenWhenInterrupted) {
    // The stored value is cleared first, so the 1 read back can only come from this run and not
    // from an earlier one.
    engine::PlayerPrefs::SetInt(PrefKeys::USE_HINT_FROM_TUTORIAL, 0);
    OneStep<TutorialStepUseHint>();
    Run();
    manager->StopTutorial();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PrefKeys::USE_HINT_FROM_TUTORIAL, 0), 1);
}

TEST_F(StepsTest, DialogGoesOnAtAnyTapWaitPuzzleWaitsForAPuzzle) {
    InputManager::CreateInstance(false);
    OneStep<TutorialStepDialog>();
    Run();
    Frame();
    EXPECT_TRUE(Running());
    Tap({150.0f, 900.0f});  // the sky: no interface under it
    EXPECT_FALSE(Running());

    OneStep<TutorialStepWaitPuzzle>();
    Run();
    // Several frames pass so that a step completing itself on an update would be caught, not just
    // one completing at its start.
    Frame(3);
    EXPECT_TRUE(Running()) << "no puzzle is open";
}

}  // namespace
