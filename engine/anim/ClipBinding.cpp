/*
 * Ties a clip's curves to objects below a root once, by path, so that Apply can write values
 * without searching the hierarchy again.
 */
#include "engine/anim/detail/ClipBinding.h"

#include "engine/anim/detail/AnimJson.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace engine::animdetail {

// Each bound curve points into the clip's own curve list, so `_clip` keeps the clip alive and that
// list must not change while bound. A null clip or root leaves nothing bound.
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
        // The target may have gone since Bind; its curve is then skipped.
        if (!go) continue;
        if (b.curve->curve.Evaluate(time, values)) AnimatedProperties::Apply(b.curve->target, go, values);
    }
}

float WrapClipTime(double t, float length, AnimWrapMode wrap) {
    if (length <= 0.0f) return 0.0f;
    const double len = length;
    switch (wrap) {
    case AnimWrapMode::Loop:
        // Using floor keeps negative times in range: with length 1, 2.5 gives 0.5 and -0.25 gives
        // 0.75.
        return float(t - std::floor(t / len) * len);
    case AnimWrapMode::PingPong: {
        const double m = t - std::floor(t / (2 * len)) * 2 * len;
        // With length 2 the cycle is 4, so time 3 runs backwards to 1.
        return float(m <= len ? m : 2 * len - m);
    }
    default:
        return float(t < len ? t : len);
    }
}

}  // namespace engine::animdetail
