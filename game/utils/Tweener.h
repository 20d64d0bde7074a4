#pragma once
// An awaitable value tween driven by frames: the action gets `from` at once, one eased value
// per frame while the duration runs, and exactly `to` at the end. Cancelling through the source
// stops it without the final call.
//
//     co_await Utils::Tweener::Tween(0.0f, 90.0f, 0.4f, [this](float a) { SetAngle(a); },
//                                    Utils::Tweener::EaseInOutCubic, _cancel);
#include "engine/core/Math.h"
#include "engine/routine/CancellationSource.h"
#include "engine/routine/Task.h"

#include <functional>

namespace Utils {

class Tweener {
public:
    using Easing = std::function<float(float)>;

    /// Floats, colours and vectors mix by clamped linear interpolation; rotations by clamped,
    /// normalised linear interpolation the short way round. A null easing is linear.
    static engine::Task<void> Tween(float from, float to, float duration, std::function<void(float)> action,
                                    Easing easing, engine::CancellationSource cancel = {});
    static engine::Task<void> Tween(engine::Color from, engine::Color to, float duration,
                                    std::function<void(engine::Color)> action, Easing easing,
                                    engine::CancellationSource cancel = {});
    static engine::Task<void> Tween(engine::Vector3 from, engine::Vector3 to, float duration,
                                    std::function<void(engine::Vector3)> action, Easing easing,
                                    engine::CancellationSource cancel = {});
    static engine::Task<void> Tween(engine::Quaternion from, engine::Quaternion to, float duration,
                                    std::function<void(engine::Quaternion)> action, Easing easing,
                                    engine::CancellationSource cancel = {});

    /// The single-precision pi these curves are defined with.
    static constexpr float PI = 3.1415927f;
    static float EaseLinear(float p);
    static float EaseInSine(float p);
    static float EaseOutSine(float p);
    static float EaseInOutQuint(float x);
    static float EaseInOutCubic(float x);
};

}  // namespace Utils
