#pragma once
// A clip bound to the objects below one root: each curve's target is looked up once, so a
// playing clip costs a curve evaluation and a setter call per curve and nothing else.
#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <functional>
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
/// clip's end, in order. Handles loops and ping-pong passes.
void ForEachCrossed(const AnimationClip& clip, AnimWrapMode wrap, double from, double to, bool fromStart,
                    const std::function<void(const AnimationEventDef&)>& onEvent,
                    const std::function<void()>& onEnd);

}  // namespace engine::animdetail
