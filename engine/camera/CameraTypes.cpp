/*
 * Describes the camera classes to the type registry, binding text names to fields, enum values and
 * methods. Each RegisterType first describes the helper structs and enums its class uses, then the
 * class with its base. RegisterTypes at the end runs all three, the base virtual camera before the
 * orbit rig derived from it.
 */
#include "engine/camera/CameraBrain.h"
#include "engine/camera/OrbitalCamera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/meta/Reflect.h"

namespace engine {

// Registration is a static member of the class, which lets it take pointers to fields that outside
// code cannot reach.
void VirtualCamera::RegisterType() {
    meta::Struct<LensSettings>("LensSettings")
        .Field("fieldOfView", &LensSettings::fieldOfView)
        .Field("orthographicSize", &LensSettings::orthographicSize)
        .Field("nearClipPlane", &LensSettings::nearClipPlane)
        .Field("farClipPlane", &LensSettings::farClipPlane)
        .Field("orthographic", &LensSettings::orthographic);
    // Fields are bound to the members themselves, so a value written through them does not pass
    // through the setters, whereas the listed methods run the real functions.
    meta::Class<VirtualCamera>("VirtualCamera")
        .Base<Component>()
        .Field("_priority", &VirtualCamera::_priority)
        .Field("_follow", &VirtualCamera::_follow)
        .Field("_lookAt", &VirtualCamera::_lookAt)
        .Field("_followOffset", &VirtualCamera::_followOffset)
        .Field("_lens", &VirtualCamera::_lens)
        .Method("SetPriority", &VirtualCamera::SetPriority)
        .Method("SetFieldOfView", &VirtualCamera::SetFieldOfView)
        .Method("SetOrthographicSize", &VirtualCamera::SetOrthographicSize);
}

// The speed mode is nested inside CameraAxis but registered under the single flat name
// CameraAxisSpeedMode.
void OrbitalCamera::RegisterType() {
    meta::Enum<CameraAxis::SpeedMode>("CameraAxisSpeedMode")
        .Value("MaxSpeed", CameraAxis::SpeedMode::MaxSpeed)
        .Value("InputValueGain", CameraAxis::SpeedMode::InputValueGain);
    // InputAxisValue and CurrentSpeed are left out: they are working values that Update rewrites,
    // not settings of the axis.
    meta::Struct<CameraAxis>("CameraAxis")
        .Field("Value", &CameraAxis::Value)
        .Field("MinValue", &CameraAxis::MinValue)
        .Field("MaxValue", &CameraAxis::MaxValue)
        .Field("Wrap", &CameraAxis::Wrap)
        .Field("Mode", &CameraAxis::Mode)
        .Field("MaxSpeed", &CameraAxis::MaxSpeed)
        .Field("AccelTime", &CameraAxis::AccelTime)
        .Field("DecelTime", &CameraAxis::DecelTime)
        .Field("InputAxisName", &CameraAxis::InputAxisName)
        .Field("InvertInput", &CameraAxis::InvertInput);
    // Axis values written through these fields are brought into range by the next ComputeState. A
    // written _radius is used as it stands until SetRadius next runs.
    meta::Class<OrbitalCamera>("OrbitalCamera")
        .Base<VirtualCamera>()
        .Field("_target", &OrbitalCamera::_target)
        .Field("_targetOffset", &OrbitalCamera::_targetOffset)
        .Field("_horizontal", &OrbitalCamera::_horizontal)
        .Field("_vertical", &OrbitalCamera::_vertical)
        .Field("_radius", &OrbitalCamera::_radius)
        .Field("_minRadius", &OrbitalCamera::_minRadius)
        .Field("_maxRadius", &OrbitalCamera::_maxRadius)
        .Field("_zoomAxisName", &OrbitalCamera::_zoomAxisName)
        .Field("_zoomSpeed", &OrbitalCamera::_zoomSpeed)
        .Method("SetRadius", &OrbitalCamera::SetRadius);
}

// The order goes from the inside out: the style is used by the blend definition, which is used by
// the custom blend, which fills the brain's list.
void CameraBrain::RegisterType() {
    meta::Enum<CameraBlendStyle>("CameraBlendStyle")
        .Value("Cut", CameraBlendStyle::Cut)
        .Value("EaseInOut", CameraBlendStyle::EaseInOut)
        .Value("EaseIn", CameraBlendStyle::EaseIn)
        .Value("EaseOut", CameraBlendStyle::EaseOut)
        .Value("HardIn", CameraBlendStyle::HardIn)
        .Value("HardOut", CameraBlendStyle::HardOut)
        .Value("Linear", CameraBlendStyle::Linear);
    meta::Struct<CameraBlendDefinition>("CameraBlendDefinition")
        .Field("style", &CameraBlendDefinition::style)
        .Field("duration", &CameraBlendDefinition::duration);
    meta::Struct<CustomCameraBlend>("CustomCameraBlend")
        .Field("from", &CustomCameraBlend::from)
        .Field("to", &CustomCameraBlend::to)
        .Field("blend", &CustomCameraBlend::blend);
    // Only the settings are listed. The live camera, the running blend and the output are rebuilt
    // by ManualUpdate as the brain runs.
    meta::Class<CameraBrain>("CameraBrain")
        .Base<Component>()
        .Field("_defaultBlend", &CameraBrain::_defaultBlend)
        .Field("_customBlends", &CameraBrain::_customBlends)
        .Field("_ignoreTimeScale", &CameraBrain::_ignoreTimeScale);
}

namespace camera {
void RegisterTypes() {
    VirtualCamera::RegisterType();
    OrbitalCamera::RegisterType();
    CameraBrain::RegisterType();
}
}  // namespace camera

}  // namespace engine
