#pragma once
// An orbit rig: a virtual camera circling a target at a distance, turned by two axes (around
// the target and up/down) that read CameraInput, and zoomed by changing its radius.
//
// The horizontal axis is the angle around the target's up axis (0 = behind the target, looking
// along +z); the vertical axis is the angle above the horizon (positive looks down at it).
#include "engine/camera/VirtualCamera.h"

#include <string>

namespace engine {

/// One input-driven axis of a rig, with its speed, limits and wrapping.
struct CameraAxis {
    enum class SpeedMode {
        MaxSpeed,        ///< input -1..1 sets the speed, up to MaxSpeed units per second
        InputValueGain,  ///< input is a per-frame delta, multiplied by MaxSpeed
    };

    float Value = 0.0f;
    float MinValue = -180.0f;
    float MaxValue = 180.0f;
    /// Past a limit the value comes round from the other end instead of stopping.
    bool Wrap = false;
    SpeedMode Mode = SpeedMode::MaxSpeed;
    float MaxSpeed = 300.0f;
    float AccelTime = 0.1f;  ///< seconds to reach full speed (MaxSpeed mode)
    float DecelTime = 0.1f;  ///< seconds to stop
    std::string InputAxisName;
    bool InvertInput = false;
    /// The input read by the last update (after inversion).
    float InputAxisValue = 0.0f;
    float CurrentSpeed = 0.0f;

    /// Reads the input (when it has an axis name) and moves the value; returns true when the
    /// value changed.
    bool Update(float deltaTime);
    /// Clamps or wraps `v` into the range.
    float ClampValue(float v) const;
};

class OrbitalCamera : public VirtualCamera {
public:
    const char* TypeName() const override { return "OrbitalCamera"; }
    static void RegisterType();

    OrbitalCamera();

    /// The orbit centre; the follow target when unset.
    Transform* Target() const;
    void SetTarget(Transform* target) { _target.Reset(target); }
    /// Added to the target's position (world units).
    const Vector3& TargetOffset() const { return _targetOffset; }
    void SetTargetOffset(const Vector3& offset) { _targetOffset = offset; }

    CameraAxis& HorizontalAxis() { return _horizontal; }
    const CameraAxis& HorizontalAxis() const { return _horizontal; }
    CameraAxis& VerticalAxis() { return _vertical; }
    const CameraAxis& VerticalAxis() const { return _vertical; }

    float Radius() const { return _radius; }
    /// Sets the distance to the target, kept within the zoom limits.
    void SetRadius(float radius);
    float MinRadius() const { return _minRadius; }
    float MaxRadius() const { return _maxRadius; }
    void SetRadiusLimits(float minRadius, float maxRadius);
    /// An input axis that zooms (positive = closer), and its units per input unit.
    const std::string& ZoomAxisName() const { return _zoomAxisName; }
    void SetZoomAxis(std::string axisName, float speed) {
        _zoomAxisName = std::move(axisName);
        _zoomSpeed = speed;
    }

protected:
    void ComputeState(float deltaTime, CameraState& state) override;

private:
    Ref<Transform> _target;
    Vector3 _targetOffset{0.0f};
    CameraAxis _horizontal;
    CameraAxis _vertical;
    float _radius = 10.0f;
    float _minRadius = 1.0f;
    float _maxRadius = 100.0f;
    std::string _zoomAxisName;
    float _zoomSpeed = 1.0f;
};

}  // namespace engine
