/*
 * Runs tweens from a pool of reusable slots, once per frame through Step. Step hands each running
 * tween outside a sequence to Advance, which uses up the delay, reads start values in Start,
 * renders the new position and calls Finish at the end. A sequence renders its children itself, at
 * their places on its timeline. Callbacks may make or kill tweens along the way, so an ended slot
 * is only marked killed and queued, then freed when the outermost Busy guard ends. That is why
 * killed is tested again after code that may run callbacks.
 */
#include "engine/tween/TweenEngine.h"

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
// Registered at load time as well as on first use, so the frame system never gets added while
// the runtime is walking its system list.
[[maybe_unused]] const bool kRegistered = (TweenEngine::Get(), true);


constexpr double kEpsilon = 1e-6;  // float frame steps summed in double
using Data = TweenEngine::Data;
using Property = TweenEngine::Property;

// The cast is not checked at run time, so the property must suit the target's type. The read and
// write functions use the result without a null test; Start and Render check TargetAlive before
// reaching them.
Transform* TransformOf(const Data& d) { return static_cast<Transform*>(Object::Find(d.target)); }
RectTransform* RectOf(const Data& d) { return static_cast<RectTransform*>(Object::Find(d.target)); }

Vector4 ReadValue(const Data& d) {
    switch (d.property) {
        case Property::Position: return Vector4(TransformOf(d)->Position(), 0.0f);
        case Property::LocalPosition: return Vector4(TransformOf(d)->LocalPosition(), 0.0f);
        case Property::LocalScale: return Vector4(TransformOf(d)->LocalScale(), 0.0f);
        case Property::AnchoredPosition: return Vector4(RectOf(d)->AnchoredPosition(), 0.0f, 0.0f);
        case Property::SizeDelta: return Vector4(RectOf(d)->SizeDelta(), 0.0f, 0.0f);
        case Property::Custom: return d.get ? d.get() : Vector4(0.0f);
        default: return Vector4(0.0f);
    }
}

void WriteValue(const Data& d, const Vector4& v) {
    switch (d.property) {
        case Property::Position: TransformOf(d)->SetPosition(Vector3(v)); break;
        case Property::LocalPosition: TransformOf(d)->SetLocalPosition(Vector3(v)); break;
        case Property::LocalScale: TransformOf(d)->SetLocalScale(Vector3(v)); break;
        case Property::AnchoredPosition: RectOf(d)->SetAnchoredPosition(Vector2(v)); break;
        case Property::SizeDelta: RectOf(d)->SetSizeDelta(Vector2(v)); break;
        case Property::Custom:
            if (d.set) d.set(v);
            break;
        default: break;
    }
}

Quaternion ReadRotation(const Data& d) {
    switch (d.property) {
        case Property::Rotation: return TransformOf(d)->Rotation();
        case Property::LocalRotation: return TransformOf(d)->LocalRotation();
        case Property::Custom: return d.getQ ? d.getQ() : Quaternion(1, 0, 0, 0);
        default: return Quaternion(1, 0, 0, 0);
    }
}

void WriteRotation(const Data& d, const Quaternion& q) {
    switch (d.property) {
        case Property::Rotation: TransformOf(d)->SetRotation(q); break;
        case Property::LocalRotation: TransformOf(d)->SetLocalRotation(q); break;
        case Property::Custom:
            if (d.setQ) d.setQ(q);
            break;
        default: break;
    }
}

// Which loop a position falls in and how far through it (0..1, in playing order).
void LoopPosition(double duration, int loops, double position, bool atEnd, int& loop, float& fraction) {
    // A zero-length tween has nothing to divide by, so it counts as the end of its last loop.
    if (duration <= 0) {
        loop = loops > 0 ? loops - 1 : 0;
        fraction = 1.0f;
        return;
    }
    double cycles = position / duration;
    if (atEnd) {
        // The end belongs to the loop just finished: 3 loops of 0.5 s end at 1.5 s, which is 3
        // cycles, so loop 2 at fraction 1. Rounding keeps a quotient just under 3 from giving loop
        // 1.
        loop = std::max(0, static_cast<int>(std::lround(cycles)) - 1);
        fraction = 1.0f;
        return;
    }
    // At 1.25 s with 0.5 s loops, cycles is 2.5, so this is loop 2 with 0.25 s local and fraction
    // 0.5.
    loop = static_cast<int>(std::floor(cycles));
    double local = position - loop * duration;
    if (loops > 0 && loop >= loops) {
        loop = loops - 1;
        local = duration;
    }
    fraction = static_cast<float>(std::clamp(local / duration, 0.0, 1.0));
}
}  // namespace

