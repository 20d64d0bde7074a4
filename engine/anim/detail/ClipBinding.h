#pragma once
// A clip bound to the objects below one root: each curve's target is looked up once, so a
// playing clip costs a curve evaluation and a setter call per curve and nothing else.
#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine::animdetail {

struct BoundCurve {
    Ref<GameObject> target;
    const ClipCurve* curve = nullptr;
    int channel = -1;  ///< animator blending slot, -1 when not blended
};

class BoundClip {
public:
    /// Looks up every curve's target under `root`; a missing path is logged once and skipped.
    void Bind(GameObject* root, std::shared_ptr<AnimationClip> clip);
    void Reset() {
        _clip.reset();
        curves.clear();
    }
    const std::shared_ptr<AnimationClip>& Clip() const { return _clip; }
    /// Samples the clip at `time` (seconds into the clip) and writes every bound property.
    void Apply(float time) const;

    std::vector<BoundCurve> curves;

private:
    std::shared_ptr<AnimationClip> _clip;
};

/// Local clip time for `t` seconds of play. `t` is never negative.
float WrapClipTime(double t, float length, AnimWrapMode wrap);

/// Calls `onEvent` for every clip event passed while play time goes from `from` (exclusive;
/// inclusive when `fromStart`) to `to` (inclusive), and `onEnd` each time play reaches the
/// clip's end, in order. Handles loops and ping-pong passes. A template so the per-frame walk
/// makes no function objects.
template <typename OnEvent, typename OnEnd>
void ForEachCrossed(const AnimationClip& clip, AnimWrapMode wrap, double from, double to, bool fromStart,
                    OnEvent&& onEvent, OnEnd&& onEnd) {
    if (to < from) return;
    const double len = clip.length;
    const bool looping = wrap == AnimWrapMode::Loop || wrap == AnimWrapMode::PingPong;
    if (len <= 0.0) {
        // A zero-length clip: its events and its end all happen at once.
        if (fromStart) {
            for (const auto& e : clip.events) onEvent(e);
            onEnd();
        }
        return;
    }
    if (!looping) {
        if (from >= len && !fromStart) return;
        const double hi = to < len ? to : len;
        for (const auto& e : clip.events) {
            const bool after = fromStart ? e.time >= from : e.time > from;
            if (after && e.time <= hi) onEvent(e);
        }
        if (from < len && to >= len) onEnd();
        return;
    }
    // Walk pass by pass; pass k covers play time [k*len, (k+1)*len].
    for (long pass = long(from / len);; ++pass) {
        const double passStart = double(pass) * len;
        if (passStart > to) break;
        const double lo = from > passStart ? from - passStart : 0.0;  // local, forward
        const double hi = to < passStart + len ? to - passStart : len;
        const bool inclusiveLo = fromStart || from < passStart;
        const bool backward = wrap == AnimWrapMode::PingPong && (pass & 1);
        if (!backward) {
            for (const auto& e : clip.events) {
                const bool after = inclusiveLo ? e.time >= lo : e.time > lo;
                if (after && e.time <= hi) onEvent(e);
            }
        } else {
            // Running back: local clip time is len - forward time, events come in reverse.
            for (auto it = clip.events.rbegin(); it != clip.events.rend(); ++it) {
                const double f = len - it->time;
                const bool after = inclusiveLo ? f >= lo : f > lo;
                if (after && f <= hi) onEvent(*it);
            }
        }
        if (hi >= len && to >= passStart + len && from < passStart + len) onEnd();
        if (passStart + len > to) break;
    }
}

}  // namespace engine::animdetail
