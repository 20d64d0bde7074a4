/*
 * Feeds hand-built SDL events and injected input into the engine's static input layer, then ticks
 * the runtime and checks what the polling calls report. The helpers pass events in, and a later
 * Frame() makes them visible, so the tests alternate feeding, Frame() and assertions. Several
 * tests depend on what one tick may apply: a press and its release land in different frames, and a
 * pinch is spread over a begin, a move and an end. Expected positions are in pixels with the
 * origin at the bottom left, worked out from the 1920 x 1080 screen set up by the fixture.
 */
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

// Input, Screen and Log keep static state that outlives a test, so the fixture resets input on
// both sides of each one.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Get().Reset();
        // This size is behind the expected numbers: a window y of 200 becomes 1080 - 200 = 880,
        // and a finger x of 0.25 becomes 0.25 * 1920 = 480.
        Screen::Set(1920, 1080);
        Input::Reset();
        Log::SetEcho(false);
    }
    void TearDown() override {
        Input::Reset();
        // Undoes the SetEcho(false) of SetUp, so tests outside this fixture log as before.
        Log::SetEcho(true);
    }
    // One tick of a sixtieth of a second. Input fed before it shows up in the queries made after
    // it.
    static void Frame() { Runtime::Get().Tick(1.0f / 60.0f); }

    // SDL window coordinates: origin top left; without a window they map 1:1 to pixels.
    static void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        // Zeroed first, so the fields a helper doesn't fill have a fixed value.
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union: motion and button events lay out their fields differently, so the
        // event type picks the member to fill. The button argument plays no part in a motion.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
            e.button.which = which;
        }
        input::HandleSdlEvent(&e);
    }
    // Finger coordinates are fractions of the window, from 0 to 1, not pixels as in Mouse(). The
    // default touch id 7 stands for a real touch device, as opposed to SDL_MOUSE_TOUCHID.
    static void Finger(Uint32 type, float x, float y, SDL_TouchID touch = 7, SDL_FingerID finger = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        input::HandleSdlEvent(&e);
    }
    static void Key(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        input::HandleSdlEvent(&e);
    }
    static void Wheel(float steps) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.preciseY = steps;
        // The cast drops the fraction: 0.5 steps would give y = 0 while preciseY keeps 0.5.
        e.wheel.y = int(steps);
        input::HandleSdlEvent(&e);
    }
    // Collects the current frame's touches in index order. The copies go stale with the next
    // Frame(), so tests call this again after each one.
    static std::vector<Touch> Touches() {
        std::vector<Touch> t;
        for (int i = 0; i < Input::touchCount(); ++i) t.push_back(Input::GetTouch(i));
        return t;
    }
};

TEST_F(InputTest, LeftButtonIsFingerZeroThroughItsWholeLife) {
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, Vector2(100, 880));  // y flipped: origin bottom left
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));

    // The pointer goes from (100, 200) to (130, 180) in two motions, so the frame's total is 30
    // right and, with y flipped, 20 up.
    Mouse(SDL_MOUSEMOTION, 110, 190);
    Mouse(SDL_MOUSEMOTION, 130, 180);  // two motions in one frame add up
    Frame();
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.deltaPosition, Vector2(30, 20));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 30.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 20.0f);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));

    // A frame without events: the finger is still down but turns Stationary, and the deltas fall
    // back to zero instead of repeating the last motion.
    Frame();
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Stationary);
    EXPECT_EQ(t.deltaPosition, Vector2(0, 0));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);

    Mouse(SDL_MOUSEBUTTONUP, 130, 180);
    Frame();
    // A lifted finger is still listed for the frame that reports Ended and is gone in the one
    // after. The mouse position outlives it: 1080 - 180 = 900.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));

    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mousePosition(), Vector2(130, 900));
}

TEST_F(InputTest, HoverMovesTheMouseWithoutTouching) {
    Mouse(SDL_MOUSEMOTION, 50, 80);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mousePosition(), Vector2(50, 1000));
}

