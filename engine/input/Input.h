#pragma once
// Touches, mouse, keys and named axes as game code reads them, plus the injection API that
// action scripts, demos and tests drive. Positions are screen pixels, origin bottom left, y up.
// The mouse stands in for one touch (finger 0); the wheel and a Ctrl+drag stand in for a
// two-finger pinch; Escape and the mouse's side Back button are the device back key.
#include "engine/core/Math.h"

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

    /// Named axes ("Mouse X", "Mouse Y", "Mouse ScrollWheel", "Pinch").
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
};

}  // namespace engine
