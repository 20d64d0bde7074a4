/*
 * Plays a parsed script as a small state machine driven once per frame. Step runs commands through
 * Execute, whose Outcome decides whether to go on in this frame, resume the same command next
 * frame, or end the script. _stage, _commandFrame and _elapsed hold the progress of the current
 * command and are reset when a new one begins. Input goes out through Input's inject calls, while
 * checks go through ScriptConditions and on-screen positions through Hooks(). Started runners sit
 * in a process-wide list that one input-phase system walks; they leave it when they end or are
 * destroyed.
 */
#include "engine/script/ScriptRunner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/script/ScriptConditions.h"
#include "engine/script/ScriptHooks.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace engine::script {
namespace {

// Slack for summed frame times: an _elapsed of 0.99995 already satisfies a wait of 1 s instead of
// costing one more frame. Gesture applies the same figure to the fraction done, not to seconds.
constexpr double kTimeEpsilon = 1e-4;
constexpr int kFinger = 0;

std::vector<ScriptRunner*>& Active() {
    static std::vector<ScriptRunner*> runners;
    return runners;
}

void EnsureSystem() {
    static const bool installed = [] {
        Runtime::Get().AddSystem(FramePhase::Input, ScriptRunner::kSystemOrder, "script-runner", [] {
            // Iterates over a copy, because Step erases finished runners from Active(). The lookup
            // before each call skips a runner that an earlier one removed, whose pointer may be
            // dangling by then.
            auto runners = Active();  // a step may finish a runner
            for (ScriptRunner* r : runners)
                if (std::find(Active().begin(), Active().end(), r) != Active().end()) r->Step();
        });
        return true;
    }();
    (void)installed;
}

Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }

bool OnScreen(Vector2 p) {
    return p.x >= 0.0f && p.y >= 0.0f && p.x <= float(Screen::width()) && p.y <= float(Screen::height());
}

}  // namespace

// Each axis scales on its own, and y is flipped before scaling. On a 1920x1080 screen both factors
// are 1.5, so (640, 180) becomes (960, (720 - 180) * 1.5) = (960, 810).
Vector2 ReferenceToScreen(Vector2 reference) {
    const float sx = float(Screen::width()) / kReferenceWidth;
    const float sy = float(Screen::height()) / kReferenceHeight;
    return {reference.x * sx, (kReferenceHeight - reference.y) * sy};
}

// A script with parse errors is born Failed with its first error as the message, so Step returns
// before running a command.
ScriptRunner::ScriptRunner(ParsedScript script) : _script(std::move(script)) {
    if (!_script.ok()) {
        _status = Status::Failed;
        _failure = _script.errors.front();
    }
}

// The list holds raw pointers, so a destroyed runner must leave it before the next frame.
ScriptRunner::~ScriptRunner() { std::erase(Active(), this); }

void ScriptRunner::Start() {
    EnsureSystem();
    if (std::find(Active().begin(), Active().end(), this) == Active().end()) Active().push_back(this);
    if (!_started) {
        _started = true;
        Log::Info("script: running {} ({} commands)", _script.name, _script.commands.size());
    }
}

int ScriptRunner::CurrentLine() const {
    if (Finished() || _pc >= _script.commands.size()) return 0;
    return _script.commands[_pc].line;
}

void ScriptRunner::Abort(const std::string& why) {
    if (Finished()) return;
    // Read before _status changes: CurrentLine gives 0 once the script is finished, and the
    // message would lose its line number.
    const int line = CurrentLine();
    _status = Status::Failed;
    _failure = line ? fmt::format("script:{}: {}", line, why) : fmt::format("script: {}", why);
    Log::Error("{}", _failure);
    std::erase(Active(), this);
}

// Must run once per frame, since _frame counts calls and each call adds one frame's delta time to
// a command carried over. Commands that return Next run back to back in the same call, so a run of
// raw events lands in one frame.
void ScriptRunner::Step() {
    if (Finished()) return;
    ++_frame;
    for (;;) {
        if (_pc >= _script.commands.size()) {
            _status = Status::Passed;
            Log::Info("script: {} passed", _script.name);
            std::erase(Active(), this);
            return;
        }
        const Command& cmd = _script.commands[_pc];
        // A new command starts with _elapsed at 0 and this frame as its _commandFrame, so the time
        // of the frame it starts in is not counted. "wait-frames 2" begun on frame 7 ends on frame
        // 9, and the next command runs in that same frame.
        if (_fresh) {
            _fresh = false;
            _stage = 0;
            _commandFrame = _frame;
            _elapsed = 0.0;
        } else if (_frame > _commandFrame) {
            // Counted once per frame, only for commands that carried over from an earlier one.
            _elapsed += Time::unscaledDeltaTime();
        }
        const Outcome outcome = Execute(cmd);
        if (outcome == Outcome::Again) return;
        // Whoever returned Stop has already set _status, through Fail or Quit; only the removal
        // from the list is left.
        if (outcome == Outcome::Stop) {
            std::erase(Active(), this);
            return;
        }
        // Advances before the NextFrame return, or the finished command would run again. When a
        // gesture is the last command, the script passes on the following step.
        ++_pc;
        _fresh = true;
        if (outcome == Outcome::NextFrame) {
            // The next command starts next frame; its elapsed time counts from there.
            return;
        }
    }
}

