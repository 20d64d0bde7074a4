/*
 * Turns the elapsed fraction of a blend into the incoming camera's weight, which runs from 0 to 1
 * along the curve its style selects, and is 1 throughout for a cut.
 */
#include "engine/camera/CameraBlend.h"

#include "engine/core/Math.h"

#include <cmath>

namespace engine {

float CameraBlendDefinition::Weight(float t) const {
    if (IsCut()) return 1.0f;
    t = Mathf::Clamp01(t);
    switch (style) {
    case CameraBlendStyle::Cut: return 1.0f;
    case CameraBlendStyle::Linear: return t;
    case CameraBlendStyle::EaseInOut: return t * t * (3.0f - 2.0f * t);
    case CameraBlendStyle::EaseIn: return 1.0f - std::cos(t * Mathf::PI * 0.5f);
    case CameraBlendStyle::EaseOut: return std::sin(t * Mathf::PI * 0.5f);
    case CameraBlendStyle::HardIn: {
        const float u = 1.0f - t;
        // At t = 0.5 this gives 0.875, where HardOut gives 0.125.
        return 1.0f - u * u * u;
    }
    case CameraBlendStyle::HardOut: return t * t * t;
    }
    return t;
}

}  // namespace engine
