#pragma once
// A place in the level the camera can focus on: its own virtual camera, the tutorials that may
// run while it is focused, and whether it nests inside another target.
#include "engine/camera/OrbitalCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/event/SceneEvent.h"

#include <vector>

namespace engine {
class CameraBrain;
}

namespace game {

class Level;

class CameraFocusTarget : public engine::Component {
public:
    const char* TypeName() const override { return "CameraFocusTarget"; }
    static void RegisterType();

    static constexpr int kFocusPriority = 1000;

    /// Records the camera's starting pose and switches the camera off (level start).
    void Initialize();
    /// Focuses this target unless the camera is already flying to it; a tap while the camera
    /// still flies out of this view turns it back.
    void TryBeginFocus();
    /// Called by Level only.
    void BeginFocus();
    void EndFocus();

    bool IsFocused() const { return _isFocused; }
    bool IsFocusing() const { return _isFocusing; }
    engine::VirtualCamera* GetCamera() const { return Camera.Get(); }

    engine::Ref<engine::VirtualCamera> Camera;
    std::vector<engine::Ref<engine::Component>> tutorials;
    bool supportMultiFocus = false;
    engine::SceneEvent<> OnBeginFocus;
    engine::SceneEvent<> OnFocused;
    engine::SceneEvent<> OnEndFocus;

private:
    void OnCameraUpdated(engine::CameraBrain* brain);
    void SetTapSurfaces(bool enabled);
    bool IsOnFocusStack(const Level& level) const;

    engine::Vector3 _defaultCameraPos{0.0f};
    engine::Quaternion _defaultCameraRot{1.0f, 0.0f, 0.0f, 0.0f};
    engine::CameraAxis _defaultAxisStateX;
    engine::CameraAxis _defaultAxisStateY;
    bool _initialized = false;
    bool _isFocused = false;
    bool _isFocusing = false;
    bool _keepPoseOnce = false;  // set while TryBeginFocus turns the camera back to this view
    engine::Subscription _cameraUpdated;
};

}  // namespace game
