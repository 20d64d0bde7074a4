/*
 * Turns a queue of raw input events into the touch, mouse, key and pinch state that game code
 * polls during one frame. Inject only queues; Update, registered as a runtime system on first use,
 * clears last frame's transitions, applies the queue in order, steps the pinch and rebuilds the
 * touch list. An event that would give a finger or button a second transition in one frame stops
 * the queue until the next Update, so a quick tap still shows as down, then up. Frame state lives
 * in one State behind S(); the applied-event listeners are kept apart from it and survive Reset.
 */
#include "engine/input/Input.h"

#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace input {
void ResetDeviceState();  // SdlInput.cpp
}
namespace {

// Down is the last enumerator, so this is 11 + 1 = 12 slots with None included; a key added after
// Down needs this line changed too.
constexpr int kKeyCount = static_cast<int>(KeyCode::Down) + 1;
constexpr int kMouseButtons = 3;

struct Finger {
    int id = 0;
    Vector2 position{0.0f};
    Vector2 frameStart{0.0f};  // position when this frame began, for the delta
    TouchPhase phase = TouchPhase::Began;
    bool transitioned = false;  // began or ended this frame
};

// held is the level, down and up are this frame's edges. Update clears the edges and Apply lets
// through one per frame, so down and up are not both set.
struct Button {
    bool held = false;
    bool down = false;  // went down this frame
    bool up = false;    // went up this frame
    bool transitioned() const { return down || up; }
};

// The whole input state. One instance; Reset() rebuilds it.
struct State {
    std::vector<InputEvent> queue;  // keeps its storage: a frame's events allocate nothing
    std::vector<Finger> fingers;  // in the order they began
    std::vector<Touch> touches;   // this frame's public list (pinch pair first)

    Button keys[kKeyCount];
    Button mouse[kMouseButtons];
    Vector2 mousePosition{0.0f};
    Vector2 mouseFrameStart{0.0f};
    bool mousePositionKnown = false;
    float scroll = 0.0f;

