/*
 * Turns calls on small handles into changes to the records in the TweenEngine pool. A handle holds
 * only slot + 1 and a generation, so methods look the record up through Live and do nothing, or
 * return a neutral value, when the tween has ended. Setters write into the record directly, while
 * ending a tween or placing one in a sequence goes through the engine. Sequence methods lay out
 * start times and leave them fixed once the sequence has started.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenEngine.h"

#include <algorithm>

namespace engine {

namespace {
using Data = TweenEngine::Data;
// A killed record can stay in the pool for a while, so the killed test keeps callbacks from
// changing a tween that is ending.
Data* Live(const Tween& t) {
    Data* d = TweenEngine::Get().Find(t.index(), t.generation());
    return d && !d->killed ? d : nullptr;
}
}  // namespace

bool Tween::IsActive() const { return Live(*this) != nullptr; }

bool Tween::IsPlaying() const {
    Data* d = Live(*this);
    return d && !d->paused;
}

Tween& Tween::SetEase(Ease ease) {
    if (Data* d = Live(*this)) {
        d->ease = ease;
        // The engine prefers customEase whenever it is set, so the named ease takes effect only
        // once the curve is cleared.
        d->customEase = nullptr;
    }
    return *this;
}

Tween& Tween::SetEase(EaseCurve curve) {
    if (Data* d = Live(*this)) d->customEase = std::move(curve);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (Data* d = Live(*this)) {
        if (d->parent && loops < 0) {
            Log::Warning("An endless tween inside a sequence plays one loop");
            loops = 1;
        }
        d->loops = loops == 0 ? 1 : loops;
        d->loopType = type;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (Data* d = Live(*this)) {
        if (d->started) return *this;
        d->delay = std::max(0.0f, seconds);
        // delayLeft is counted down for a tween running alone; delay is what a sequence adds to
        // its start time.
        d->delayLeft = d->delay;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (Data* d = Live(*this)) d->unscaled = unscaledTime;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
    if (Data* d = Live(*this)) d->onStart = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (Data* d = Live(*this)) d->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (Data* d = Live(*this)) d->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
    if (Data* d = Live(*this)) d->onKill = std::move(fn);
    return *this;
}

void Tween::Pause() {
    if (Data* d = Live(*this)) d->paused = true;
}
void Tween::Play() {
    if (Data* d = Live(*this)) d->paused = false;
}

void Tween::Kill(bool complete) {
    Data* d = Live(*this);
    if (!d) return;
    if (d->parent) {
        Log::Warning("A tween inside a sequence ends with its sequence; kill the sequence instead");
        return;
    }
    // Handles count slots from 1, the engine from 0.
    TweenEngine::Get().Kill(_index - 1, complete);
}

void Tween::Complete() {
    Data* d = Live(*this);
    if (d && !d->parent) TweenEngine::Get().CompleteNow(_index - 1);
}

float Tween::Duration() const {
    Data* d = Live(*this);
    if (!d) return 0.0f;
    return d->isSequence ? d->seqDuration : d->duration;
}

float Tween::Elapsed() const {
    Data* d = Live(*this);
    return d ? static_cast<float>(d->elapsed) : 0.0f;
}

WaitInstruction Tween::WaitForCompletion() const {
    // The lambda keeps its own copy of the handle, so the wait does not depend on this object
    // staying around.
    return WaitUntil([self = *this] { return !self.IsActive(); });
}

// --- sequences -------------------------------------------------------------------------------

Sequence& Sequence::Append(Tween tween) {
    if (Data* d = Live(*this)) TweenEngine::Get().Place(_index - 1, tween, d->seqDuration);
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    // After appending tweens of 1 s and 0.5 s, Append would place at 1.5 s but Join places at 1 s.
    if (Data* d = Live(*this)) TweenEngine::Get().Place(_index - 1, tween, d->lastPlaced);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween tween) {
    if (Live(*this)) TweenEngine::Get().Place(_index - 1, tween, std::max(0.0f, atSeconds));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    Data* d = Live(*this);
    if (d && !d->started) d->seqDuration += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    Data* d = Live(*this);
    if (!d || d->started) return *this;
    seconds = std::max(0.0f, seconds);
    for (auto& item : d->items) item.start += seconds;
    for (auto& cb : d->callbacks) cb.time += seconds;
    d->seqDuration += seconds;
    // Shifted too, so a later Join still lines up with the last tween placed.
    d->lastPlaced += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    Data* d = Live(*this);
    if (d && !d->started) d->callbacks.push_back({d->seqDuration, std::move(fn)});
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    Data* d = Live(*this);
    if (!d || d->started) return *this;
    atSeconds = std::max(0.0f, atSeconds);
    d->callbacks.push_back({atSeconds, std::move(fn)});
    // A callback at 3 s stretches a 2 s sequence to 3 s, so that the timeline reaches it.
    d->seqDuration = std::max(d->seqDuration, atSeconds);
    return *this;
}

}  // namespace engine
