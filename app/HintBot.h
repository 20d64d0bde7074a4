#pragma once
// The hint bot: plays a level from a fresh start using nothing but its hints. Whenever no
// tutorial runs it pays for a hint (gems are granted for the run); while one runs it performs
// the input the running step shows the player: a tap where the hand taps, a drag along the
// hand's path, a pinch or a swipe where the pictures show one, a tap to go on past a line of
// dialogue. It watches cut-scenes (skipping one that runs on with the back key). It fails, naming the tutorial and the step, when a hint shows nothing, when a step
// shows no input, or when the level stops progressing.
#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace app {

class HintBot {
public:
    /// randomPrefix: taps, drags and back presses made at random before the bot starts playing.
    HintBot(std::string level, int randomPrefix);
    ~HintBot();
    HintBot(const HintBot&) = delete;
    HintBot& operator=(const HintBot&) = delete;

    /// Steps the bot every frame from now on.
    void Start();
    bool Finished() const { return _finished; }
    /// 0 when the level was completed and its progress stored, else 1.
    int ExitCode() const { return _passed ? 0 : 1; }
    const std::string& Failure() const { return _failure; }

private:
    struct TouchEvent {
        int phase;  ///< engine::TouchPhase
        engine::Vector2 position;
    };
    void Step();
    void Fail(const std::string& why);
    void Pass();
    bool PlayGesture();
    void QueueTap(engine::Vector2 p);
    void QueueDrag(const std::vector<engine::Vector2>& path, int frames);
    void RandomAction();
    bool PayForAHint();
    /// Taps the close, resume or OK button of a window over the level; false when none is open.
    bool CloseAWindow();
    /// Looks at the running step and queues its input; false when it shows none.
    bool FollowTheStep();
    std::string StepName() const;

    std::string _level;
    int _randomLeft = 0;
    bool _finished = false;
    bool _passed = false;
    std::string _failure;

    std::vector<TouchEvent> _gesture;
    size_t _gestureIndex = 0;
    int _pinchFrames = 0;
    float _pinchFactor = 1.0f;
    float _cooldown = 0.0f;    ///< seconds before the next action (animations settle)
    float _idle = 0.0f;        ///< seconds the current step has shown nothing to do
    float _sinceProgress = 0.0f;
    const void* _lastStep = nullptr;
    int _actionsOnStep = 0;
    int _windowTaps = 0;  ///< taps on windows in a row, with no step in between
    engine::Vector2 _lastPathStart{-1000.0f};  ///< where the last hand path followed started
    int _hintsPaid = 0;
    float _waitedForLevel = 0.0f;
    int _loadsWithoutStart = 0;  // menu loads of the level since it last started
    float _watchedCutScene = 0.0f;  ///< seconds the running cut-scene has been watched
};

}  // namespace app
