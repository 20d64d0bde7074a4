/*
 * Reads the touches each frame and turns them into events: one finger gives swipe start, swipe,
 * swipe end and perhaps a click, two fingers give zoom. The orbit rigs pull their axes separately
 * through the provider installed in Init, and GetInputAxis answers zero whenever something else
 * owns the finger. Both paths share _uiHovered, set when a touch begins and cleared when the
 * gesture ends, and the blocker list, which stops axes and pinch but not swipes or clicks.
 */
#include "game/level/InputManager.h"

#include "engine/camera/CameraInput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/meta/Reflect.h"
#include "engine/ui/EventSystem.h"
#include "game/level/CameraFocusTarget.h"
#include "game/level/Level.h"
#include "game/level/LevelCamera.h"
#include "game/level/TutorialManager.h"

#include <algorithm>

namespace game {

InputManager::~InputManager() = default;

void InputManager::Init() {
    float dpi = engine::Screen::dpi();
    // A platform that reports no density gives zero here, and the value is a divisor for pinch and
    // axes, so 100 stands in.
    _dpi = dpi > 0.0f ? dpi : 100.0f;
    _uiHovered = false;
    engine::CameraInput::SetAxisProvider([](std::string_view name) {
        // The instance is looked up on each call and not captured, so the provider never holds a
        // dangling manager.
        auto* input = InputManager::Instance();
        return input ? input->GetInputAxis(name) : 0.0f;
    });
}

void InputManager::OnDestroy() {
    // When another manager is already the instance, the provider answers for that one and must
    // stay installed.
    if (Instance() == this || !HasInstance()) engine::CameraInput::ResetAxisProvider();
}

void InputManager::AddInputBlocker(const engine::Object* blocker) {
    if (!blocker) return;
    // Ids are kept instead of pointers, so a destroyed blocker can be looked up without touching
    // freed memory. Adding the same blocker twice stores it once, and a single removal releases
    // it.
    auto id = blocker->Id();
    if (std::find(_inputBlockers.begin(), _inputBlockers.end(), id) == _inputBlockers.end())
        _inputBlockers.push_back(id);
}

void InputManager::RemoveInputBlocker(const engine::Object* blocker) {
    if (!blocker) return;
    std::erase(_inputBlockers, blocker->Id());
}

bool InputManager::IsInputLocked() const {
    // A blocker destroyed without removing itself no longer locks the camera.
    for (auto id : _inputBlockers)
        if (engine::Object::Find(id)) return true;
    return false;
}

void InputManager::Zoom(float zoom, bool force) {
    if (!force) {
        auto* level = Level::Instance();
        if (level && level->IsFocused()) return;
    }
    _zoomValue = std::clamp(zoom, 0.0f, 1.0f);
    OnZoom.Invoke(_zoomValue);
}

void InputManager::Update() {
    ProcessTouches();
    _interactManager.Update();
}

// Keeps the first selected element until the selection is empty or that element is gone; a direct
// change from one element to another does not replace it.
void InputManager::LateUpdate() {
    engine::GameObject* selected = engine::ui::EventSystem::Current().CurrentSelectedGameObject();
    if (!selected)
        _overUIElement.Reset();
    else if (!_overUIElement)
        _overUIElement.Reset(selected);
}

// The hover flag is cleared after the event, so OnSwipeEnd handlers can still ask whether the
// gesture belonged to the interface.
void InputManager::EndGesture(engine::Vector2 position) {
    _gestureActive = false;
    OnSwipeEnd.Invoke(position);
    _uiHovered = false;
}

void InputManager::ProcessTouches() {
    int count = engine::Input::touchCount();
    if (count >= 2) {
        engine::Touch t0 = engine::Input::GetTouch(0);
        engine::Touch t1 = engine::Input::GetTouch(1);
        // A second finger (or both lifting at once) ends the one-finger gesture, so a swipe
        // or a dead orbit never outlives it.
        if (_gestureActive) EndGesture(t0.position);
        if (engine::ui::IsPointerOverUI(t0.fingerId) || engine::ui::IsPointerOverUI(t1.fingerId)) return;
        if (IsInputLocked()) return;  // a cut-scene or a dragged item holds the camera: no zoom either
        // Taking each finger's movement off its position gives last frame's spread. At 100 dpi, a
        // spread growing from 200 to 300 pixels adds 100 / 200 = 0.5 to the zoom, which Zoom then
        // clamps.
        float previous = glm::distance(t0.position - t0.deltaPosition, t1.position - t1.deltaPosition);
        float current = glm::distance(t0.position, t1.position);
        Zoom(_zoomValue + (current - previous) / (2.0f * _dpi), false);
        return;
    }
    if (count != 1) return;
    engine::Touch t = engine::Input::GetTouch(0);
    switch (t.phase) {
        case engine::TouchPhase::Began:
            _uiHovered = engine::ui::IsPointerOverUI(t.fingerId);
            _clickStartMousePos = t.position;
            _gestureActive = true;
            OnSwipeStart.Invoke(t.position);
            break;
        case engine::TouchPhase::Moved:
            OnSwipe.Invoke(t.position);
            break;
        case engine::TouchPhase::Stationary:
            break;
        case engine::TouchPhase::Canceled:
            if (_gestureActive) EndGesture(t.position);
            break;
        case engine::TouchPhase::Ended:
            // A press that began on the scene but lifts over the interface is no click either.
            if (!_uiHovered) _uiHovered = engine::ui::IsPointerOverUI(t.fingerId);
            if (!_uiHovered &&
                glm::distance(_clickStartMousePos, t.position) < static_cast<float>(maxDinstanceForClick))
                OnClick.Invoke(t.position);
            EndGesture(t.position);
            break;
    }
}

float InputManager::GetInputAxis(std::string_view axisName) const {
    auto* tutorial = TutorialManager::Instance();
    if (tutorial && tutorial->IsCameraMovementLocked()) return 0.0f;
    if (auto* level = Level::Instance()) {
        if (!Level::Started()) return 0.0f;
        if (auto* target = level->CurrentCameraFocusTarget(); target && target->IsFocusing()) return 0.0f;
    }
    if (_uiHovered) return 0.0f;
    auto* levelCamera = LevelCamera::Instance();
    if (!levelCamera || axisName.empty()) return 0.0f;
    // The camera turns with exactly one finger, so a pinch never rotates it.
    if (engine::Input::touchCount() != 1 || IsInputLocked()) return 0.0f;
    if (levelCamera->IsSwipingObject()) return 0.0f;
    engine::Vector2 d = engine::Input::GetTouch(0).deltaPosition;
    if (axisName == "X") {
        if (tutorial && tutorial->ShouldLockCameraMovementX()) return 0.0f;
        // Dividing by the density makes the turn follow finger travel in inches: 50 pixels at 100
        // dpi give 50 / 100 * 6 = 3.
        float value = d.x / _dpi * 6.0f;
        // The side blocks act on the sign alone, so the opposite direction stays free.
        if (value > 0.0f && levelCamera->BlockRightRotation) return 0.0f;
        if (value < 0.0f && levelCamera->BlockLeftRotation) return 0.0f;
        return value;
    }
    if (axisName == "Y") {
        if (tutorial && tutorial->ShouldLockCameraMovementY()) return 0.0f;
        return d.y / _dpi * 10.0f;
    }
    return 0.0f;
}

void InputManager::RegisterType() {
    engine::meta::Class<InputManager>("InputManager")
        .Base<engine::Component>()
        .Field("maxDinstanceForClick", &InputManager::maxDinstanceForClick);
}

}  // namespace game