// SDL mirrors mouse and touch into each other; each physical action must count once.
TEST_F(InputTest, SyntheticDuplicatesAreDropped) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; the helpers they
        // call are static.
        void (*feed)();
    };
    const Case cases[] = {
        {"click with its finger copy",
         [] {
             Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
             // SDL_MOUSE_TOUCHID marks a finger event that SDL made from the mouse. The copy sits
             // at x = 0.1 * 1920 = 192 while the click is at 10, so the two can't be paired by
             // position.
             Finger(SDL_FINGERDOWN, 0.1f, 0.1f, SDL_MOUSE_TOUCHID, 0);
         }},
        {"touch with its mouse copy",
         [] {
             Finger(SDL_FINGERDOWN, 0.5f, 0.5f);
             // The reverse direction: SDL_TOUCH_MOUSEID marks mouse events made from a touch.
             // Pixel (960, 540) is the same point as the finger's (0.5, 0.5).
             Mouse(SDL_MOUSEBUTTONDOWN, 960, 540, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
             Mouse(SDL_MOUSEMOTION, 970, 540, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before leaves its finger down, which would count as a second touch here.
        Input::Reset();
        c.feed();
        Frame();
        auto touches = Touches();
        ASSERT_EQ(touches.size(), 1u);
        EXPECT_EQ(touches[0].phase, TouchPhase::Began);
    }
}

TEST_F(InputTest, RealFingersGetTheirOwnIdsAndNormalisedPositions) {
    // SDL's finger ids 100 and 200 come out as the small ids 0 and 1, in order of arrival.
    Finger(SDL_FINGERDOWN, 0.25f, 0.25f, 7, 100);
    Finger(SDL_FINGERDOWN, 0.75f, 0.5f, 7, 200);
    Frame();
    auto t = Touches();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].fingerId, 0);
    // 0.25 * 1920 = 480, and y is flipped: (1 - 0.25) * 1080 = 810.
    EXPECT_EQ(t[0].position, Vector2(480, 810));
    EXPECT_EQ(t[1].fingerId, 1);
    Finger(SDL_FINGERUP, 0.25f, 0.25f, 7, 100);
    Frame();
    t = Touches();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].phase, TouchPhase::Ended);
    EXPECT_EQ(t[1].phase, TouchPhase::Stationary);
    Frame();
    // The remaining finger moves to index 0 but keeps id 1, so readers must follow a finger by its
    // id and not by its index.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
}

// A quick click can go down and up between two frames; readers must still see both.
TEST_F(InputTest, PressAndReleaseInOneFrameSpanTwoFrames) {
    // Four events are queued in order. Frame one applies the press; the release of the same finger
    // has to wait and holds back what follows it. Frame two applies the release and Escape down,
    // and frame three Escape up.
    Mouse(SDL_MOUSEBUTTONDOWN, 300, 300);
    Mouse(SDL_MOUSEBUTTONUP, 300, 300);
    Key(SDLK_ESCAPE, true);
    Key(SDLK_ESCAPE, false);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_FALSE(Input::BackPressed());  // queued behind the release, which waits a frame
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::BackPressed());
    // Escape and Back answer for the same key: the press is read here as Escape, the release below
    // as Back.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Back));
    EXPECT_FALSE(Input::GetKey(KeyCode::Back));
}

TEST_F(InputTest, BackKeyComesFromEscapeTheSideButtonAndInjection) {
    struct Case {
        const char* name;
        void (*press)(bool down);
    };
    const Case cases[] = {
        {"Escape", [](bool down) { Key(SDLK_ESCAPE, down); }},
        {"mouse Back button", [](bool down) { Mouse(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, 5, 5, SDL_BUTTON_X1); }},
        {"injected", [](bool down) { Input::InjectKey(KeyCode::Back, down); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each source with no key held, so a Back left over from the previous case can't
        // pass for this one.
        Input::Reset();
        c.press(true);
        Frame();
        EXPECT_TRUE(Input::BackPressed());
        EXPECT_TRUE(Input::GetKey(KeyCode::Back));
        // The side button arrives as a mouse button event too, but it must not put a finger on the
        // screen.
        EXPECT_EQ(Input::touchCount(), 0);
        Frame();
        EXPECT_FALSE(Input::BackPressed());  // one frame only
        c.press(false);
        Frame();
        EXPECT_TRUE(Input::GetKeyUp(KeyCode::Back));
    }
}

float Distance(const Touch& a, const Touch& b) { return glm::length(a.position - b.position); }
// Takes this frame's movement off both touches to get their gap one frame earlier. Distance()
// divided by this is the zoom factor that two-finger code would compute.
float PreviousDistance(const Touch& a, const Touch& b) {
    return glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition));
}

// The wheel pinches with two stand-in fingers, so code reading two touches zooms.
TEST_F(InputTest, WheelPinchesWithTwoStandInFingers) {
    Mouse(SDL_MOUSEMOTION, 400, 300);
    Mouse(SDL_MOUSEBUTTONDOWN, 400, 300);  // a held finger 0 must not take the pinch's place
    Frame();
    Wheel(2);
    Frame();
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta(), 2.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 2.0f);
    auto t = Touches();
    ASSERT_EQ(t.size(), 3u);
    // The pinch fingers are listed ahead of the held finger, so code that reads touches 0 and 1
    // gets the pinch.
    EXPECT_EQ(t[0].fingerId, Input::kPinchFingerA);
    EXPECT_EQ(t[1].fingerId, Input::kPinchFingerB);
    EXPECT_EQ(t[0].phase, TouchPhase::Began);
    EXPECT_EQ(t[2].fingerId, 0);
    EXPECT_EQ((t[0].position + t[1].position) * 0.5f, Vector2(400, 780));  // around the pointer

    Frame();
    t = Touches();
    ASSERT_GE(t.size(), 2u);
    EXPECT_EQ(t[0].phase, TouchPhase::Moved);
    // Two wheel steps give 1.1 * 1.1 = 1.21. The "Pinch" axis reports the same zoom as an offset
    // from 1, hence 0.21.
    EXPECT_NEAR(Distance(t[0], t[1]) / PreviousDistance(t[0], t[1]), 1.21f, 1e-4f);
    EXPECT_NEAR(Input::PinchFactor(), 1.21f, 1e-4f);
    EXPECT_NEAR(Input::GetAxis("Pinch"), 0.21f, 1e-4f);
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta(), 0.0f);

    Frame();
    t = Touches();
    EXPECT_EQ(t[0].phase, TouchPhase::Ended);
    // 1 is the neutral factor, so code that multiplies its zoom by it each frame stands still once
    // the pinch is over.
    EXPECT_FLOAT_EQ(Input::PinchFactor(), 1.0f);
    Frame();
    EXPECT_EQ(Input::touchCount(), 1);  // only the held finger is left
    EXPECT_FALSE(Input::pinchActive());
}

