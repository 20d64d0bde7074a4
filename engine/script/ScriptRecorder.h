#pragma once
// Writes every input event the input phase applies, frame by frame, as an action script:
// "wait-frames N" between frames and raw lines (touch, key, mouse, scroll, pinch) for the
// events. Replaying the file with the same seed, screen size and fixed step gives the same run.
#include <cstdint>
#include <fstream>
#include <string>

namespace engine {
struct InputEvent;
}

namespace engine::script {

class ScriptRecorder {
public:
    /// Order within FramePhase::Input: after script runners, before the input system.
    static constexpr int kSystemOrder = -90;

    /// Opens the file; `header` lines are written as comments at the top.
    ScriptRecorder(const std::string& path, const std::string& header = {});
    ~ScriptRecorder();
    ScriptRecorder(const ScriptRecorder&) = delete;
    ScriptRecorder& operator=(const ScriptRecorder&) = delete;

    bool IsOpen() const { return _out.is_open() && _out.good(); }
    /// Starts counting frames at the next input phase and listening to applied input.
    void Start();
    /// Writes the tail (the frames since the last event, then quit) and closes the file.
    /// Call it after the last frame of the session.
    void Finish();

    /// Frames seen since Start (the input phase of each counts it).
    int64_t FramesSeen() const { return _frame + 1; }

private:
    friend struct RecorderAccess;
    void BeginFrame();
    void OnEvent(const InputEvent& e);
    void WaitUntilCurrentFrame();

    std::ofstream _out;
    std::string _path;
    uint64_t _listener = 0;
    bool _started = false;
    bool _finished = false;
    int64_t _frame = -1;      // current frame index, 0 on the first
    int64_t _written = 0;     // frame the file has reached
};

}  // namespace engine::script
