#pragma once
// Action scripts: small line-oriented text files that drive the game the way a player would
// (taps, drags, keys) and check what happened (expect, wait-until). Tests, demos and recorded
// sessions all use them. This header holds the parsed form and the parser; ScriptRunner plays
// a parsed script frame by frame.
//
// Coordinates of tap, drag and swipe are pixels on a 1280x720 reference screen with the origin
// at the top left; the runner scales them to the real Screen and flips y. The raw verbs that
// recordings use (touch, mouse, scroll, pinch) take Screen pixels, origin bottom left.
#include "engine/core/Math.h"
#include "engine/input/Input.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::script {

inline constexpr float kReferenceWidth = 1280.0f;
inline constexpr float kReferenceHeight = 720.0f;
/// Default length of drag and swipe gestures, in seconds.
inline constexpr float kDefaultDragSeconds = 0.3f;
/// Default time limit of wait-until, in seconds.
inline constexpr float kDefaultWithinSeconds = 30.0f;
/// Longest wait, gesture or time limit a script may ask for: a day (a longer one is a typing
/// slip that would keep a run going for ever).
inline constexpr float kMaxSeconds = 86400.0f;
inline constexpr int kMaxFrames = 86400 * 60;
/// Largest script file read; anything bigger is not a hand-written or recorded script.
inline constexpr size_t kMaxScriptBytes = 4 * 1024 * 1024;

/// A condition of expect / wait-until: "window Settings open", "log Level started".
struct Condition {
    std::string kind;               ///< window, pref, log, text, item, object, puzzle, scene
    std::vector<std::string> args;  ///< the parts after the kind (free text joined into one)
    std::string text;               ///< as written, for messages
};

enum class Verb {
    Wait,        ///< numbers[0] = seconds
    WaitFrames,  ///< count = frames
    Tap,         ///< numbers = x, y (reference pixels)
    TapObject,   ///< paths[0]
    TapUi,       ///< paths[0]
    Drag,        ///< numbers = x1, y1, x2, y2, seconds
    DragUi,      ///< paths = from (ui), to; toObject says which kind the target is; seconds
    Swipe,       ///< numbers = dx, dy (reference pixels), seconds
    Zoom,        ///< numbers[0] = factor
    Key,         ///< key; keyAction
    Screenshot,  ///< paths[0] = file
    Expect,      ///< condition
    WaitUntil,   ///< condition, numbers[0] = within seconds
    Quit,
    // Raw verbs, written by recordings (Screen pixels, origin bottom left; no frame passes).
    Touch,        ///< count = finger id, phase, numbers = x, y
    Mouse,        ///< numbers = x, y (pointer moved with no finger down)
    Button,       ///< count = button (1 right, 2 middle), down
    Scroll,       ///< numbers = steps, x, y
    Pinch,        ///< numbers = factor, x, y
};

enum class KeyAction { Press, Down, Up };

struct Command {
    Verb verb = Verb::Quit;
    int line = 0;
    std::string source;  ///< the line as written, trimmed
    std::vector<float> numbers;
    std::vector<std::string> paths;
    int count = 0;
    bool toObject = false;
    bool down = false;
    TouchPhase phase = TouchPhase::Began;
    KeyCode key = KeyCode::None;
    KeyAction keyAction = KeyAction::Press;
    Condition condition;
};

struct ParsedScript {
    std::string name;  ///< file name, for the start-up line
    std::vector<Command> commands;
    /// "script:LINE: message", one per bad line; a script with errors must not run.
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

/// Parses a whole script; every bad line is reported, nothing runs.
ParsedScript ParseScript(std::string_view text, std::string name = "script");
/// Reads and parses a file; a file that is missing, unreadable, not a regular file or larger
/// than kMaxScriptBytes is one error.
ParsedScript LoadScriptFile(const std::string& path);

/// Lower-case names of keys and touch phases as scripts spell them ("back", "began").
std::string_view KeyName(KeyCode key);
std::string_view PhaseName(TouchPhase phase);

}  // namespace engine::script