ScriptRunner::Outcome ScriptRunner::Fail(const Command& cmd, const std::string& message) {
    _status = Status::Failed;
    _failure = fmt::format("script:{}: {}", cmd.line, message);
    Log::Error("{}", _failure);
    return Outcome::Stop;
}

// Gives the drawn position of a path in Screen pixels. On false, Fail has already recorded the
// reason and the caller must return Stop; out is written only on success.
bool ScriptRunner::ResolvePoint(const Command& cmd, const std::string& path, bool object, Vector2& out) {
    const PointLookup& hook = object ? Hooks().objectScreenPoint : Hooks().uiScreenPoint;
    const char* what = object ? "scene object" : "UI element";
    // Checked before the hook, so a wrong path is reported as such even when no lookup is
    // installed.
    if (object && !GameObject::Find(path)) {
        Fail(cmd, fmt::format("no scene object at {}", path));
        return false;
    }
    if (!hook) {
        Fail(cmd, fmt::format("cannot find where the {} {} is drawn: no {} lookup is installed", what, path,
                              object ? "object" : "UI"));
        return false;
    }
    std::string whyNot;
    auto p = hook(path, whyNot);
    if (!p) {
        Fail(cmd, whyNot.empty() ? fmt::format("{} {} is not on screen", what, path) : whyNot);
        return false;
    }
    // A touch outside the screen could not hit the target, so it fails here with the coordinates.
    // Points exactly on the edge are accepted.
    if (!OnScreen(*p)) {
        Fail(cmd, fmt::format("{} {} is drawn off screen at ({}, {})", what, path, p->x, p->y));
        return false;
    }
    out = *p;
    return true;
}

// Touch down at _from, moves towards _to over the command's seconds, touch up at _to.
// A tap is the same with no moves.
ScriptRunner::Outcome ScriptRunner::Gesture(const Command& cmd) {
    const bool isTap = cmd.verb == Verb::Tap || cmd.verb == Verb::TapObject || cmd.verb == Verb::TapUi;
    switch (_stage) {
        case 0:
            Input::InjectTouch(kFinger, TouchPhase::Began, _from);
            // A tap skips the move stage: down on frame 0, up on frame 1, next command on frame 2.
            // Waiting a frame between down and up keeps them in separate input phases.
            _stage = isTap ? 2 : 1;
            return Outcome::Again;
        case 1: {
            // Seconds is the last number of drag, drag-ui and swipe alike. A 0.3 s drag at 0.1 s
            // per frame goes down on frame 0, moves to 1/3, 2/3 and 1 on frames 1 to 3, and lifts
            // on frame 4.
            const float seconds = cmd.numbers.back();
            float t = float(_elapsed / seconds);
            if (t >= 1.0f - float(kTimeEpsilon)) {
                // Snapped to 1 so that the last move lands exactly on _to, where the finger lifts.
                t = 1.0f;
                _stage = 2;
            }
            Input::InjectTouch(kFinger, TouchPhase::Moved, Lerp(_from, _to, t));
            return Outcome::Again;
        }
        default:
            Input::InjectTouch(kFinger, TouchPhase::Ended, _to);
            return Outcome::NextFrame;
    }
}