TweenEngine& TweenEngine::Get() {
    // Immortal, like the runtime.
    static TweenEngine* engine = new TweenEngine;
    return *engine;
}

TweenEngine::TweenEngine() {
    Runtime& rt = Runtime::Get();
    rt.AddSystem(FramePhase::Tweens, 0, "tweens", [] { TweenEngine::Get().Step(); });
    // A reset world ends every tween without callbacks: what they captured may be gone.
    rt.AddResetListener([] { TweenEngine::Get().KillAllQuietly(); });
}

void TweenEngine::KillAllQuietly() {
    Busy busy(*this);
    for (size_t i = 0, n = _active.size(); i < n; ++i) {
        Active a = _active[i];
        Data& d = _pool[a.slot];
        if (d.used && d.generation == a.generation && !d.killed && !d.parent) Kill(a.slot, false, true);
    }
}

// Guards nest: a Kill inside Step raises the count to 2 and then back to 1, so the slot stays
// marked killed until Step is over. Freeing it sooner would reset killed, and callers further up
// the stack would carry on with an ended tween.
TweenEngine::Busy::~Busy() {
    if (--e._busy == 0) e.FlushFrees();
}

uint32_t TweenEngine::Create(Object* target, Property property, bool sequence) {
    uint32_t slot;
    if (!_free.empty()) {
        slot = _free.back();
        _free.pop_back();
    } else {
        slot = static_cast<uint32_t>(_pool.size());
        // A deque keeps references to its elements valid when it grows at the end, so a Data& held
        // across a callback survives tweens made there.
        _pool.emplace_back();
    }
    Data& d = _pool[slot];
    // Keep the slot's generation and the capacity of its lists.
    auto items = std::move(d.items);
    auto callbacks = std::move(d.callbacks);
    uint32_t generation = d.generation;
    d = Data{};
    d.generation = generation;
    d.items = std::move(items);
    d.callbacks = std::move(callbacks);
    d.used = true;
    d.isSequence = sequence;
    d.ease = sequence ? Ease::Linear : Ease::OutQuad;
    d.property = property;
    d.hasTarget = target != nullptr;
    d.target = target ? target->Id() : ObjectId{};
    d.skipFrame = _stepping ? Time::frameCount() : -1;  // made by a callback: first step next frame
    _active.push_back({slot, generation});
    return slot;
}

TweenEngine::Data* TweenEngine::Find(uint32_t index, uint32_t generation) {
    if (index == 0 || index > _pool.size()) return nullptr;
    Data& d = _pool[index - 1];
    return d.used && d.generation == generation ? &d : nullptr;
}

bool TweenEngine::TargetAlive(const Data& d) const { return !d.hasTarget || Object::Find(d.target) != nullptr; }

// Leaves out the delay. 3 loops of 0.5 s give 1.5; infinity means an endless tween never tests as
// finished.
double TweenEngine::FullDuration(const Data& d) {
    double one = d.isSequence ? d.seqDuration : d.duration;
    if (d.loops < 0) return std::numeric_limits<double>::infinity();
    return one * std::max(1, d.loops);
}

// Start values are read here rather than at creation, so a tween begins from wherever its target
// is when its turn comes. started is set before OnStart runs, so that callback can no longer
// change a sequence's timeline. False means the target is gone.
bool TweenEngine::Start(uint32_t slot) {
    Data& d = _pool[slot];
    d.started = true;
    if (!TargetAlive(d)) return false;
    if (!d.isSequence && d.property != Property::None) {
        if (d.quaternion) {
            Quaternion current = ReadRotation(d);
            d.qFrom = current;
            d.qTo = d.qEnd;
            if (d.rotateMode == RotateMode::FastBeyond360) d.from = Vector4(ToEulerDegrees(current), 0.0f);
            d.to = d.endValue;
        } else {
            d.from = ReadValue(d);
            d.to = d.endValue;
        }
    }
    if (d.onStart) d.onStart();
    return true;
}

