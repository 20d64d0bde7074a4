// Turns SDL events into input events. The mouse's left button is finger 0; with Ctrl held it
// pinches instead (drag up to spread the fingers). Real touch-screen fingers get the lowest
// free finger ids. SDL mirrors mouse and touch into each other (SDL_HINT_MOUSE_TOUCH_EVENTS,
// SDL_HINT_TOUCH_MOUSE_EVENTS); the mirrored copies are dropped here so nothing counts twice.
#include "engine/core/Screen.h"
#include "engine/input/Input.h"

#include <SDL.h>

#include <cmath>
#include <map>

namespace engine::input {
namespace {

// Device state carried from one SDL event to the next. leftDown stays true during a Ctrl+drag as
// well, so it tells whether the button is held, while ctrlPinch tells whether that press drives a
// pinch instead of finger 0.
struct SdlState {
    std::function<Vector2(Vector2)> windowToScreen;
    std::function<Vector2(Vector2)> normalizedToScreen;
    bool deviceInput = true;
    bool leftDown = false;
    bool ctrlPinch = false;
    // Slot 0 is left Ctrl and slot 1 right Ctrl. With separate flags, letting go of one while the
    // other is held still counts as Ctrl held.
    bool ctrlHeld[2] = {false, false};
    Vector2 lastPointer{0.0f};
    std::map<SDL_FingerID, int> fingers;  // SDL finger -> our finger id
};

// The state is built on the first call, so a mapping can be installed even during static
// initialisation.
SdlState& St() {
    static SdlState state;
    return state;
}

// Pixels of vertical drag that double or halve the Ctrl+drag pinch.
constexpr float kPinchDragPixels = 200.0f;

// An installed mapping wins; otherwise the point is scaled from window size to Screen size and y
// is flipped. With an 800x600 window and a 1600x1200 Screen, (100, 50) becomes (200, 1200 - 100) =
// (200, 1100). An unknown window or a zero size leaves the scale at 1, which also avoids dividing
// by zero.
Vector2 WindowToScreen(Uint32 windowId, float x, float y) {
    if (St().windowToScreen) return St().windowToScreen({x, y});
    float sx = 1.0f, sy = 1.0f;
    if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        if (ww > 0 && wh > 0) {
            sx = float(Screen::width()) / float(ww);
            sy = float(Screen::height()) / float(wh);
        }
    }
    return {x * sx, float(Screen::height()) - y * sy};
}

// Touch coordinates run from 0 to 1 with y down, so y is flipped before scaling: (0.25, 0.25) on a
// 1600x1200 Screen gives (400, 900).
Vector2 NormalizedToScreen(float x, float y) {
    if (St().normalizedToScreen) return St().normalizedToScreen({x, y});
    return {x * float(Screen::width()), (1.0f - y) * float(Screen::height())};
}

void Touch(int finger, TouchPhase phase, Vector2 p) { Input::InjectTouch(finger, phase, p); }

KeyCode MapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_AC_BACK: return KeyCode::Back;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_F11: return KeyCode::F11;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        case SDLK_UP: return KeyCode::Up;
        case SDLK_DOWN: return KeyCode::Down;
        default: return KeyCode::None;
    }
}

// Returns the lowest id not in use. Id 0 counts as taken while the left button is held, even for a
// pinch, so with the button down and a finger on id 1 the next finger gets 2.
int FreeFingerId() {
    for (int id = 0;; ++id) {
        bool used = St().leftDown && id == 0;
        for (auto& [sdl, ours] : St().fingers) used = used || ours == id;
        if (!used) return id;
    }
}

// Ends the left press in whichever role it had. A pinch press never sent Began for finger 0, so it
// must not send Ended or Canceled either; a release with no press behind it sends nothing.
void Release(Vector2 p, TouchPhase phase) {
    SdlState& s = St();
    if (s.ctrlPinch) {
        s.ctrlPinch = false;
    } else if (s.leftDown) {
        Touch(0, phase, p);
    }
    s.leftDown = false;
}

}  // namespace

// Passing an empty function brings back the default scaling for that kind of coordinate.
void SetCoordinateMapping(std::function<Vector2(Vector2)> windowToScreen,
                          std::function<Vector2(Vector2)> normalizedToScreen) {
    St().windowToScreen = std::move(windowToScreen);
    St().normalizedToScreen = std::move(normalizedToScreen);
}

// Forgets held buttons and fingers without sending Ended or Canceled for them. The coordinate
// mapping and the device input switch are kept.
void ResetDeviceState() {
    SdlState& s = St();
    s.leftDown = s.ctrlPinch = false;
    s.ctrlHeld[0] = s.ctrlHeld[1] = false;
    s.fingers.clear();
    s.lastPointer = Vector2(0.0f);
}

