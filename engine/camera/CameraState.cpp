/*
 * Mixes two camera poses and their lenses by one weight, which gives a blend its in-between view.
 */
#include "engine/camera/CameraState.h"

namespace engine {

LensSettings LensSettings::Lerp(const LensSettings& a, const LensSettings& b, float t) {
    LensSettings r;
    r.fieldOfView = Mathf::Lerp(a.fieldOfView, b.fieldOfView, t);
    r.orthographicSize = Mathf::Lerp(a.orthographicSize, b.orthographicSize, t);
    r.nearClipPlane = Mathf::Lerp(a.nearClipPlane, b.nearClipPlane, t);
    r.farClipPlane = Mathf::Lerp(a.farClipPlane, b.farClipPlane, t);
    // A flag has no middle value: at 0.49 the projection is still a's, at 0.5 it is b's.
    r.orthographic = t < 0.5f ? a.orthographic : b.orthographic;
    return r;
}

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
    // Clamping first keeps the position, rotation and lens from overshooting either end.
    t = Mathf::Clamp01(t);
    CameraState r;
    r.position = a.position + (b.position - a.position) * t;
    r.rotation = glm::normalize(glm::slerp(a.rotation, b.rotation, t));
    r.lens = LensSettings::Lerp(a.lens, b.lens, t);
    return r;
}

}  // namespace engine