void TweenEngine::Apply(Data& d, int cycle, float eased) {
    // cycle is above 0 only for incremental loops. Going from 10 to 14, cycle 2 with eased 0.5
    // gives k 2.5 and the value 20.
    float k = static_cast<float>(cycle) + eased;
    if (d.quaternion) {
        Quaternion q;
        switch (d.rotateMode) {
            case RotateMode::Fast: {
                q = glm::slerp(d.qFrom, d.qTo, eased);
                // step is the turn from qFrom to qTo. Applying it once per finished loop carries
                // the rotation on from where the previous loop ended.
                Quaternion step = d.qTo * glm::inverse(d.qFrom);
                for (int i = 0; i < cycle; ++i) q = step * q;
                break;
            }
            case RotateMode::FastBeyond360: q = EulerDegrees(Vector3(d.from + (d.to - d.from) * k)); break;
            // Multiplying on the left turns about the world axes; on the right, as below, about
            // the object's own.
            case RotateMode::WorldAxisAdd: q = EulerDegrees(Vector3(d.to) * k) * d.qFrom; break;
            case RotateMode::LocalAxisAdd: q = d.qFrom * EulerDegrees(Vector3(d.to) * k); break;
        }
        WriteRotation(d, glm::normalize(q));
        return;
    }
    Vector4 v = d.from + (d.to - d.from) * k;
    if (d.axis >= 0) {
        // Reading the value now and replacing one component keeps changes made elsewhere to the
        // other components.
        Vector4 current = ReadValue(d);
        current[d.axis] = v[d.axis];
        v = current;
    }
    WriteValue(d, v);
}

void TweenEngine::Render(uint32_t slot, double position) {
    Data& d = _pool[slot];
    bool atEnd = position >= FullDuration(d);
    if (d.isSequence) {
        RenderSequence(slot, position);
        return;
    }
    if (!TargetAlive(d)) return;
    int loop;
    float fraction;
    LoopPosition(d.duration, d.loops, position, atEnd, loop, fraction);
    // The fraction is mirrored before easing, so an odd loop retraces the same curve backwards,
    // and a yoyo of 2 loops finishes at fraction 0.
    if (d.loopType == LoopType::Yoyo && (loop & 1)) fraction = 1.0f - fraction;
    float eased = d.customEase ? d.customEase(fraction) : EvaluateEase(d.ease, fraction);
    if (d.property != Property::None) Apply(d, d.loopType == LoopType::Incremental ? loop : 0, eased);
    if (d.onUpdate) d.onUpdate();
}

void TweenEngine::RenderSequence(uint32_t slot, double position) {
    Data& d = _pool[slot];
    bool atEnd = position >= FullDuration(d);
    int loop;
    float fraction;
    LoopPosition(d.seqDuration, d.loops, position, atEnd, loop, fraction);
    bool backwards = d.loopType == LoopType::Yoyo && (loop & 1);
    if (backwards) fraction = 1.0f - fraction;
    float eased = d.customEase ? d.customEase(fraction) : EvaluateEase(d.ease, fraction);
    float p = eased * d.seqDuration;
    if (loop != d.seqLoop) {
        // Finish the loop we were in, then (unless it plays back) rewind to the start quietly.
        bool wasBackwards = d.loopType == LoopType::Yoyo && (d.seqLoop & 1);
        // With linear 1 s loops, a frame going from 0.9 to 1.1 renders 1.0 in loop 0, rewinds to
        // 0, then renders 0.1 in loop 1. Without this step, tweens and callbacks near the end of
        // the old loop would be skipped. A yoyo needs no rewind, as its next loop starts where
        // this one stops.
        RenderSequenceAt(slot, wasBackwards ? 0.0f : d.seqDuration, d.seqLoop, true);
        if (d.killed) return;
        if (d.loopType != LoopType::Yoyo) RenderSequenceAt(slot, 0.0f, loop, false);
        d.seqLoop = loop;
    }
    RenderSequenceAt(slot, p, loop, true);
    if (d.killed) return;
    if (d.onUpdate) d.onUpdate();
}

