// Fingers into taps, swipes, zoom and orbit axes: tap distance, the interface under the finger,
// pinches, axis blocks, swipeable objects, and gestures that end in unusual ways.
#include "LevelFixture.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "game/level/Lever.h"

using namespace engine;
using namespace game;

namespace {

// Plays finger movements into the input system and checks the clicks, zoom, orbit axes and swipes
// that come out. The fixture below makes a camera and a level and counts the input manager's
// events. Most gestures go through the Touch helper; where an axis has to be read for one
// particular movement, the test injects the touch and calls Input::Update itself. SwipeRecorder
// stands in for a swipeable object and only counts its calls.
class SwipeRecorder : public Swipeable {
public:
    int starts = 0, moves = 0, ends = 0;
    void SwipeStart(Vector3) override { ++starts; }
    void Swipe(Vector3) override { ++moves; }
    void SwipeEnd() override { ++ends; }
};

}  // namespace

class InputTest : public LevelFixture {
protected:
    LevelCamera* cam = nullptr;
    Level* level = nullptr;
    InputManager* input = nullptr;
    int clicks = 0, swipeEnds = 0;

    void SetUp() override {
        LevelFixture::SetUp();
        cam = MakeCamera();
        level = MakeLevel();
        input = InputManager::Instance();
        // These listeners write to members of the fixture, which the test framework creates anew
        // for each test, so the counts start at 0.
        input->OnClick.Add([this](Vector2) { ++clicks; });
        input->OnSwipeEnd.Add([this](Vector2) { ++swipeEnds; });
    }
    /// A button-sized image at the bottom left of the screen.
    Vector2 MakeButton() {
        auto* go = GameObject::CreateUI("Canvas");
        go->AddComponent<ui::Canvas>();
        go->AddComponent<ui::GraphicRaycaster>();
        auto* b = GameObject::CreateUI("Button", go->transform());
        auto* rt = static_cast<RectTransform*>(b->transform());
        // With both anchors on the corner, size and position are plain offsets from it, so the
        // returned point lies on the button.
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetSizeDelta({200, 200});
        rt->SetAnchoredPosition({100, 100});
        b->AddComponent<ui::Image>();
        // Brings the layout up to date now, so that a touch in the very next step can already find
        // the image.
        ui::Canvas::ForceUpdateCanvases();
        return {100, 100};
    }
    SwipeRecorder* MakeSwipeable() {
        auto* go = GameObject::Create("Lever");
        // The collider is what the camera's ray hits; without it the component would never be
        // found.
        go->AddComponent<BoxCollider>();
        return go->AddComponent<SwipeRecorder>();
    }
    float AxisX() const { return CameraInput::GetAxis("X"); }
};

TEST_F(InputTest, TapIsATouchThatEndsCloseToItsStart) {
    struct Case {
        float travel;
        int clicks;
    };
    // The cases stand on both sides of the limit: 19 is still a tap, exactly 20 no longer is. The
    // swipe end is reported once either way.
    for (Case c : {Case{0, 1}, Case{19, 1}, Case{20, 0}, Case{300, 0}}) {
        SCOPED_TRACE(c.travel);
        clicks = swipeEnds = 0;
        Touch(TouchPhase::Began, centre);
        Touch(TouchPhase::Moved, centre + Vector2(c.travel, 0));
        Touch(TouchPhase::Ended, centre + Vector2(c.travel, 0));
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(swipeEnds, 1);
    }
}