// Runs or resumes one command. It is called again each frame while it returns Again, so work to be
// done once is guarded by _stage.
ScriptRunner::Outcome ScriptRunner::Execute(const Command& cmd) {
    switch (cmd.verb) {
        case Verb::Wait:
            return _elapsed + kTimeEpsilon >= cmd.numbers[0] ? Outcome::Next : Outcome::Again;

        case Verb::WaitFrames:
            return _frame - _commandFrame >= cmd.count ? Outcome::Next : Outcome::Again;

        case Verb::Tap:
        case Verb::TapObject:
        case Verb::TapUi:
        case Verb::Drag:
        case Verb::DragUi:
        case Verb::Swipe:
            // End points are fixed once, at the start; a target that moves during the gesture is
            // not followed.
            if (_stage == 0) {
                switch (cmd.verb) {
                    case Verb::Tap:
                        _from = _to = ReferenceToScreen({cmd.numbers[0], cmd.numbers[1]});
                        break;
                    case Verb::TapObject:
                    case Verb::TapUi:
                        if (!ResolvePoint(cmd, cmd.paths[0], cmd.verb == Verb::TapObject, _from))
                            return Outcome::Stop;
                        _to = _from;
                        break;
                    case Verb::Drag:
                        _from = ReferenceToScreen({cmd.numbers[0], cmd.numbers[1]});
                        _to = ReferenceToScreen({cmd.numbers[2], cmd.numbers[3]});
                        break;
                    case Verb::DragUi:
                        // Both ends are resolved before the finger goes down, so a bad target ends
                        // the script without a touch left pressed.
                        if (!ResolvePoint(cmd, cmd.paths[0], false, _from) ||
                            !ResolvePoint(cmd, cmd.paths[1], cmd.toObject, _to))
                            return Outcome::Stop;
                        break;
                    default: {  // swipe, from the centre of the screen
                        const Vector2 centre(kReferenceWidth * 0.5f, kReferenceHeight * 0.5f);
                        _from = ReferenceToScreen(centre);
                        _to = ReferenceToScreen(centre + Vector2(cmd.numbers[0], cmd.numbers[1]));
                        break;
                    }
                }
            }
            return Gesture(cmd);

        case Verb::Zoom:
            if (_stage == 0) {
                Input::InjectPinch(cmd.numbers[0]);
                _stage = 1;
                // The pinch is applied only when the input system runs later this frame, so
                // pinchActive() is first asked on the next one.
                return Outcome::Again;
            }
            return Input::pinchActive() ? Outcome::Again : Outcome::Next;

        case Verb::Key:
            if (cmd.keyAction != KeyAction::Press) {
                Input::InjectKey(cmd.key, cmd.keyAction == KeyAction::Down);
                return Outcome::Next;
            }
            if (_stage == 0) {
                Input::InjectKey(cmd.key, true);
                _stage = 1;
                // Press holds the key over a frame boundary, down on one frame and up on the next,
                // while the separate down and up forms take no frame.
                return Outcome::Again;
            }
            Input::InjectKey(cmd.key, false);
            return Outcome::NextFrame;

        case Verb::Screenshot: {
            const std::string& file = cmd.paths[0];
            if (!Screen::renderingAvailable()) {
                Log::Info("screenshot {}: skipped, nothing is drawn without a renderer (headless)", file);
            } else if (!Hooks().screenshot) {
                Log::Warning("screenshot {}: skipped, no screenshot writer is installed", file);
            } else {
                std::string whyNot;
                if (Hooks().screenshot(file, whyNot))
                    Log::Info("screenshot {}: written", file);
                else
                    Log::Error("screenshot {}: failed: {}", file, whyNot.empty() ? "unknown reason" : whyNot);
            }
            // Each branch ends here: a skipped or failed screenshot is logged and the script goes
            // on.
            return Outcome::Next;
        }

        case Verb::Expect: {
            const ConditionResult r = ScriptConditions::Evaluate(cmd.condition);
            if (r.met) return Outcome::Next;
            Fail(cmd, fmt::format("expected {}, got {}", cmd.condition.text, r.actual));
            return Outcome::Stop;
        }

        case Verb::WaitUntil: {
            const ConditionResult r = ScriptConditions::Evaluate(cmd.condition);
            // Tested before the time limit, so a condition that comes true on the very last frame
            // still passes.
            if (r.met) return Outcome::Next;
            if (_elapsed + kTimeEpsilon >= cmd.numbers[0]) {
                Fail(cmd, fmt::format("expected {} within {} s, got {}", cmd.condition.text, cmd.numbers[0], r.actual));
                return Outcome::Stop;
            }
            return Outcome::Again;
        }

        case Verb::Quit:
            _status = Status::Passed;
            Log::Info("script: {} passed (quit at line {})", _script.name, cmd.line);
            return Outcome::Stop;

        case Verb::Touch:
            // Raw verbs already hold Screen pixels, so they bypass ReferenceToScreen, and the
            // finger id comes from the script instead of kFinger.
            Input::InjectTouch(cmd.count, cmd.phase, {cmd.numbers[0], cmd.numbers[1]});
            return Outcome::Next;

        case Verb::Mouse: {
            InputEvent e;
            e.kind = InputEvent::Kind::MouseMove;
            e.position = {cmd.numbers[0], cmd.numbers[1]};
            Input::Inject(e);
            return Outcome::Next;
        }
        case Verb::Button: {
            InputEvent e;
            e.kind = InputEvent::Kind::MouseButton;
            e.button = cmd.count;
            e.down = cmd.down;
            Input::Inject(e);
            return Outcome::Next;
        }
        case Verb::Scroll:
        case Verb::Pinch: {
            InputEvent e;
            e.kind = cmd.verb == Verb::Scroll ? InputEvent::Kind::Scroll : InputEvent::Kind::Pinch;
            e.value = cmd.numbers[0];
            e.position = {cmd.numbers[1], cmd.numbers[2]};
            Input::Inject(e);
            return Outcome::Next;
        }
    }
    return Outcome::Next;
}

}  // namespace engine::script