TEST_F(InputTest, CtrlDragPinchesInsteadOfTouching) {
    Key(SDLK_LCTRL, true);
    Mouse(SDL_MOUSEBUTTONDOWN, 500, 500);
    Frame();
    // With Ctrl held the press starts a pinch, so no finger 0 appears and a drag handler sees
    // nothing.
    EXPECT_EQ(Input::touchCount(), 0);
    Mouse(SDL_MOUSEMOTION, 500, 300);  // 200 pixels up doubles the spread
    Frame();
    auto t = Touches();
    ASSERT_EQ(t.size(), 2u);
    // The fingers first appear at their starting gap. The doubled gap comes a frame later as a
    // Moved phase, which lets readers of deltaPosition see the change.
    EXPECT_EQ(t[0].phase, TouchPhase::Began);
    Frame();
    t = Touches();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].phase, TouchPhase::Moved);
    EXPECT_NEAR(Distance(t[0], t[1]) / PreviousDistance(t[0], t[1]), 2.0f, 1e-4f);
    Mouse(SDL_MOUSEBUTTONUP, 500, 300);
    Key(SDLK_LCTRL, false);
    Frame();
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, InjectedPinchCanZoomOutAndCentresOnTheScreen) {
    Input::InjectPinch(0.5f);
    // True at once, before any frame has applied the pinch.
    EXPECT_TRUE(Input::pinchActive());
    Frame();
    Frame();
    auto t = Touches();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_NEAR(Distance(t[0], t[1]) / PreviousDistance(t[0], t[1]), 0.5f, 1e-5f);
    // No mouse event was fed in this test, so the pinch centres on the middle of the screen: 1920
    // / 2 and 1080 / 2.
    EXPECT_EQ((t[0].position + t[1].position) * 0.5f, Vector2(960, 540));
}

// Alt-tab in the middle of a drag: the release happens elsewhere and never arrives.
TEST_F(InputTest, LosingFocusCancelsTheHeldFinger) {
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    Frame();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input::HandleSdlEvent(&e);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    // Losing focus must let go of the mouse button as well as the finger, or a drag would go on
    // without a hand on it.
    EXPECT_FALSE(Input::GetMouseButton(0));
    Mouse(SDL_MOUSEBUTTONUP, 100, 100);  // the late release ends nothing
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    Mouse(SDL_MOUSEBUTTONDOWN, 200, 200);  // and the next press is a new touch
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
}

TEST_F(InputTest, DeviceInputCanBeSwitchedOffButInjectionStillPasses) {
    input::SetDeviceInputEnabled(false);
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    Input::InjectTouch(3, TouchPhase::Began, {1, 2});
    Frame();
    // A failing ASSERT leaves the test at once, so device input is switched back on before the
    // first one.
    input::SetDeviceInputEnabled(true);
    auto t = Touches();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].fingerId, 3);
}

// Recorders see events in the frame they take effect, deferred ones included.
TEST_F(InputTest, AppliedListenerSeesEventsWhenTheyTakeEffect) {
    std::vector<std::pair<int64_t, TouchPhase>> seen;
    const uint64_t token = Input::AddAppliedListener([&](const InputEvent& e) {
        if (e.kind == InputEvent::Kind::Touch) seen.emplace_back(Runtime::Get().clock().frameCount, e.phase);
    });
    Input::InjectTouch(0, TouchPhase::Began, {5, 5});
    Input::InjectTouch(0, TouchPhase::Ended, {5, 5});
    // No tick has run since the injections, so the next frame's number is the current count plus
    // one. The Ended event is put off to the frame after that.
    const int64_t first = Runtime::Get().clock().frameCount + 1;
    Frame();
    Frame();
    // The listener refers to the local vector, so it has to go before the test returns, including
    // a return through a failed ASSERT.
    Input::RemoveAppliedListener(token);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(first, TouchPhase::Began));
    EXPECT_EQ(seen[1], std::make_pair(first + 1, TouchPhase::Ended));
}

}  // namespace
