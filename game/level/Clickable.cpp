/*
 * Decides whether a tap on an object counts, and plays the feedback ahead of OnClick when it does.
 * Click asks the object's own flags first, then the tutorial, the level's focus and the camera
 * targets, and gives up silently at the first refusal. SetEnabled stores the flag and passes it to
 * the collider found in Awake, so Awake has to run before a change can reach the collider. The
 * mesh variant replaces that one step.
 */
#include "game/level/Clickable.h"

#include "engine/core/GameObject.h"
#include "engine/meta/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "game/level/CameraFocusTarget.h"
#include "game/level/Level.h"
#include "game/level/LevelHooks.h"
#include "game/level/TutorialManager.h"

namespace game {

void Clickable::Awake() {
    _collider.Reset(GetComponent<engine::Collider>());
    // Switched off from the start, the collider goes off with it; switched on, the collider keeps
    // what the file gave it, so a collider a scene switched off stays off until SetEnabled asks.
    if (!Enabled) SetEnabled(false);
}

void Clickable::SetEnabled(bool value) {
    Enabled = value;
    if (!_isColliderHandler) return;
    // The qualified call bypasses any override of SetEnabled in the collider's own class.
    if (auto* c = _collider.Get()) c->Component::SetEnabled(value);
}

// Turning handling on applies the current Enabled value to the collider at once. Turning it off
// leaves a plain Clickable's collider in its last state.
void Clickable::SetColliderHandler(bool value) {
    _isColliderHandler = value;
    SetEnabled(Enabled);
}

void Clickable::SetAnimBlock(bool value) {
    animBlock = value;
    OnAnimBlockChanged.Invoke();
}

bool Clickable::CameraCheck() const {
    if (_cameraFocusTargets.empty()) return true;
    auto* level = Level::Instance();
    auto* current = level ? level->CurrentCameraFocusTarget() : nullptr;
    // An object that lists targets refuses taps while nothing is focused or no level exists.
    if (!current) return false;
    for (auto& t : _cameraFocusTargets)
        if (t.Get() == current) return true;
    return false;
}

void Clickable::PlayFeedback() {
    auto& h = Hooks();
    if (h.playSound) h.playSound(_clickSound, _vibration, 1.0f);
    if (h.vibrate) h.vibrate();
}

void Clickable::Click() {
    if (animBlock) return;
    auto* tutorial = TutorialManager::Instance();
    if (!Enabled || (tutorial && !tutorial->CanClick(this))) return;
    auto* level = Level::Instance();
    // During focus just the objects marked as children go on to the camera check.
    if (level && level->IsFocused() && !_isChild) return;
    if (!CameraCheck()) return;
    PlayFeedback();
    OnClick.Invoke();
}

// Skips the tutorial, focus and camera checks, but a disabled or blocked object still stays
// silent.
void Clickable::ForceClick() {
    if (!Enabled || animBlock) return;
    PlayFeedback();
    OnClick.Invoke();
}

void Clickable::RegisterType() {
    engine::meta::Class<Clickable>("Clickable")
        .Base<engine::Component>()
        .Field("OnClick", &Clickable::OnClick)
        .Field("Enabled", &Clickable::Enabled)
        .Field("animBlock", &Clickable::animBlock)
        .Field("OnAnimBlockChanged", &Clickable::OnAnimBlockChanged)
        .Field("_vibration", &Clickable::_vibration)
        .Field("_clickSound", &Clickable::_clickSound)
        .Field("_isChild", &Clickable::_isChild)
        .Field("_isColliderHandler", &Clickable::_isColliderHandler)
        .Field("_cameraFocusTargets", &Clickable::_cameraFocusTargets)
        .Method("SetEnabled", &Clickable::SetEnabled)
        .Method("SetAnimBlock", &Clickable::SetAnimBlock)
        .Method("SetColliderHandler", &Clickable::SetColliderHandler)
        .Method("SetChild", &Clickable::SetChild)
        .Method("Click", &Clickable::Click)
        .Method("ForceClick", &Clickable::ForceClick);
}

void ClickableMesh::Awake() {
    _meshCollider.Reset(GetComponent<engine::MeshCollider>());
    // The base Awake may call the virtual SetEnabled, which lands in the override below and needs
    // _meshCollider already set.
    Clickable::Awake();
}

void ClickableMesh::SetEnabled(bool value) {
    Enabled = value;
    if (auto* c = _meshCollider.Get()) c->Component::SetEnabled(value);
}

void ClickableMesh::RegisterType() {
    engine::meta::Class<ClickableMesh>("ClickableMesh").Base<Clickable>();
}

}  // namespace game
