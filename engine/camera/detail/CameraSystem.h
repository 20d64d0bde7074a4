#pragma once
namespace engine::cameradetail {
/// Registers the camera phase system the first time a camera part is enabled.
void EnsureCameraSystem();
/// Order within FramePhase::Camera.
inline constexpr int kCameraSystemOrder = 0;
}  // namespace engine::cameradetail
