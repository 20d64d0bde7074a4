#pragma once
// Touches, mouse, keys and named axes as game code reads them, plus the injection API that
// action scripts, demos and tests drive. Positions are screen pixels, origin bottom left, y up.
// The mouse stands in for one touch (finger 0); the wheel and a Ctrl+drag stand in for a
// two-finger pinch; Escape and the mouse's side Back button are the device back key.
#include "engine/core/Math.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0.0f};
    Vector2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode { None, Back, Escape, Space, Return, F11, LeftControl, Tab, Left, Right, Up, Down };

/// One raw input event as the input phase applies it: what the platform layer produces from
/// SDL events and what the Inject* calls queue. Recorders listen to the applied stream.
struct InputEvent {
    enum class Kind {
        Touch,        ///< finger, phase, position
        MouseMove,    ///< pointer moved with no finger down (hover), position
        MouseButton,  ///< button (1 = right, 2 = middle; 0 is finger 0), down
        Key,          ///< key, down
        Scroll,       ///< value = wheel steps, position = pointer; also pinches (see Input)
        Pinch,        ///< value = factor, position = centre between the two fingers
    };
    Kind kind = Kind::Touch;
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position{0.0f};
    int button = 0;
    KeyCode key = KeyCode::None;
    bool down = false;
    float value = 0.0f;
};

class Input {
public:
    // Touches of this frame (a touch that ended or was cancelled is reported for one frame).
    static int touchCount();
    static Touch GetTouch(int index);

    // Mouse (button 0 = left)
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    static float mouseScrollDelta();  ///< wheel steps this frame, positive = away from the user

    // Keys
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    /// The device back key went down this frame (Escape, the mouse's Back button, injected back).
    static bool BackPressed();

    /// Named axes: "Mouse X", "Mouse Y" (the pointer's movement this frame in pixels, finger 0
    /// included), "Mouse ScrollWheel" (wheel steps), "Pinch" (this frame's pinch factor - 1).
    /// Unknown names read 0.
    static float GetAxis(std::string_view name);

    // Injection: queued and applied at the start of the next frame's input phase.
    static void InjectTouch(int fingerId, TouchPhase phase, Vector2 screenPosition);
    static void InjectKey(KeyCode key, bool down);
    static void InjectScroll(float steps);
    /// A two-finger pinch this frame: factor > 1 zooms in (fingers apart), < 1 zooms out.
    static void InjectPinch(float factor);
    static float PinchFactor();  ///< this frame's pinch factor, 1 when none

    /// Drops all state and queued events (tests).
    static void Reset();

    // Additions for the platform layer, scripts and recorders.

    /// Queues a raw event (the Inject* calls above are shorthands for this).
    static void Inject(const InputEvent& event);
    /// Called with every event as the input phase applies it, in order. Returns a token.
    static uint64_t AddAppliedListener(std::function<void(const InputEvent&)> listener);
    static void RemoveAppliedListener(uint64_t token);
    /// True while a pinch gesture (injected, wheel or Ctrl+drag) is in progress.
    static bool pinchActive();
    /// Applies the queued events now (the input phase calls this once per frame; tests that
    /// do not tick the runtime may call it themselves).
    static void Update();

    /// Finger ids of the two stand-in touches of a pinch; they come first in the touch list.
    static constexpr int kPinchFingerA = 8;
    static constexpr int kPinchFingerB = 9;
    /// Distance between the stand-in fingers when a pinch begins, in pixels.
    static constexpr float kPinchStartDistance = 160.0f;
    /// Pinch factor of one wheel step away from the user.
    static constexpr float kWheelStepFactor = 1.1f;
    /// Order of the input system within FramePhase::Input (pointer dispatch runs after it,
    /// script runners before it).
    static constexpr int kSystemOrder = 0;
};

namespace input {

/// Feeds one SDL_Event (passed as a pointer to it) to the input state; the app calls this for
/// every event it pumps. Filters the synthetic duplicates SDL makes between mouse and touch.
void HandleSdlEvent(const void* sdlEvent);

/// Maps SDL window coordinates (origin top left) and normalised touch coordinates to Screen
/// pixels. The window module installs its letterbox-aware mapping; by default the window's
/// size is scaled to the Screen size.
void SetCoordinateMapping(std::function<Vector2(Vector2 windowPoint)> windowToScreen,
                          std::function<Vector2(Vector2 normalizedPoint)> normalizedToScreen);

/// When false, events from the devices are dropped (while a script drives the game, so a
/// stray mouse move cannot change a replay). Injected events always pass.
void SetDeviceInputEnabled(bool enabled);
bool DeviceInputEnabled();

}  // namespace input

}  // namespace engine
