#pragma once
// How the brain moves from one virtual camera to the next.
#include <string>

namespace engine {

enum class CameraBlendStyle {
    Cut,        ///< jump at once
    EaseInOut,  ///< slow start and end
    EaseIn,     ///< slow start
    EaseOut,    ///< slow end
    HardIn,     ///< fast start, slow end (stronger than EaseOut)
    HardOut,    ///< slow start, fast end (stronger than EaseIn)
    Linear,
};

struct CameraBlendDefinition {
    CameraBlendStyle style = CameraBlendStyle::EaseInOut;
    float duration = 2.0f;  ///< seconds

    bool IsCut() const { return style == CameraBlendStyle::Cut || duration <= 0.0f; }
    /// Weight of the incoming camera at `t` (0..1 of the blend's duration).
    float Weight(float t) const;
};

/// A blend for one from -> to pair of cameras, by name; "*" matches any camera.
struct CustomCameraBlend {
    std::string from;
    std::string to;
    CameraBlendDefinition blend;
};

}  // namespace engine