// firedLoop limits a callback to one call per loop. Forwards, upTo holds back later callbacks:
// with p 2 and upTo 1, one at 0.5 fires while one at 1.5 waits for a later call. Backwards, a
// callback fires once p has come down to its time. False tells the caller that a callback killed
// the sequence.
bool TweenEngine::FireCallbacks(uint32_t slot, float upTo, float p, int loop, bool forward) {
    Data& d = _pool[slot];
    for (size_t i = 0; i < d.callbacks.size(); ++i) {
        SeqCallback& cb = d.callbacks[i];
        if (cb.firedLoop == loop) continue;
        bool passed = forward ? cb.time <= std::min(p, upTo) + kEpsilon : cb.time + kEpsilon >= p;
        if (!passed) continue;
        cb.firedLoop = loop;
        if (cb.fn) cb.fn();
        if (d.killed) return false;
    }
    return true;
}

void TweenEngine::RenderSequenceAt(uint32_t slot, float p, int loop, bool fire) {
    Data& d = _pool[slot];
    // Direction comes from the last rendered position, so an ease that swings back also counts as
    // backwards.
    const bool forward = p >= d.seqLastP;
    const size_t n = d.items.size();
    for (size_t j = 0; j < n; ++j) {
        // Backwards, later tweens go first so earlier ones have the last word.
        const SeqItem item = d.items[forward ? j : n - 1 - j];
        // Forwards, callbacks placed before this tween fire before it starts.
        if (fire && forward && !FireCallbacks(slot, item.start, p, loop, true)) return;
        Data& c = _pool[item.slot];
        if (!c.used || c.generation != item.generation || c.killed) continue;
        // The child's own time: p 2 with start 1 and delay 0.25 gives 0.75.
        double local = static_cast<double>(p) - item.start - c.delay;
        double full = FullDuration(c);
        if (!c.started) {
            // Staying unstarted puts off reading the start value. The second of two appended moves
            // on one transform thus begins where the first, rendered earlier in this pass, left
            // it.
            if (local < -kEpsilon) continue;  // not reached yet
            if (!Start(item.slot)) continue;
            if (d.killed) return;
        }
        double clamped = std::clamp(local, 0.0, full);
        // Skipping an unchanged child keeps a finished tween from overwriting a later one on the
        // same property. lastPos begins at -1, which no clamped time equals, so the first render
        // goes through.
        if (static_cast<float>(clamped) == c.lastPos || !TargetAlive(c)) continue;
        Render(item.slot, clamped);
        c.lastPos = static_cast<float>(clamped);
        if (d.killed) return;
        // completedMark holds the last loop of the sequence in which this child completed, so
        // OnComplete runs at most once per loop.
        if (fire && forward && clamped >= full && c.completedMark != loop) {
            c.completedMark = loop;
            if (c.onComplete) c.onComplete();
            if (d.killed) return;
        }
    }
    if (fire && !FireCallbacks(slot, p, p, loop, forward)) return;
    d.seqLastP = p;
}

void TweenEngine::Advance(uint32_t slot, float dt) {
    Data& d = _pool[slot];
    if (d.delayLeft > 0) {
        d.delayLeft -= dt;
        if (d.delayLeft > 0) return;
        // Time left over from the delay goes to the tween: 0.01 s of delay in a 0.016 s frame
        // leaves 0.006 s to play.
        dt = -d.delayLeft;
        d.delayLeft = 0;
    }
    if (!d.started) {
        if (!Start(slot)) {
            Kill(slot, false, true);
            return;
        }
        if (d.killed) return;
    }
    if (!TargetAlive(d)) {
        Kill(slot, false, true);
        return;
    }
    d.elapsed += dt;
    double full = FullDuration(d);
    bool done = d.elapsed + kEpsilon >= full;
    // Rendering full instead of elapsed lands the tween exactly on its end when the frame
    // overshoots.
    Render(slot, done ? full : d.elapsed);
    if (d.killed) return;
    if (done) Finish(slot);
}

