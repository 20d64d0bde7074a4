#pragma once
// A handle to a running tween or sequence. Handles are small values: copy them freely; once the
// tween has ended (completed or killed) every call on a handle is a harmless no-op.
//
//     auto t = engine::Tweens::LocalMove(door->transform(), {0, 2, 0}, 0.5f)
//                  .SetEase(engine::Ease::OutBack)
//                  .OnComplete([] { ... });
//     co_await t.WaitForCompletion();
#include "engine/routine/WaitInstruction.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>

namespace engine {

enum class LoopType : uint8_t {
    Restart,      ///< each loop starts over from the start value
    Yoyo,         ///< every other loop plays backwards
    Incremental,  ///< each loop continues from where the last one ended
};

enum class RotateMode : uint8_t {
    Fast,           ///< the shortest way to the end rotation
    FastBeyond360,  ///< through the Euler angles, so turns of more than 360 degrees happen
    WorldAxisAdd,   ///< adds the angles about the world axes
    LocalAxisAdd,   ///< adds the angles about the object's own axes
};

class Tween {
public:
    Tween() = default;

    /// Not yet completed or killed.
    bool IsActive() const;
    /// Active and not paused.
    bool IsPlaying() const;

    /// Curve of each loop; tweens default to OutQuad, sequences to Linear.
    Tween& SetEase(Ease ease);
    Tween& SetEase(EaseCurve curve);
    /// Loop count; -1 loops forever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Seconds before the tween starts (its start value is read when the delay has passed).
    Tween& SetDelay(float seconds);
    /// Runs on real time instead of scaled game time.
    Tween& SetUpdate(bool unscaledTime);

    Tween& OnStart(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnKill(std::function<void()> fn);

    void Pause();
    void Play();
    /// Ends the tween where it is (or, with `complete`, at its end value with OnComplete).
    void Kill(bool complete = false);
    /// Jumps to the end value, calls OnComplete and ends (an endless tween ends its current loop).
    void Complete();

    /// Seconds of one loop.
    float Duration() const;
    /// Seconds played since the start (without the delay, over all loops).
    float Elapsed() const;

    /// For routines: `co_await tween.WaitForCompletion();` resumes once the tween has ended.
    WaitInstruction WaitForCompletion() const;

    uint32_t index() const { return _index; }
    uint32_t generation() const { return _generation; }
    explicit operator bool() const { return IsActive(); }
    friend bool operator==(const Tween& a, const Tween& b) {
        return a._index == b._index && a._generation == b._generation;
    }

protected:
    friend class TweenEngine;
    Tween(uint32_t index, uint32_t generation) : _index(index), _generation(generation) {}
    uint32_t _index = 0;  ///< pool slot + 1; 0 is none
    uint32_t _generation = 0;
};

/// Tweens and callbacks laid out on one timeline. Tweens placed in a sequence are driven by it
/// (their own delay, loops and ease still apply inside it); build it before its first frame.
class Sequence : public Tween {
public:
    Sequence() = default;

    /// Adds at the end of the timeline.
    Sequence& Append(Tween tween);
    /// Adds at the start time of the last appended or inserted tween.
    Sequence& Join(Tween tween);
    /// Adds at a given time.
    Sequence& Insert(float atSeconds, Tween tween);
    Sequence& AppendInterval(float seconds);
    /// Shifts everything placed so far later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

private:
    friend class TweenEngine;
    Sequence(uint32_t index, uint32_t generation) : Tween(index, generation) {}
};

}  // namespace engine