void SetDeviceInputEnabled(bool enabled) { St().deviceInput = enabled; }
bool DeviceInputEnabled() { return St().deviceInput; }

void HandleSdlEvent(const void* sdlEvent) {
    if (!sdlEvent) return;
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    SdlState& s = St();
    if (!s.deviceInput) return;

    switch (e.type) {
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            const Vector2 p = WindowToScreen(e.motion.windowID, float(e.motion.x), float(e.motion.y));
            if (s.ctrlPinch) {
                const float dy = p.y - s.lastPointer.y;
                if (dy != 0.0f) {
                    InputEvent pinch;
                    pinch.kind = InputEvent::Kind::Pinch;
                    // The factor is exponential in the drag: 200 pixels up gives 2, 200 down gives
                    // 0.5. Factors of successive moves multiply to the same total however the drag
                    // is split, so two moves of 100 pixels (about 1.414 each) also give 2.
                    pinch.value = std::exp2(dy / kPinchDragPixels);
                    pinch.position = s.lastPointer;
                    // Only y advances, so the next move measures from here while the pinch keeps
                    // the x where the button went down.
                    s.lastPointer.y = p.y;
                    Input::Inject(pinch);
                }
                return;
            }
            s.lastPointer = p;
            if (s.leftDown) {
                Touch(0, TouchPhase::Moved, p);
            } else {
                InputEvent move;
                move.kind = InputEvent::Kind::MouseMove;
                move.position = p;
                Input::Inject(move);
            }
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const Vector2 p = WindowToScreen(e.button.windowID, float(e.button.x), float(e.button.y));
            switch (e.button.button) {
                case SDL_BUTTON_LEFT:
                    if (down) {
                        if (s.leftDown) return;
                        s.leftDown = true;
                        s.lastPointer = p;
                        // Ctrl is looked at only when the button goes down; pressing or releasing
                        // it during the drag does not change what the press does.
                        if (s.ctrlHeld[0] || s.ctrlHeld[1]) {
                            s.ctrlPinch = true;
                        } else {
                            Touch(0, TouchPhase::Began, p);
                        }
                    } else {
                        Release(p, TouchPhase::Ended);
                    }
                    return;
                case SDL_BUTTON_RIGHT:
                case SDL_BUTTON_MIDDLE: {
                    InputEvent b;
                    b.kind = InputEvent::Kind::MouseButton;
                    b.button = e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
                    b.down = down;
                    b.position = p;
                    Input::Inject(b);
                    return;
                }
                case SDL_BUTTON_X1:
                    Input::InjectKey(KeyCode::Back, down);
                    return;
                default: return;
            }
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            float steps = e.wheel.preciseY;
            // A flipped wheel reports the opposite sign, so it is negated to keep positive meaning
            // away from the user.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
            if (steps == 0.0f) return;
            InputEvent w;
            w.kind = InputEvent::Kind::Scroll;
            w.value = steps;
            // The position comes from the last mouse event, which is already in Screen pixels.
            w.position = s.lastPointer;
            Input::Inject(w);
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse, already handled
            const Vector2 p = NormalizedToScreen(e.tfinger.x, e.tfinger.y);
            auto it = s.fingers.find(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                // A second down for a tracked finger is ignored. Likewise a motion or up for an
                // untracked one falls through below, as happens after a focus loss has cleared the
                // map.
                if (it != s.fingers.end()) return;
                const int id = FreeFingerId();
                s.fingers.emplace(e.tfinger.fingerId, id);
                Touch(id, TouchPhase::Began, p);
            } else if (it != s.fingers.end()) {
                const bool up = e.type == SDL_FINGERUP;
                Touch(it->second, up ? TouchPhase::Ended : TouchPhase::Moved, p);
                // The entry goes only after its id has been sent, and from then on the id is free
                // for the next finger.
                if (up) s.fingers.erase(it);
            }
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            if (e.key.keysym.sym == SDLK_LCTRL) s.ctrlHeld[0] = down;
            if (e.key.keysym.sym == SDLK_RCTRL) s.ctrlHeld[1] = down;
            // Auto-repeat is dropped so that a held key queues a single down event.
            if (e.key.repeat) return;
            const KeyCode key = MapKey(e.key.keysym.sym);
            if (key != KeyCode::None) Input::InjectKey(key, down);
            return;
        }
        case SDL_WINDOWEVENT:
            // A press cannot end outside a window that lost focus: cancel it instead.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                Release(s.lastPointer, TouchPhase::Canceled);
                for (auto& [sdl, ours] : s.fingers) Touch(ours, TouchPhase::Canceled, s.lastPointer);
                s.fingers.clear();
                // The key-up may go to another window while this one has no focus, which would
                // leave Ctrl stuck and turn the next click into a pinch.
                s.ctrlHeld[0] = s.ctrlHeld[1] = false;
            }
            return;
        default: return;
    }
}

}  // namespace engine::input
