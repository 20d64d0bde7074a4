#pragma once
// Easing curves: map linear progress 0..1 to eased progress (Back and Elastic overshoot).
#include <cstdint>
#include <functional>

namespace engine {

enum class Ease : uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuint, OutQuint, InOutQuint,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    OutBounce,
    InElastic, OutElastic,
};

/// A custom curve: progress in, eased progress out.
using EaseCurve = std::function<float(float)>;

float EvaluateEase(Ease ease, float t);

}  // namespace engine
