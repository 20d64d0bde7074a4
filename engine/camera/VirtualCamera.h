#pragma once
// A virtual camera: a wish for where the rendering camera should be. The CameraBrain on the
// rendering camera follows the live one (enabled, highest priority, most recently enabled on
// ties) and blends between them when the live one changes.
//
// Without a follow target the camera stands at its own transform; with one it keeps
// FollowOffset (world) from it. With a look-at target it turns towards it. The computed pose is
// written back to its transform, so moving the rig object moves the view.
#include "engine/camera/CameraState.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class VirtualCamera : public Component {
public:
    const char* TypeName() const override { return "VirtualCamera"; }
    static void RegisterType();
    ~VirtualCamera() override;

    int Priority() const { return _priority; }
    void SetPriority(int priority) { _priority = priority; }

    Transform* Follow() const { return _follow.Get(); }
    void SetFollow(Transform* target) { _follow.Reset(target); }
    Transform* LookAt() const { return _lookAt.Get(); }
    void SetLookAt(Transform* target) { _lookAt.Reset(target); }
    const Vector3& FollowOffset() const { return _followOffset; }
    void SetFollowOffset(const Vector3& offset) { _followOffset = offset; }

    const LensSettings& Lens() const { return _lens; }
    void SetLens(const LensSettings& lens) { _lens = lens; }
    float FieldOfView() const { return _lens.fieldOfView; }
    void SetFieldOfView(float degrees) { _lens.fieldOfView = degrees; }
    float OrthographicSize() const { return _lens.orthographicSize; }
    void SetOrthographicSize(float size) { _lens.orthographicSize = size; }
    /// The lens value that matters for this camera: the orthographic size or the field of view
    /// (what zoom controls and tweens drive).
    float LensValue() const { return _lens.orthographic ? _lens.orthographicSize : _lens.fieldOfView; }
    void SetLensValue(float value);

    /// The pose and lens computed by the last update.
    const CameraState& State() const { return _state; }
    /// Recomputes State() for this frame (the brain calls this for cameras it shows).
    void UpdateCameraState(float deltaTime);

    /// How blends describe this camera (its object's name).
    std::string Description() const;
    /// Grows each time the camera is enabled (ties between equal priorities go to the latest).
    uint64_t ActivationSerial() const { return _activationSerial; }

    /// Enabled virtual cameras, in enable order.
    static const std::vector<VirtualCamera*>& AllEnabled();
    /// The enabled camera the brains follow: highest priority, latest enabled on ties.
    static VirtualCamera* HighestPriority();

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Rigs override this to place the camera; the default follows / looks at the targets.
    virtual void ComputeState(float deltaTime, CameraState& state);

    CameraState _state;

private:
    int _priority = 10;
    Ref<Transform> _follow;
    Ref<Transform> _lookAt;
    Vector3 _followOffset{0.0f};
    LensSettings _lens;
    uint64_t _activationSerial = 0;
};

}  // namespace engine