    // Pinch stand-in: two fingers either side of a centre, their distance scaled by the factors.
    bool pinchActive = false;
    bool pinchEnding = false;  // the Ended frame is being reported
    // Product of the factors applied but not yet used by StepPinch; 1 means none. Two wheel steps
    // away from the user give 1.1 * 1.1 = 1.21.
    float pendingPinch = 1.0f;
    Vector2 pinchCentre{0.0f};
    float pinchDistance = Input::kPinchStartDistance;
    float pinchFactor = 1.0f;  // applied this frame
    Touch pinchTouches[2];
    bool pinchReported = false;
};

State& S() {
    static State state;
    return state;
}

// Tokens only grow, so iterating the map follows registration order.
std::map<uint64_t, std::function<void(const InputEvent&)>>& Listeners() {
    static std::map<uint64_t, std::function<void(const InputEvent&)>> listeners;
    return listeners;
}
uint64_t g_nextListener = 1;

// The static initialiser registers Update once, on whichever call comes first, so no start-up step
// is needed.
void EnsureSystem() {
    static const bool installed = [] {
        Runtime::Get().AddSystem(FramePhase::Input, Input::kSystemOrder, "input", [] { Input::Update(); });
        return true;
    }();
    (void)installed;
}

// Values outside the enum fold onto slot 0, the None slot, which keeps the array access in bounds.
int KeyIndex(KeyCode key) {
    int i = static_cast<int>(key);
    return i >= 0 && i < kKeyCount ? i : 0;
}

// The pointer goes stale when the vector changes. An ended finger stays findable until the next
// Update, which makes a new press with the same id wait.
Finger* FindFinger(int id) {
    for (auto& f : S().fingers)
        if (f.id == id) return &f;
    return nullptr;
}

Vector2 ScreenCentre() {
    return {Screen::width() * 0.5f, Screen::height() * 0.5f};
}

// Finger 0 and the mouse are one pointer: the left button follows finger 0.
void MirrorMouse(const Finger& f) {
    State& s = S();
    if (f.id != 0) return;
    s.mousePosition = f.position;
    s.mousePositionKnown = true;
}

// Applies one event unless it clashes with a transition already made this frame (a release
// right after a press): then it waits for the next frame, and so does everything behind it.
bool Apply(const InputEvent& e) {
    State& s = S();
    switch (e.kind) {
        case InputEvent::Kind::Touch: {
            Finger* f = FindFinger(e.fingerId);
            switch (e.phase) {
                case TouchPhase::Began:
                case TouchPhase::Moved:
                case TouchPhase::Stationary:
                    // An unknown finger that moves counts as a new press; Stationary alone starts
                    // nothing.
                    if (!f) {
                        if (e.phase == TouchPhase::Stationary) return true;
                        s.fingers.push_back(
                            {e.fingerId, e.position, e.position, TouchPhase::Began, true});
                        if (e.fingerId == 0) {
                            s.mouse[0].held = true;
                            s.mouse[0].down = true;
                        }
                        MirrorMouse(s.fingers.back());
                        return true;
                    }
                    if (f->transitioned) return false;  // began or ended this frame already
                    if (e.phase == TouchPhase::Stationary) return true;
                    // Reached by Moved and also by a repeated Began for a finger already down,
                    // which is a move here and not a second press.
                    f->position = e.position;
                    f->phase = TouchPhase::Moved;
                    MirrorMouse(*f);
                    return true;
                case TouchPhase::Ended:
                case TouchPhase::Canceled:
                    if (!f) return true;  // nothing to end
                    // Press and release in one frame: the finger keeps its Began phase now, and
                    // the release is retried next frame, when Update has cleared the flag.
                    if (f->transitioned) return false;
                    f->position = e.position;
                    f->phase = e.phase;
                    f->transitioned = true;
                    if (e.fingerId == 0) {
                        s.mouse[0].held = false;
                        s.mouse[0].up = true;
                    }
                    MirrorMouse(*f);
                    return true;
            }
            return true;
        }
        case InputEvent::Kind::MouseMove:
            s.mousePosition = e.position;
            s.mousePositionKnown = true;
            return true;
        case InputEvent::Kind::MouseButton: {
            // Button 0 is consumed without effect, because finger 0 drives the left button.
            if (e.button <= 0 || e.button >= kMouseButtons) return true;
            Button& b = s.mouse[e.button];
            if (b.transitioned()) return false;
            if (e.down == b.held) return true;
            b.held = e.down;
            (e.down ? b.down : b.up) = true;
            return true;
        }
        case InputEvent::Kind::Key: {
            if (e.key == KeyCode::None) return true;
            Button& b = s.keys[KeyIndex(e.key)];
            if (b.transitioned()) return false;
            // No change of state, such as a key repeat: consume the event without a new edge.
            if (e.down == b.held) return true;
            b.held = e.down;
            (e.down ? b.down : b.up) = true;
            return true;
        }
        case InputEvent::Kind::Scroll:
            s.scroll += e.value;
            // The centre is taken only while no pinch is active, so the finger pair does not jump
            // if the pointer moves mid-gesture.
            if (!s.pinchActive) s.pinchCentre = e.position;
            s.pendingPinch *= std::pow(Input::kWheelStepFactor, e.value);
            return true;
        case InputEvent::Kind::Pinch:
            // One zero, NaN or infinite factor would spoil the running product, so such values are
            // consumed and ignored.
            if (e.value > 0.0f && std::isfinite(e.value)) {
                if (!s.pinchActive) s.pinchCentre = e.position;
                s.pendingPinch *= e.value;
            }
            return true;
    }
    return true;
}

// The deltas mirror each other. Growing from 160 to 176 pixels puts A at centre - 88 with delta 80
// - 88 = -8, and B at centre + 88 with delta +8.
void SetPinchTouches(TouchPhase phase, float previousDistance) {
    State& s = S();
    const Vector2 half(s.pinchDistance * 0.5f, 0.0f);
    const Vector2 prevHalf(previousDistance * 0.5f, 0.0f);
    s.pinchTouches[0] = {Input::kPinchFingerA, s.pinchCentre - half, prevHalf - half, phase};
    s.pinchTouches[1] = {Input::kPinchFingerB, s.pinchCentre + half, half - prevHalf, phase};
    s.pinchReported = true;
}

// Began on the first frame with a factor, Moved on each later frame with one, Ended on the
// first frame without: the stand-in fingers look like a real two-finger gesture.
void StepPinch() {
    State& s = S();
    s.pinchReported = false;
    // Ended was reported last frame, so the gesture closes now; a factor pending at this point
    // starts a new one with Began.
    if (s.pinchEnding) {
        s.pinchEnding = false;
        s.pinchActive = false;
    }
    const bool hasFactor = s.pendingPinch != 1.0f;
    if (!s.pinchActive) {
        if (!hasFactor) return;
        s.pinchActive = true;
        s.pinchDistance = Input::kPinchStartDistance;
        // pendingPinch is left alone: this frame reports the starting distance, and the next one
        // finds the factor and applies it as Moved.
        SetPinchTouches(TouchPhase::Began, s.pinchDistance);
        return;
    }
    if (hasFactor) {
        const float previous = s.pinchDistance;
        // The distance stays at 1 pixel or more, so the next division is valid. The factor comes
        // from the clamped distance to agree with the fingers: from 2 pixels, 0.25 gives 1 pixel
        // and a reported 0.5.
        s.pinchDistance = std::max(1.0f, previous * s.pendingPinch);
        s.pinchFactor = s.pinchDistance / previous;
        s.pendingPinch = 1.0f;
        SetPinchTouches(TouchPhase::Moved, previous);
        return;
    }
    s.pinchEnding = true;
    SetPinchTouches(TouchPhase::Ended, s.pinchDistance);
}

}  // namespace

