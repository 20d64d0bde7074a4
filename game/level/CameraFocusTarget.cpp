/*
 * Moves the view to one spot in the level by switching on that spot's own camera and waiting for
 * the blend to end. Initialize has to run first to record the starting pose and set the priority.
 * TryBeginFocus passes the request to Level, BeginFocus switches the camera on and listens to the
 * brain, and OnCameraUpdated reports the arrival once. EndFocus switches the camera off and turns
 * the tap surfaces back on.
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
    if (brain && brain->IsBlending() && cam) {
        if (brain->BlendOutgoingCamera() == cam || brain->BlendIncomingCamera() == cam) return;
        // With no outgoing camera to compare, this camera is looked for by its description inside
        // the text of the outgoing side.
        if (!brain->BlendOutgoingCamera() &&
            brain->BlendOutgoingDescription().find(cam->Description()) != std::string::npos)
            return;
    }
    level->Focus(this);
}

// Switches the Clickable of each target in the level's list, not just this one's; targets without
// one are passed over.
void CameraFocusTarget::SetTapSurfaces(bool enabled) {
    auto* level = Level::Instance();
    if (!level) return;
    for (auto& ref : level->CamerasFocusTarget())
        if (auto* target = ref.Get())
            if (auto* clickable = target->GetComponent<Clickable>()) clickable->SetEnabled(enabled);
}

void CameraFocusTarget::BeginFocus() {
    if (auto* cam = Camera.Get()) {
        // Puts back the recorded pose and axes, so each focus starts from the same view even if
        // the camera was turned last time. Without a recording, the zero defaults would move it to
        // the origin, hence the flag.
        if (_initialized) {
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
    // Drops a subscription left from an earlier focus, which would otherwise remain if no brain is
    // found below.
    _cameraUpdated.Reset();
    if (auto* levelCamera = LevelCamera::Instance())
        if (auto* brain = levelCamera->Blender())
            _cameraUpdated =
                brain->CameraUpdated.Subscribe(this, [this](engine::CameraBrain* b) { OnCameraUpdated(b); });
}

void CameraFocusTarget::OnCameraUpdated(engine::CameraBrain* brain) {
    // Arrival is the first brain update with no blend running, so a plain cut counts at once.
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
