#pragma once
// The pool of tweens and the per-frame update behind Tween handles. Slots are reused, so a
// steady stream of tweens does not allocate; storage is stable, so callbacks may make or kill
// tweens while the engine walks them.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace engine {

class TweenEngine {
public:
    enum class Property : uint8_t {
        Custom, Position, LocalPosition, Rotation, LocalRotation, LocalScale, AnchoredPosition, SizeDelta,
        None,  // delayed calls and sequences
    };

    struct SeqItem {
        uint32_t slot;
        uint32_t generation;
        float start;
    };
    struct SeqCallback {
        float time;
        std::function<void()> fn;
        int firedLoop = -1;
    };

    struct Data {
        uint32_t generation = 1;
        bool used = false;
        bool killed = false;
        bool started = false;
        bool completed = false;
        bool paused = false;
        bool unscaled = false;
        bool isSequence = false;
        bool hasTarget = false;
        bool quaternion = false;  // value kept in qFrom/qTo (or Euler angles for the rotate modes)
        Property property = Property::None;
        RotateMode rotateMode = RotateMode::Fast;
        int8_t axis = -1;  // only this component changes (-1: all)
        LoopType loopType = LoopType::Restart;
        Ease ease = Ease::OutQuad;
        int loops = 1;
        uint32_t parent = 0;  // slot + 1 of the sequence driving it
        int64_t skipFrame = -1;
        ObjectId target;
        Vector4 endValue{0.0f}, from{0.0f}, to{0.0f};
        Quaternion qEnd{1, 0, 0, 0}, qFrom{1, 0, 0, 0}, qTo{1, 0, 0, 0};
        float duration = 0;
        float delay = 0;
        float delayLeft = 0;
        double elapsed = 0;
        EaseCurve customEase;
        std::function<Vector4()> get;
        std::function<void(const Vector4&)> set;
        std::function<Quaternion()> getQ;
        std::function<void(const Quaternion&)> setQ;
        std::function<void()> onStart, onUpdate, onComplete, onKill;
        // sequences
        std::vector<SeqItem> items;
        std::vector<SeqCallback> callbacks;
        float seqDuration = 0;
        float lastPlaced = 0;
        float seqLastP = 0;
        int seqLoop = 0;
        // inside a sequence
        float lastPos = -1;
        int completedMark = -1;
    };

    static TweenEngine& Get();

    /// A fresh slot; the returned data is valid until the next engine call that may free.
    uint32_t Create(Object* target, Property property, bool sequence = false);
    Data* Find(uint32_t index, uint32_t generation);
    Data& At(uint32_t slot) { return _pool[slot]; }
    Tween HandleOf(uint32_t slot) const { return Tween(slot + 1, _pool[slot].generation); }
    Sequence SequenceHandleOf(uint32_t slot) const { return Sequence(slot + 1, _pool[slot].generation); }

    void Kill(uint32_t slot, bool complete, bool silent = false);
    void CompleteNow(uint32_t slot);
    void Place(uint32_t seqSlot, Tween tween, float at);

    int KillTarget(Object* target, bool complete);
    int KillAll(bool complete);
    /// Ends every tween without running callbacks (the world was reset).
    void KillAllQuietly();
    int CompleteTarget(Object* target);
    bool IsTweening(Object* target) const;
    size_t ActiveCount() const;

    static double FullDuration(const Data& d);
    void Step();

private:
    TweenEngine();
    struct Busy {
        TweenEngine& e;
        explicit Busy(TweenEngine& engine) : e(engine) { ++e._busy; }
        ~Busy();
    };

    bool TargetAlive(const Data& d) const;
    bool Start(uint32_t slot);
    void Advance(uint32_t slot, float dt);
    void Render(uint32_t slot, double position);
    void RenderSequence(uint32_t slot, double position);
    void RenderSequenceAt(uint32_t slot, float p, int loop, bool fire);
    bool FireCallbacks(uint32_t slot, float upTo, float p, int loop, bool forward);
    void Apply(Data& d, int cycle, float eased);
    void Finish(uint32_t slot);
    void Free(uint32_t slot);
    void FlushFrees();

    std::deque<Data> _pool;
    std::vector<uint32_t> _free;
    struct Active {
        uint32_t slot, generation;
    };
    std::vector<Active> _active;
    std::vector<uint32_t> _pendingFree;
    int _busy = 0;
    bool _stepping = false;
};

}  // namespace engine