void TweenEngine::Finish(uint32_t slot) {
    Data& d = _pool[slot];
    // Set before OnComplete, so a Kill with complete made there ends the tween instead of
    // completing it again. The Kill below then returns early; otherwise it runs OnKill, which
    // comes after OnComplete.
    d.completed = true;
    if (d.onComplete) d.onComplete();
    Kill(slot, false);
}

void TweenEngine::Kill(uint32_t slot, bool complete, bool silent) {
    Busy busy(*this);
    Data& d = _pool[slot];
    if (!d.used || d.killed) return;
    if (complete && !silent && !d.completed) {
        CompleteNow(slot);
        return;
    }
    // Marked first, so a Kill made from OnKill returns at once. Children end silently, without
    // their own OnKill.
    d.killed = true;
    for (const SeqItem& item : d.items) {
        Data& c = _pool[item.slot];
        if (c.used && c.generation == item.generation) Kill(item.slot, false, true);
    }
    if (!silent && d.onKill) d.onKill();
    _pendingFree.push_back(slot);
}

void TweenEngine::CompleteNow(uint32_t slot) {
    Busy busy(*this);
    Data& d = _pool[slot];
    if (!d.used || d.killed || d.parent) return;
    if (!d.started) {
        // Completing skips the remaining delay, but Start must still run, since the end of a yoyo
        // or incremental tween depends on the start value.
        d.delayLeft = 0;
        if (!Start(slot)) {
            Kill(slot, false, true);
            return;
        }
        if (d.killed) return;
    }
    if (!TargetAlive(d)) {
        Kill(slot, false, true);
        return;
    }
    double full = FullDuration(d);
    if (std::isinf(full)) {
        // An endless tween completes the loop it is in.
        double one = d.isSequence ? d.seqDuration : d.duration;
        // At 2.5 s into 1 s loops, floor gives 2, so full becomes 3 and loops becomes 3. The tween
        // is now finite, and Render recognises 3 s as its end.
        full = one > 0 ? (std::floor(d.elapsed / one) + 1) * one : 0;
        d.loops = one > 0 ? static_cast<int>(std::lround(full / one)) : 1;
    }
    d.elapsed = full;
    Render(slot, full);
    if (d.killed) return;
    Finish(slot);
}

void TweenEngine::Place(uint32_t seqSlot, Tween tween, float at) {
    Data& s = _pool[seqSlot];
    if (s.started) {
        Log::Warning("A sequence cannot change once it has started");
        return;
    }
    Data* c = Find(tween.index(), tween.generation());
    if (!c || c->killed) return;
    uint32_t slot = tween.index() - 1;
    if (slot == seqSlot || c->parent || c->started) {
        Log::Warning("Only a fresh tween that is in no other sequence can join a sequence");
        return;
    }
    if (c->loops < 0) {
        Log::Warning("An endless tween inside a sequence plays one loop");
        c->loops = 1;
    }
    // From here on Step and the calls that end tweens by target pass this tween over; its sequence
    // drives and ends it.
    c->parent = seqSlot + 1;
    // Placed at 1 s, a tween with 0.5 s delay and 2 loops of 1 s spans 2.5 s, so the sequence
    // lasts at least 3.5 s. The span is taken once, from the settings the tween has now.
    float span = c->delay + static_cast<float>(FullDuration(*c));
    s.items.push_back({slot, c->generation, at});
    s.lastPlaced = at;
    s.seqDuration = std::max(s.seqDuration, at + span);
}

int TweenEngine::KillTarget(Object* target, bool complete) {
    if (!target) return 0;
    Busy busy(*this);
    ObjectId id = target->Id();
    int count = 0;
    // The count is fixed first, so a tween that a callback makes on the same target survives.
    for (size_t i = 0, n = _active.size(); i < n; ++i) {
        Active a = _active[i];
        Data& d = _pool[a.slot];
        if (!d.used || d.generation != a.generation || d.killed || d.parent || !d.hasTarget || d.target != id)
            continue;
        Kill(a.slot, complete);
        ++count;
    }
    return count;
}

