#pragma once
// Plays a parsed action script, a little each frame: it runs commands until one needs a later
// frame (a wait, a gesture in progress, a wait-until not yet met). Once started it steps in
// FramePhase::Input before the input system, so what it injects is applied the same frame.
//
// Gestures use finger 0 (the mouse's finger). The command after a gesture starts on the frame
// after the gesture's last event, so "tap" then "expect ..." sees the tap handled.
#include "engine/script/ActionScript.h"

#include <string>

namespace engine::script {

class ScriptRunner {
public:
    enum class Status { Running, Passed, Failed };
    /// Order within FramePhase::Input (before Input::kSystemOrder).
    static constexpr int kSystemOrder = -100;

    explicit ScriptRunner(ParsedScript script);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    /// Steps this runner every frame from now on (until it ends or is destroyed).
    void Start();
    /// Runs this frame's share of the script (Start calls it for you each frame).
    void Step();

    Status status() const { return _status; }
    bool Finished() const { return _status != Status::Running; }
    /// 0 passed, 1 failed (or still running).
    int ExitCode() const { return _status == Status::Passed ? 0 : 1; }
    /// "script:LINE: expected ..., got ..." once failed.
    const std::string& Failure() const { return _failure; }
    /// Line of the command being run (0 before the first, or once finished).
    int CurrentLine() const;
    /// Ends a running script as failed, e.g. when the frame limit is reached.
    void Abort(const std::string& why);

private:
    enum class Outcome { Next, NextFrame, Again, Stop };
    Outcome Execute(const Command& cmd);
    Outcome Fail(const Command& cmd, const std::string& message);
    Outcome Gesture(const Command& cmd);
    bool ResolvePoint(const Command& cmd, const std::string& path, bool object, Vector2& out);

    ParsedScript _script;
    size_t _pc = 0;
    Status _status = Status::Running;
    std::string _failure;
    bool _started = false;
    int64_t _frame = -1;  // steps taken, 0 on the first

    // State of the command in progress
    bool _fresh = true;
    int _stage = 0;
    int64_t _commandFrame = 0;
    double _elapsed = 0.0;
    Vector2 _from{0.0f}, _to{0.0f};
};

/// Reference-screen point (1280x720, origin top left) to Screen pixels (origin bottom left).
Vector2 ReferenceToScreen(Vector2 reference);

}  // namespace engine::script