TEST_F(InputTest, TouchThatBeginsOnTheInterfaceNeverTaps) {
    Vector2 button = MakeButton();
    Touch(TouchPhase::Began, button);
    EXPECT_TRUE(InputManager::UIHovered());
    // A travel of 5 is well inside the tap distance, so only the start on the interface can
    // explain the missing click.
    Touch(TouchPhase::Moved, button + Vector2(5, 0));
    Touch(TouchPhase::Ended, button + Vector2(5, 0));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(InputManager::UIHovered()) << "cleared after the touch ends";
    // The block belongs to that one touch; the next one, away from the button, clicks as usual.
    Tap(centre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, ZoomIsClampedAndHeldWhileFocused) {
    float seen = -1;
    input->OnZoom.Add([&](float z) { seen = z; });
    struct Case {
        float in, stored;
    };
    // Values are clamped to 0..1 before they are stored, and listeners get the clamped value: 1.7
    // arrives as 1, -0.2 as 0. The last case leaves 0.25 as the start for the pinch below.
    for (Case c : {Case{1.7f, 1.0f}, Case{-0.2f, 0.0f}, Case{0.25f, 0.25f}}) {
        input->Zoom(c.in, false);
        EXPECT_FLOAT_EQ(input->ZoomValue(), c.stored);
        EXPECT_FLOAT_EQ(seen, c.stored);
    }
    Input::InjectPinch(1.5f);
    Frame(3);
    EXPECT_GT(input->ZoomValue(), 0.25f) << "spreading the fingers zooms in";

    float before = input->ZoomValue();
    // From here on a pinch is ignored because a target has the focus; only the forced call gets
    // through.
    level->Focus(MakeTarget("A", false));
    Input::InjectPinch(0.5f);
    Frame(3);
    EXPECT_FLOAT_EQ(input->ZoomValue(), before);
    input->Zoom(0.9f, true);
    EXPECT_FLOAT_EQ(input->ZoomValue(), 0.9f) << "forced zoom passes while focused";
}

TEST_F(InputTest, HorizontalAxisFollowsTheFingerUnlessBlocked) {
    Touch(TouchPhase::Began, centre);
    Input::InjectTouch(0, TouchPhase::Moved, centre + Vector2(50, 20));
    Input::Update();
    // The axis is travel / 100 times a factor per axis: 50 gives 3 for X and 20 gives 2 for Y. A
    // name that is neither gives 0.
    EXPECT_FLOAT_EQ(AxisX(), 50.0f / 100.0f * 6.0f);
    EXPECT_FLOAT_EQ(CameraInput::GetAxis("Y"), 20.0f / 100.0f * 10.0f);
    EXPECT_EQ(CameraInput::GetAxis("Z"), 0.0f);

    // No input update follows, yet the value changes: the block is applied when the axis is read,
    // not when the finger moves.
    cam->BlockRightRotation = true;
    EXPECT_EQ(AxisX(), 0.0f) << "right is blocked";
    // Back at the start point the axis reads -3, not 0, because travel is measured from the
    // previous position.
    Input::InjectTouch(0, TouchPhase::Moved, centre);
    Input::Update();
    EXPECT_FLOAT_EQ(AxisX(), -50.0f / 100.0f * 6.0f) << "left still turns";

    // The movement of -3 is still current: blockers hide it while they are held, and it shows
    // again once they are gone.
    input->AddInputBlocker(level);
    input->AddInputBlocker(level);
    EXPECT_EQ(AxisX(), 0.0f);
    input->RemoveInputBlocker(level);
    EXPECT_NE(AxisX(), 0.0f) << "one removal undoes a double add";
}

TEST_F(InputTest, OrbitWaitsForANewTouchAfterAFocusArrives) {
    auto* target = MakeTarget("A", false);
    Touch(TouchPhase::Began, centre + Vector2(400, 0));  // off the target's collider-less area
    Touch(TouchPhase::Ended, centre + Vector2(400, 0));
    level->Focus(target);
    // This finger goes down during the blend and stays down through the arrival, which is the
    // situation the next two checks need.
    Touch(TouchPhase::Began, centre + Vector2(400, 0));
    Input::InjectTouch(0, TouchPhase::Moved, centre + Vector2(430, 0));
    Input::Update();
    EXPECT_EQ(AxisX(), 0.0f) << "still blending in";
    Seconds(1.0f);
    EXPECT_TRUE(target->IsFocused());
    Input::InjectTouch(0, TouchPhase::Moved, centre + Vector2(460, 0));
    Input::Update();
    EXPECT_EQ(AxisX(), 0.0f) << "the finger that was down when the camera arrived does not orbit";
    // Lifting the finger and touching again is what gives the orbit back; waiting alone does not.
    Touch(TouchPhase::Ended, centre + Vector2(460, 0));
    Touch(TouchPhase::Began, centre);
    Input::InjectTouch(0, TouchPhase::Moved, centre + Vector2(30, 0));
    Input::Update();
    EXPECT_NE(AxisX(), 0.0f);
}

TEST_F(InputTest, SwipingAnObjectHoldsTheOrbit) {
    auto* s = MakeSwipeable();
    Touch(TouchPhase::Began, centre);
    Touch(TouchPhase::Moved, centre + Vector2(40, 0));
    EXPECT_TRUE(cam->IsSwipingObject());
    EXPECT_EQ(s->starts, 1);
    EXPECT_EQ(s->moves, 1);
    // The finger has moved 40, which would turn the camera if the object had not claimed the
    // gesture.
    EXPECT_EQ(AxisX(), 0.0f);
    Touch(TouchPhase::Ended, centre + Vector2(40, 0));
    EXPECT_EQ(s->ends, 1);
    EXPECT_FALSE(cam->IsSwipingObject());
}

// However a gesture ends, the swipe ends with it and the orbit comes back.
TEST_F(InputTest, GesturesThatEndOddlyStillEndTheSwipe) {
    Vector2 button = MakeButton();
    auto* s = MakeSwipeable();
    enum class End { Cancelled, OverInterface, SecondFinger };
    for (End how : {End::Cancelled, End::OverInterface, End::SecondFinger}) {
        SCOPED_TRACE(static_cast<int>(how));
        // One recorder serves all three endings, so its count starts over with each.
        s->ends = 0;
        Touch(TouchPhase::Began, centre);
        Touch(TouchPhase::Moved, centre + Vector2(10, 0));
        ASSERT_TRUE(cam->IsSwipingObject());
        switch (how) {
            case End::Cancelled:
                Touch(TouchPhase::Canceled, centre);
                break;
            case End::OverInterface:
                // The finger leaves the object and is lifted over the button, so the release
                // itself lands on the interface.
                Touch(TouchPhase::Moved, button);
                Touch(TouchPhase::Ended, button);
                break;
            case End::SecondFinger:
                Touch(TouchPhase::Began, centre + Vector2(200, 0), 1);
                // Both releases are injected before a single frame, so the two fingers go up
                // together.
                Input::InjectTouch(0, TouchPhase::Ended, centre);
                Input::InjectTouch(1, TouchPhase::Ended, centre + Vector2(200, 0));
                Frame();
                break;
        }
        EXPECT_FALSE(cam->IsSwipingObject());
        EXPECT_EQ(s->ends, 1);
        EXPECT_FALSE(InputManager::UIHovered());
        // Begins far from the swipeable object, so that the movement is free to orbit.
        Touch(TouchPhase::Began, centre + Vector2(600, 0));
        Input::InjectTouch(0, TouchPhase::Moved, centre + Vector2(640, 0));
        Input::Update();
        EXPECT_NE(AxisX(), 0.0f) << "orbiting works again";
        // Leaves no finger down for the next ending.
        Touch(TouchPhase::Ended, centre + Vector2(640, 0));
    }
}

TEST_F(InputTest, LeverTravelsTriggersAndReturns) {
    auto* go = GameObject::Create("Lever");
    go->AddComponent<BoxCollider>();
    auto* lever = go->AddComponent<Lever>();
    lever->Direction = Swipeable::SwipeDir::Right;
    lever->Speed = 2.0f;
    int triggers = 0, ends = 0;
    lever->Trigger.AddListener([&] { ++triggers; });
    lever->EndTrigger.AddListener([&] { ++ends; });

    // One unit in front of the camera, moving right by a world unit is T += Speed.
    lever->SwipeStart({0, 0, -9});
    // Moves left against a lever that pulls right, so T would go negative and is held at 0.
    lever->Swipe({-0.2f, 0, -9});
    EXPECT_EQ(lever->T, 0.0f) << "pulling against the direction stays at 0";
    lever->Swipe({0.2f, 0, -9});
    // From -0.2 to 0.2 is 0.4 units, times a speed of 2 is 0.8. The step counts from the last
    // position, even though the previous pull changed nothing; from the start point it would be
    // only 0.4.
    EXPECT_NEAR(lever->T, 0.8f, 1e-5f);
    // Another 0.8 units would add 1.6, so T stops at 1 and Trigger is raised. The next pull stays
    // at the end and must not raise it again.
    lever->Swipe({1.0f, 0, -9});
    lever->Swipe({2.0f, 0, -9});
    EXPECT_EQ(lever->T, 1.0f);
    EXPECT_EQ(triggers, 1);
    // 0.01 units back takes T to about 0.98, which is enough to leave the end and raise
    // EndTrigger.
    lever->Swipe({1.99f, 0, -9});
    EXPECT_LT(lever->T, 1.0f);
    EXPECT_EQ(ends, 1);
    lever->Enabled = false;
    lever->Swipe({3.0f, 0, -9});
    EXPECT_LT(lever->T, 1.0f) << "a disabled lever does not move";
}