void Input::Update() {
    EnsureSystem();
    State& s = S();

    // Last frame's ended touches go; the rest start the frame stationary.
    std::erase_if(s.fingers, [](const Finger& f) {
        return f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled;
    });
    for (auto& f : s.fingers) {
        f.phase = TouchPhase::Stationary;
        f.frameStart = f.position;
        f.transitioned = false;
    }
    for (auto& k : s.keys) k.down = k.up = false;
    for (auto& b : s.mouse) b.down = b.up = false;
    s.mouseFrameStart = s.mousePosition;
    s.scroll = 0.0f;
    s.pinchFactor = 1.0f;

    size_t applied = 0;  // by index: a listener may queue more events
    while (applied < s.queue.size()) {
        // A copy, because a listener that queues an event may reallocate the vector. Events queued
        // that way are reached by this same loop, which rereads the size.
        const InputEvent e = s.queue[applied];
        if (!Apply(e)) break;
        ++applied;
        if (Listeners().empty()) continue;
        // Copy: a listener may add or remove listeners.
        auto listeners = Listeners();
        for (auto& [token, fn] : listeners) fn(e);
    }
    // The event that had to wait stays at the front with those behind it. The min covers a
    // listener that called Reset, which empties the queue while applied keeps its count.
    s.queue.erase(s.queue.begin(), s.queue.begin() + std::ptrdiff_t(std::min(applied, s.queue.size())));
    // Until a pointer position is known the mouse rests at the screen centre; setting both fields
    // keeps the mouse axes at 0.
    if (!s.mousePositionKnown) s.mousePosition = s.mouseFrameStart = ScreenCentre();

    StepPinch();

    s.touches.clear();
    if (s.pinchReported) {
        s.touches.push_back(s.pinchTouches[0]);
        s.touches.push_back(s.pinchTouches[1]);
    }
    for (const auto& f : s.fingers) s.touches.push_back({f.id, f.position, f.position - f.frameStart, f.phase});
}

int Input::touchCount() {
    EnsureSystem();
    return static_cast<int>(S().touches.size());
}

Touch Input::GetTouch(int index) {
    EnsureSystem();
    const auto& t = S().touches;
    // The default Touch reads as finger 0 in phase Began, so callers should check touchCount
    // first.
    if (index < 0 || index >= static_cast<int>(t.size())) return {};
    return t[static_cast<size_t>(index)];
}

bool Input::GetMouseButton(int button) {
    EnsureSystem();
    return button >= 0 && button < kMouseButtons && S().mouse[button].held;
}
bool Input::GetMouseButtonDown(int button) {
    EnsureSystem();
    return button >= 0 && button < kMouseButtons && S().mouse[button].down;
}
bool Input::GetMouseButtonUp(int button) {
    EnsureSystem();
    return button >= 0 && button < kMouseButtons && S().mouse[button].up;
}
Vector2 Input::mousePosition() {
    EnsureSystem();
    return S().mousePositionKnown ? S().mousePosition : ScreenCentre();
}
float Input::mouseScrollDelta() {
    EnsureSystem();
    return S().scroll;
}

