#include "engine/anim/detail/ClipBinding.h"

#include "engine/anim/detail/AnimJson.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace engine::animdetail {

void BoundClip::Bind(GameObject* root, std::shared_ptr<AnimationClip> clip) {
    curves.clear();
    _clip = std::move(clip);
    if (!_clip || !root) return;
    curves.reserve(_clip->curves.size());
    for (const ClipCurve& c : _clip->curves) {
        GameObject* target = root;
        if (!c.path.empty()) {
            Transform* t = root->transform()->Find(c.path);
            if (!t) {
                WarnOnce("clip-path:" + _clip->name + "/" + root->Name() + "/" + c.path,
                         fmt::format("Clip '{}' on '{}': no object '{}'", _clip->name, root->Name(), c.path));
                continue;
            }
            target = t->gameObject();
        }
        curves.push_back({Ref<GameObject>(target), &c, -1});
    }
}

void BoundClip::Apply(float time) const {
    float values[4];
    for (const BoundCurve& b : curves) {
        GameObject* go = b.target.Get();
        if (!go) continue;
        if (b.curve->curve.Evaluate(time, values)) AnimatedProperties::Apply(b.curve->target, go, values);
    }
}

float WrapClipTime(double t, float length, AnimWrapMode wrap) {
    if (length <= 0.0f) return 0.0f;
    const double len = length;
    switch (wrap) {
    case AnimWrapMode::Loop:
        return float(t - std::floor(t / len) * len);
    case AnimWrapMode::PingPong: {
        const double m = t - std::floor(t / (2 * len)) * 2 * len;
        return float(m <= len ? m : 2 * len - m);
    }
    default:
        return float(t < len ? t : len);
    }
}

void ForEachCrossed(const AnimationClip& clip, AnimWrapMode wrap, double from, double to, bool fromStart,
                    const std::function<void(const AnimationEventDef&)>& onEvent,
                    const std::function<void()>& onEnd) {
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
    long pass = long(std::floor(from / len));
    for (;; ++pass) {
        const double passStart = double(pass) * len;
        if (passStart > to) break;
        const double lo = from > passStart ? from - passStart : 0.0;  // local, forward
        const double hi = to < passStart + len ? to - passStart : len;
        const bool inclusiveLo = fromStart ? true : from < passStart;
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
