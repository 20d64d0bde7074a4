/*
 * Turns applied input events into lines of an action script, placed by frame number. A
 * process-wide system in the input phase advances the frame counter of each started recorder; the
 * listener added in Start then passes events to OnEvent, which writes any frames passed since the
 * last write as a wait before the event itself. Finish, which the destructor also runs, detaches
 * the recorder, writes the remaining wait and a quit, and closes the file.
 */
#include "engine/script/ScriptRecorder.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/script/ActionScript.h"

#include <fmt/format.h>

#include <algorithm>
#include <sstream>
#include <vector>

namespace engine::script {

// BeginFrame is private, so the free lambda in EnsureSystem reaches it through this friend.
struct RecorderAccess {
    static void BeginFrame(ScriptRecorder* r) { r->BeginFrame(); }
};

namespace {

std::vector<ScriptRecorder*>& Active() {
    static std::vector<ScriptRecorder*> recorders;
    return recorders;
}

void EnsureSystem() {
    // The static initialiser runs once, so the system is added once however many recorders start.
    static const bool installed = [] {
        Runtime::Get().AddSystem(FramePhase::Input, ScriptRecorder::kSystemOrder, "script-recorder", [] {
            for (ScriptRecorder* r : Active()) RecorderAccess::BeginFrame(r);
        });
        return true;
    }();
    (void)installed;
}

}  // namespace

ScriptRecorder::ScriptRecorder(const std::string& path, const std::string& header) : _path(path) {
    _out.open(path, std::ios::binary | std::ios::trunc);
    if (!_out) {
        Log::Error("record: cannot write '{}'", path);
        return;
    }
    std::istringstream lines(header);
    for (std::string line; std::getline(lines, line);) _out << "# " << line << '\n';
}

ScriptRecorder::~ScriptRecorder() {
    Finish();
}

void ScriptRecorder::Start() {
    if (_started || !IsOpen()) return;
    _started = true;
    EnsureSystem();
    Active().push_back(this);
    _listener = Input::AddAppliedListener([this](const InputEvent& e) { OnEvent(e); });
}

void ScriptRecorder::BeginFrame() { ++_frame; }

void ScriptRecorder::WaitUntilCurrentFrame() {
    // _frame is still -1 if no input phase has run, hence the clamp. With _written at 0, an event
    // on frame 5 gives "wait-frames 5"; a second event on frame 5 adds no wait, and one on frame 8
    // gives "wait-frames 3".
    const int64_t frame = std::max<int64_t>(_frame, 0);
    if (frame > _written) {
        _out << "wait-frames " << (frame - _written) << '\n';
        _written = frame;
    }
}

// Numbers are written in the shortest form that reads back as the same float.
void ScriptRecorder::OnEvent(const InputEvent& e) {
    WaitUntilCurrentFrame();
    switch (e.kind) {
        case InputEvent::Kind::Touch:
            _out << fmt::format("touch {} {} {} {}\n", e.fingerId, PhaseName(e.phase), e.position.x, e.position.y);
            break;
        case InputEvent::Kind::MouseMove:
            _out << fmt::format("mouse {} {}\n", e.position.x, e.position.y);
            break;
        case InputEvent::Kind::MouseButton:
            _out << fmt::format("button {} {}\n", e.button, e.down ? "down" : "up");
            break;
        case InputEvent::Kind::Key:
            _out << fmt::format("key {} {}\n", KeyName(e.key), e.down ? "down" : "up");
            break;
        case InputEvent::Kind::Scroll:
            _out << fmt::format("scroll {} {} {}\n", e.value, e.position.x, e.position.y);
            break;
        case InputEvent::Kind::Pinch:
            _out << fmt::format("pinch {} {} {}\n", e.value, e.position.x, e.position.y);
            break;
    }
    // Flushed per event so that a session that crashes still leaves what was recorded up to then.
    _out.flush();
}

void ScriptRecorder::Finish() {
    if (_finished) return;
    // Set first, so the destructor's call after an explicit Finish does nothing.
    _finished = true;
    if (_listener) Input::RemoveAppliedListener(_listener);
    _listener = 0;
    std::erase(Active(), this);
    if (!_out.is_open()) return;
    // The replay ends in the same frame as the recorded session did.
    WaitUntilCurrentFrame();
    _out << "quit\n";
    _out.close();
    if (_started) Log::Info("record: wrote {} frames to {}", FramesSeen(), _path);
}

}  // namespace engine::script
