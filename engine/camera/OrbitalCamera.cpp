/*
 * Places a camera on a sphere around a target from two angles and a radius. In a timed update
 * ComputeState first lets both axes read their input and applies zoom, then derives the rotation
 * from the angles and backs away from the centre along the view direction. With a zero time step
 * no input is read and the angles are only brought into range.
 */
#include "engine/camera/OrbitalCamera.h"

#include "engine/camera/CameraInput.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CameraAxis::ClampValue(float v) const {
    // An empty or reversed range collapses to MinValue, which also keeps the wrap below from using
    // a range of zero.
    if (MaxValue <= MinValue) return MinValue;
    if (Wrap) {
        const float range = MaxValue - MinValue;
        // With limits of -180 and 180, a value of 190 lies 370 above the minimum, repeats to 10
        // and becomes -170. A value exactly on a limit is left alone.
        if (v < MinValue || v > MaxValue) v = MinValue + Mathf::Repeat(v - MinValue, range);
        return v;
    }
    return Mathf::Clamp(v, MinValue, MaxValue);
}

bool CameraAxis::Update(float deltaTime) {
    float input = 0.0f;
    if (!InputAxisName.empty()) input = CameraInput::GetAxis(InputAxisName);
    if (InvertInput) input = -input;
    InputAxisValue = input;

    const float before = Value;
    if (Mode == SpeedMode::InputValueGain) {
        CurrentSpeed = 0.0f;
        // The input is already a whole frame's movement, so it is not scaled by deltaTime.
        Value = ClampValue(Value + input * MaxSpeed);
    } else {
        const float target = input * MaxSpeed;
        // Speeding up and slowing down take AccelTime / DecelTime to go the whole way.
        const bool speedingUp = std::fabs(target) > std::fabs(CurrentSpeed) && (target * CurrentSpeed >= 0.0f);
        // Reversing direction makes the product negative and so uses DecelTime, even when the new
        // target is faster.
        const float rampTime = speedingUp ? AccelTime : DecelTime;
        if (rampTime <= 0.0f || deltaTime <= 0.0f) {
            CurrentSpeed = deltaTime > 0.0f ? target : CurrentSpeed;
        } else {
            // With MaxSpeed 300, a ramp of 0.1 s and a step of 0.02 s, the speed changes by at
            // most 60, so full speed takes five updates from rest.
            const float maxStep = (MaxSpeed > 0.0f ? MaxSpeed : std::fabs(target)) * deltaTime / rampTime;
            const float diff = target - CurrentSpeed;
            CurrentSpeed += std::clamp(diff, -maxStep, maxStep);
        }
        float v = Value + CurrentSpeed * deltaTime;
        if (!Wrap && (v <= MinValue || v >= MaxValue)) CurrentSpeed = 0.0f;  // hitting a limit stops
        Value = ClampValue(v);
    }
    return Value != before;
}

OrbitalCamera::OrbitalCamera() {
    _horizontal.MinValue = -180.0f;
    _horizontal.MaxValue = 180.0f;
    _horizontal.Wrap = true;
    _vertical.MinValue = -10.0f;
    _vertical.MaxValue = 80.0f;
    _vertical.Value = 20.0f;
    _vertical.MaxSpeed = 100.0f;
}

Transform* OrbitalCamera::Target() const {
    if (Transform* t = _target.Get()) return t;
    return Follow();
}

// std::clamp needs its lower bound not above the upper one, so a maximum below the minimum is
// raised to it.
void OrbitalCamera::SetRadius(float radius) { _radius = std::clamp(radius, _minRadius, std::max(_minRadius, _maxRadius)); }

void OrbitalCamera::SetRadiusLimits(float minRadius, float maxRadius) {
    _minRadius = std::max(0.0f, minRadius);
    _maxRadius = std::max(_minRadius, maxRadius);
    SetRadius(_radius);
}

void OrbitalCamera::ComputeState(float deltaTime, CameraState& state) {
    if (deltaTime > 0.0f) {
        _horizontal.Update(deltaTime);
        _vertical.Update(deltaTime);
        if (!_zoomAxisName.empty()) SetRadius(_radius - CameraInput::GetAxis(_zoomAxisName) * _zoomSpeed);
    } else {
        _horizontal.Value = _horizontal.ClampValue(_horizontal.Value);
        _vertical.Value = _vertical.ClampValue(_vertical.Value);
    }
    Transform* target = Target();
    // Without a target or a follow transform there is nothing to circle, so the base class works
    // out the pose.
    if (!target) {
        VirtualCamera::ComputeState(deltaTime, state);
        return;
    }
    const Vector3 centre = target->Position() + _targetOffset;
    state.rotation = EulerDegrees(Vector3(_vertical.Value, _horizontal.Value, 0.0f));
    state.position = centre - (state.rotation * Vector3(0, 0, 1)) * _radius;
    transform()->SetPosition(state.position);
    transform()->SetRotation(state.rotation);
}

}  // namespace engine
