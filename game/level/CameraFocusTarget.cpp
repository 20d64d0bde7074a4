/*
 * Moves the view to this target's own camera and reports the start, arrival and end of the focus.
 * A tap enters through TryBeginFocus, which hands the target to the level. BeginFocus enables the
 * camera and listens to the brain until OnCameraUpdated sees an update without a blend, which
 * counts as arrival. EndFocus disables the camera and drops that listener. Initialize has to run
 * before the first focus, or there is no recorded pose to start from.
 */
#include "game/level/CameraFocusTarget.h"

#include "engine/camera/CameraBrain.h"
#include "engine/core/GameObject.h"
#include "engine/meta/Reflect.h"
#include "game/level/Clickable.h"
#include "game/level/InputManager.h"
#include "game/level/Level.h"
#include "game/level/LevelCamera.h"

namespace game {

// Records the starting pose before the camera is switched off. An orbital camera also has its two
// axes saved, as BeginFocus must restore them along with the transform.
void CameraFocusTarget::Initialize() {
    auto* cam = Camera.Get();
    if (!cam) return;
    _defaultCameraPos = cam->transform()->Position();
    _defaultCameraRot = cam->transform()->Rotation();
    if (auto* rig = dynamic_cast<engine::OrbitalCamera*>(cam)) {
        _defaultAxisStateX = rig->HorizontalAxis();
        _defaultAxisStateY = rig->VerticalAxis();
    }
    _initialized = true;
    cam->Component::SetEnabled(false);
    cam->SetPriority(kFocusPriority);
}

void CameraFocusTarget::TryBeginFocus() {
    auto* level = Level::Instance();
    if (!level) return;
    auto* levelCamera = LevelCamera::Instance();
    auto* brain = levelCamera ? levelCamera->Blender() : nullptr;
    auto* cam = Camera.Get();
    bool turningBack = false;
    if (brain && brain->IsBlending() && cam) {
        // Already flying in: the tap is answered by the flight under way.
        if (brain->BlendIncomingCamera() == cam) return;
        // When the outgoing side is not a single camera, its description is searched for this
        // camera's own instead.
        turningBack = brain->BlendOutgoingCamera() == cam ||
                      (!brain->BlendOutgoingCamera() &&
                       brain->BlendOutgoingDescription().find(cam->Description()) != std::string::npos);
        // Flying out of this view to a focus nested inside it: it is still on the stack.
        if (turningBack && IsOnFocusStack(*level)) return;
    }
    // A tap on the view the camera is still leaving turns the camera back to it, from where the
    // player left it, instead of being swallowed while the tap's lesson step moves on.
    _keepPoseOnce = turningBack;
    // The flag spans this one call: a BeginFocus run from within it leaves the pose alone, and a
    // later focus starts from the recorded pose again.
    level->Focus(this);
    _keepPoseOnce = false;
}

bool CameraFocusTarget::IsOnFocusStack(const Level& level) const {
    for (const auto& ref : level.CamerasFocusTarget())
        if (ref.Get() == this) return true;
    return false;
}

// Acts on the targets on the level's focus stack, so their clickables are off during a focus and
// come back when one ends.
void CameraFocusTarget::SetTapSurfaces(bool enabled) {
    auto* level = Level::Instance();
    if (!level) return;
    for (auto& ref : level->CamerasFocusTarget())
        if (auto* target = ref.Get())
            if (auto* clickable = target->GetComponent<Clickable>()) clickable->SetEnabled(enabled);
}

void CameraFocusTarget::BeginFocus() {
    if (auto* cam = Camera.Get()) {
        if (_initialized && !_keepPoseOnce) {
            cam->transform()->SetPosition(_defaultCameraPos);
            cam->transform()->SetRotation(_defaultCameraRot);
            if (auto* rig = dynamic_cast<engine::OrbitalCamera*>(cam)) {
                rig->HorizontalAxis() = _defaultAxisStateX;
                rig->VerticalAxis() = _defaultAxisStateY;
            }
        }
        cam->Component::SetEnabled(true);
    }
    SetTapSurfaces(false);
    OnBeginFocus.Invoke();
    _isFocused = false;
    _isFocusing = true;
    _cameraUpdated.Reset();
    if (auto* levelCamera = LevelCamera::Instance())
        if (auto* brain = levelCamera->Blender())
            _cameraUpdated =
                brain->CameraUpdated.Subscribe(this, [this](engine::CameraBrain* b) { OnCameraUpdated(b); });
}

// Runs on brain updates until the first one without a blend. The flag is set and the listener
// dropped before OnFocused, so a handler that causes another update cannot report the arrival
// twice.
void CameraFocusTarget::OnCameraUpdated(engine::CameraBrain* brain) {
    if ((brain && brain->IsBlending()) || _isFocused) return;
    _isFocused = true;
    _isFocusing = false;
    _cameraUpdated.Reset();
    OnFocused.Invoke();
    InputManager::SetUIHovered(true);
}

void CameraFocusTarget::EndFocus() {
    if (auto* cam = Camera.Get()) cam->Component::SetEnabled(false);
    // A focus left before its camera arrived must not report arriving later.
    _cameraUpdated.Reset();
    _isFocusing = false;
    _isFocused = false;
    SetTapSurfaces(true);
    OnEndFocus.Invoke();
}

void CameraFocusTarget::RegisterType() {
    engine::meta::Class<CameraFocusTarget>("CameraFocusTarget")
        .Base<engine::Component>()
        .Field("Camera", &CameraFocusTarget::Camera)
        .Field("tutorials", &CameraFocusTarget::tutorials)
        .Field("supportMultiFocus", &CameraFocusTarget::supportMultiFocus)
        .Field("OnBeginFocus", &CameraFocusTarget::OnBeginFocus)
        .Field("OnFocused", &CameraFocusTarget::OnFocused)
        .Field("OnEndFocus", &CameraFocusTarget::OnEndFocus)
        .Method("TryBeginFocus", &CameraFocusTarget::TryBeginFocus);
}

}  // namespace game
