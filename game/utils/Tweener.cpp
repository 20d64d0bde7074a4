/*
 * The Tween overloads all forward to the Run coroutine, which blends through the Mix version for
 * its value type. Run adds up frame time, turns it into progress, eases that and passes the
 * blended value to the action. The static curves map progress to eased progress and can be handed
 * in as the easing.
 */
#include "game/utils/Tweener.h"

#include "engine/core/Time.h"
#include "engine/routine/WaitInstruction.h"

#include <cmath>

namespace Utils {

namespace {
float Clamp01(float t) { return engine::Mathf::Clamp01(t); }

template <typename V>
V Mix(const V& a, const V& b, float t) {
    // Clamping keeps an easing result such as 1.2 from going past b.
    return glm::mix(a, b, Clamp01(t));
}
template <>
float Mix(const float& a, const float& b, float t) {
    return engine::Mathf::Lerp(a, b, t);
}
template <>
engine::Quaternion Mix(const engine::Quaternion& a, const engine::Quaternion& b, float t) {
    t = Clamp01(t);
    engine::Quaternion end = glm::dot(a, b) < 0.0f ? -b : b;  // the short way round
    engine::Quaternion q(a.w + (end.w - a.w) * t, a.x + (end.x - a.x) * t, a.y + (end.y - a.y) * t,
                         a.z + (end.z - a.z) * t);
    // Blending by component shortens the quaternion: halfway between no turn and 90 degrees its
    // length is about 0.92, and normalising makes it a proper 45-degree rotation.
    return glm::normalize(q);
}

template <typename V>
engine::Task<void> Run(V from, V to, float duration, std::function<void(V)> action, Tweener::Easing easing,
                       engine::CancellationSource cancel) {
    if (action) action(from);
    float elapsed = 0.0f;
    // A duration of zero skips the loop, which avoids dividing by zero; the action then gets from
    // and to with no frame between them.
    while (elapsed < duration) {
        co_await engine::NextFrame();
        // Checked right after the wait, so a tween cancelled meanwhile makes no further call.
        if (cancel.IsCancellationRequested()) co_return;
        elapsed += engine::Time::deltaTime();
        // Progress can pass 1 on the last frame: 0.45 s into a 0.4 s tween gives 1.125. The call
        // after the loop then delivers the exact end value.
        float p = elapsed / duration;
        float t = easing ? easing(p) : p;
        if (action) action(Mix(from, to, t));
    }
    if (action) action(to);
}
}  // namespace

engine::Task<void> Tweener::Tween(float from, float to, float duration, std::function<void(float)> action,
                                  Easing easing, engine::CancellationSource cancel) {
    return Run(from, to, duration, std::move(action), std::move(easing), std::move(cancel));
}

engine::Task<void> Tweener::Tween(engine::Color from, engine::Color to, float duration,
                                  std::function<void(engine::Color)> action, Easing easing,
                                  engine::CancellationSource cancel) {
    return Run(from, to, duration, std::move(action), std::move(easing), std::move(cancel));
}

engine::Task<void> Tweener::Tween(engine::Vector3 from, engine::Vector3 to, float duration,
                                  std::function<void(engine::Vector3)> action, Easing easing,
                                  engine::CancellationSource cancel) {
    return Run(from, to, duration, std::move(action), std::move(easing), std::move(cancel));
}

engine::Task<void> Tweener::Tween(engine::Quaternion from, engine::Quaternion to, float duration,
                                  std::function<void(engine::Quaternion)> action, Easing easing,
                                  engine::CancellationSource cancel) {
    return Run(from, to, duration, std::move(action), std::move(easing), std::move(cancel));
}

float Tweener::EaseLinear(float p) { return p; }
float Tweener::EaseInSine(float p) { return 1.0f - std::cos(p * PI / 2.0f); }
float Tweener::EaseOutSine(float p) { return std::sin(p * PI / 2.0f); }

// The two halves mirror each other and meet at 0.5: 0.25 gives about 0.016 and 0.75 about 0.984.
float Tweener::EaseInOutQuint(float x) {
    return x < 0.5f ? 16.0f * x * x * x * x * x : 1.0f - std::pow(2.0f - 2.0f * x, 5.0f) / 2.0f;
}

float Tweener::EaseInOutCubic(float x) {
    return x < 0.5f ? 4.0f * x * x * x : 1.0f - std::pow(2.0f - 2.0f * x, 3.0f) / 2.0f;
}

}  // namespace Utils
