#pragma once
// What a virtual camera asks of the real one: a pose and a lens.
#include "engine/core/Math.h"

namespace engine {

struct LensSettings {
    float fieldOfView = 60.0f;      ///< vertical, degrees (when not orthographic)
    float orthographicSize = 5.0f;  ///< half the view height, world units (orthographic)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;

    /// Mixes two lenses; the projection kind switches at the half-way point.
    static LensSettings Lerp(const LensSettings& a, const LensSettings& b, float t);
};

struct CameraState {
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    LensSettings lens;

    static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

}  // namespace engine