// The back key is one logical key: Escape, the mouse's Back button and injected Back.
bool Input::GetKey(KeyCode key) {
    EnsureSystem();
    const State& s = S();
    if (key == KeyCode::Back) return s.keys[KeyIndex(KeyCode::Back)].held || s.keys[KeyIndex(KeyCode::Escape)].held;
    return key != KeyCode::None && s.keys[KeyIndex(key)].held;
}
bool Input::GetKeyDown(KeyCode key) {
    EnsureSystem();
    const State& s = S();
    if (key == KeyCode::Back) return s.keys[KeyIndex(KeyCode::Back)].down || s.keys[KeyIndex(KeyCode::Escape)].down;
    return key != KeyCode::None && s.keys[KeyIndex(key)].down;
}
bool Input::GetKeyUp(KeyCode key) {
    EnsureSystem();
    const State& s = S();
    if (key == KeyCode::Back) return s.keys[KeyIndex(KeyCode::Back)].up || s.keys[KeyIndex(KeyCode::Escape)].up;
    return key != KeyCode::None && s.keys[KeyIndex(key)].up;
}
bool Input::BackPressed() { return GetKeyDown(KeyCode::Back); }

float Input::GetAxis(std::string_view name) {
    EnsureSystem();
    const State& s = S();
    if (name == "Mouse X") return s.mousePosition.x - s.mouseFrameStart.x;
    if (name == "Mouse Y") return s.mousePosition.y - s.mouseFrameStart.y;
    if (name == "Mouse ScrollWheel") return s.scroll;
    // Zero means no change: a factor of 1.1 reads as 0.1.
    if (name == "Pinch") return s.pinchFactor - 1.0f;
    return 0.0f;
}

void Input::Inject(const InputEvent& event) {
    EnsureSystem();
    S().queue.push_back(event);
}

void Input::InjectTouch(int fingerId, TouchPhase phase, Vector2 screenPosition) {
    InputEvent e;
    e.kind = InputEvent::Kind::Touch;
    e.fingerId = fingerId;
    e.phase = phase;
    e.position = screenPosition;
    Inject(e);
}

void Input::InjectKey(KeyCode key, bool down) {
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.key = key;
    e.down = down;
    Inject(e);
}

void Input::InjectScroll(float steps) {
    InputEvent e;
    e.kind = InputEvent::Kind::Scroll;
    e.value = steps;
    // Taken when the event is queued, not when it is applied.
    e.position = mousePosition();
    Inject(e);
}

void Input::InjectPinch(float factor) {
    InputEvent e;
    e.kind = InputEvent::Kind::Pinch;
    e.value = factor;
    e.position = ScreenCentre();
    Inject(e);
}

float Input::PinchFactor() {
    EnsureSystem();
    return S().pinchFactor;
}

bool Input::pinchActive() {
    EnsureSystem();
    const State& s = S();
    // Queued events count too, so this is already true between an injection and the Update that
    // applies it. The frame that reports Ended does not count by itself.
    if ((s.pinchActive && !s.pinchEnding) || s.pendingPinch != 1.0f) return true;
    return std::any_of(s.queue.begin(), s.queue.end(), [](const InputEvent& e) {
        return e.kind == InputEvent::Kind::Pinch || e.kind == InputEvent::Kind::Scroll;
    });
}

uint64_t Input::AddAppliedListener(std::function<void(const InputEvent&)> listener) {
    // The counter is not rewound by Reset, so a stale token cannot remove a later listener.
    const uint64_t token = g_nextListener++;
    Listeners().emplace(token, std::move(listener));
    return token;
}

void Input::RemoveAppliedListener(uint64_t token) { Listeners().erase(token); }

void Input::Reset() {
    EnsureSystem();
    // Assigning in place keeps references to the state valid, including the one held by an Update
    // whose listener calls Reset.
    S() = State{};
    input::ResetDeviceState();
}

}  // namespace engine
