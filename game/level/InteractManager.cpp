/*
 * Turns the pointer's button state into click and drag calls on the interactable under it. Press
 * finds the target by raycast and starts a drag if it accepts one, Step feeds the movement, and
 * Release decides on a click and closes the drag. Handlers receive the shared proxy, which reads
 * the pointer position and camera live from the manager.
 */
#include "game/level/InteractManager.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/level/InputManager.h"

#include <glm/gtx/norm.hpp>

namespace Puzzles::Common {

engine::Vector2 InteractManager::PointerScreenPos() const {
    return engine::Input::mousePosition();
}

engine::Ray InteractManager::PointerRay() const {
    auto* cam = _camera.Get();
    return cam ? cam->ScreenPointToRay(PointerScreenPos()) : engine::Ray{};
}

IInteractable* InteractManager::GetInteractableInPos(engine::Vector2 pos) const {
    auto* cam = _camera.Get();
    if (!cam) return nullptr;
    auto hit = engine::Physics::Raycast(cam->ScreenPointToRay(pos));
    if (!hit || !hit->collider) return nullptr;
    return hit->collider->gameObject()->GetComponentInParent<IInteractable>();
}

void InteractManager::Update() {
    Step(PointerScreenPos(), engine::Input::GetMouseButtonDown(0), engine::Input::GetMouseButtonUp(0));
}

void InteractManager::Step(engine::Vector2 p, bool pressed, bool released) {
    // Stored before any handler runs, because the proxy reports this position.
    _pointer = p;
    // A press and its release in the same frame is a click: the press goes first.
    if (pressed && released) {
        Press(p);
        Release();
        return;
    }
    // Comes before the drag step, so the frame of the release sends DragEnd and no further
    // DragMove.
    if (released) Release();
    if (auto* draggable = _currentDraggable.Get()) {
        if (!_drag) {
            // Squared lengths avoid a root: a 1 pixel move gives 1 > 0.01 and starts the drag.
            // DragMove follows from the next frame on.
            if (glm::length2(p - _pointerStartPos) > kMinDistanceToDrag * kMinDistanceToDrag) _drag = true;
        } else {
            draggable->DragMove(_proxy);
        }
    }
    if (pressed) Press(p);
}

void InteractManager::Press(engine::Vector2 p) {
    // A press without a release seen (focus lost mid-drag) still ends the one before.
    if (_currentInteractable || _currentDraggable) Release();
    auto* target = GetInteractableInPos(p);
    _currentInteractable.Reset(target);
    if (!target) return;
    _pointerStartPos = p;
    // The target must both announce Drag and implement the interface. DragStart goes out at the
    // press, before the pointer has moved.
    if (HasFlag(target->GetInteractType(), InteractType::Drag))
        if (auto* draggable = dynamic_cast<IDraggHandler*>(target)) {
            _currentDraggable.Reset(draggable);
            _drag = false;
            draggable->DragStart(_proxy);
        }
}

void InteractManager::Release() {
    // Copies are taken and the members cleared before any handler runs, so a handler already sees
    // the manager as idle.
    engine::Ref<IInteractable> interactableRef = _currentInteractable;
    engine::Ref<IDraggHandler> draggableRef = _currentDraggable;
    auto* interactable = interactableRef.Get();
    bool wasDragging = _drag;
    _drag = false;
    _currentInteractable.Reset();
    _currentDraggable.Reset();
    if (!interactable && !draggableRef) return;
    // A press that turned into a drag is no click.
    if (!wasDragging && interactable && HasFlag(interactable->GetInteractType(), InteractType::Click)) {
        if (!game::InputManager::UIHovered()) game::InputManager::SetUIHovered(engine::ui::IsPointerOverUI());
        if (!game::InputManager::UIHovered())
            if (auto* clickable = dynamic_cast<IClickHandler*>(interactable)) clickable->Click(_proxy);
        // The flag is shared with the camera axes, which would stay at zero if it were left set.
        game::InputManager::SetUIHovered(false);
    }
    // Every drag start gets its end, also when the press never travelled far enough.
    // (re-read: the click may have destroyed it)
    if (auto* draggable = draggableRef.Get()) draggable->DragEnd(_proxy);
}

}  // namespace Puzzles::Common