int TweenEngine::KillAll(bool complete) {
    Busy busy(*this);
    int count = 0;
    for (size_t i = 0, n = _active.size(); i < n; ++i) {  // tweens made by OnKill stay
        Active a = _active[i];
        Data& d = _pool[a.slot];
        if (!d.used || d.generation != a.generation || d.killed || d.parent) continue;
        Kill(a.slot, complete);
        ++count;
    }
    return count;
}

int TweenEngine::CompleteTarget(Object* target) {
    if (!target) return 0;
    Busy busy(*this);
    ObjectId id = target->Id();
    int count = 0;
    // Only Step shrinks _active, after its own walk, so the index stays in range while callbacks
    // add or end tweens.
    for (size_t i = 0, n = _active.size(); i < n; ++i) {
        Active a = _active[i];
        Data& d = _pool[a.slot];
        if (!d.used || d.generation != a.generation || d.killed || d.parent || !d.hasTarget || d.target != id)
            continue;
        CompleteNow(a.slot);
        ++count;
    }
    return count;
}

// Paused and delayed tweens count, but a child of a sequence does not, even while it moves the
// target.
bool TweenEngine::IsTweening(Object* target) const {
    if (!target) return false;
    ObjectId id = target->Id();
    for (const Active& a : _active) {
        const Data& d = _pool[a.slot];
        if (d.used && d.generation == a.generation && !d.killed && !d.parent && d.hasTarget && d.target == id)
            return true;
    }
    return false;
}

size_t TweenEngine::ActiveCount() const {
    size_t count = 0;
    for (const Active& a : _active) {
        const Data& d = _pool[a.slot];
        if (d.used && d.generation == a.generation && !d.killed && !d.parent) ++count;
    }
    return count;
}

void TweenEngine::Step() {
    Busy busy(*this);
    _stepping = true;
    const int64_t frame = Time::frameCount();
    const float dt = Time::deltaTime();
    const float unscaledDt = Time::unscaledDeltaTime();
    // Tweens made by callbacks land past n and wait for a later frame.
    const size_t n = _active.size();
    for (size_t i = 0; i < n; ++i) {
        // Copied, because a callback that makes a tween can reallocate the vector.
        Active a = _active[i];
        Data& d = _pool[a.slot];
        if (!d.used || d.generation != a.generation || d.killed || d.parent || d.paused || d.skipFrame == frame)
            continue;
        Advance(a.slot, d.unscaled ? unscaledDt : dt);
    }
    // Compacts in place over the whole list, so tweens made during the walk are kept. Children of
    // a sequence drop out here, since the sequence reaches them by slot.
    size_t w = 0;
    for (size_t r = 0; r < _active.size(); ++r) {
        Active a = _active[r];
        const Data& d = _pool[a.slot];
        if (d.used && d.generation == a.generation && !d.killed && !d.parent) _active[w++] = a;
    }
    _active.resize(w);
    _stepping = false;
}

// Destroying captured objects can run code that reaches this slot again. used and killed are
// therefore reset only afterwards, so old handles still see a killed tween, and the slot joins
// _free last.
void TweenEngine::Free(uint32_t slot) {
    Data& d = _pool[slot];
    // Drop captured state now; the lists keep their capacity for the slot's next tween.
    d.customEase = nullptr;
    d.get = nullptr;
    d.set = nullptr;
    d.getQ = nullptr;
    d.setQ = nullptr;
    d.onStart = d.onUpdate = d.onComplete = d.onKill = nullptr;
    d.items.clear();
    d.callbacks.clear();
    d.used = false;
    d.killed = false;
    // A new generation makes handles to the old tween fail in Find. Zero is skipped on wrap, as it
    // belongs to empty handles.
    if (++d.generation == 0) d.generation = 1;
    _free.push_back(slot);
}

void TweenEngine::FlushFrees() {
    ++_busy;  // a destructor run by Free may kill more; those join this loop
    while (!_pendingFree.empty()) {
        // Taken off the list before Free, which may cause more slots to be pushed onto it.
        uint32_t slot = _pendingFree.back();
        _pendingFree.pop_back();
        Free(slot);
    }
    --_busy;
}

}  // namespace engine
