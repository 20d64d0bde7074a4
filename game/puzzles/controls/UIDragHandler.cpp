/*
 * Turns canvas pointer events into drag start, move and end calls on one handler found in the
 * children. A press claims a single pointer, Update polls it each frame, and pointer-up, a
 * vanished touch or disabling the component all end the drag through Finish. `_drag` gates these
 * paths, so an end is sent only for a drag that began.
 */
#include "game/puzzles/controls/UIDragHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/meta/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/PointerEventData.h"
#include "game/audio/SoundManager.h"
#include "game/audio/Vibration.h"
#include "game/level/TutorialManager.h"
#include "game/puzzles/common/Puzzle.h"

#include <cmath>

namespace Puzzles::Controls {

void UIDragHandler::Awake() {
    _handler.Reset(gameObject()->GetComponentInChildren<Common::IDraggHandler>(true));
}

void UIDragHandler::OnPointerDown(engine::ui::PointerEventData& e) {
    // With `_multitouch` off a press with id 1 is ignored, while 0 and negative ids are accepted.
    // During a drag every further press is ignored, so the owning pointer can't change midway.
    if (_drag || (e.PointerId > 0 && !_multitouch)) return;
    _drag = true;
    _pointerId = e.PointerId;
    _pointerPos = _pointerStartPos = e.Position;
    const engine::Vector3 own = transform()->Position();
    _pointerOffset = e.Position - engine::Vector2(own.x, own.y);
    _pointerCamera.Reset(e.PressEventCamera.Get());
    if (auto* h = _handler.Get()) h->DragStart(*this);
}

bool UIDragHandler::GetPointerPos(int pointerId, engine::Vector2& out) {
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        const engine::Touch t = engine::Input::GetTouch(i);
        if (t.fingerId == pointerId) {
            out = t.position;
            return true;
        }
    }
    // Ids of 0 or below fall back to the mouse when no touch matches, and count as gone once
    // button 0 is up.
    if (pointerId <= 0 && engine::Input::GetMouseButton(0)) {
        out = engine::Input::mousePosition();
        return true;
    }
    return false;
}

void UIDragHandler::Update() {
    if (!_drag) return;
    engine::Vector2 p;
    if (!GetPointerPos(_pointerId, p)) {
        // The touch vanished without a pointer-up reaching us: end the drag where it was.
        Finish(_pointerPos);
        return;
    }
    _pointerPos = p;
    if (auto* h = _handler.Get()) h->DragMove(*this);
}

void UIDragHandler::OnPointerUp(engine::ui::PointerEventData& e) {
    if (!_drag || e.PointerId != _pointerId) return;
    Finish(e.Position);
}

void UIDragHandler::OnDisable() {
    if (_drag) Finish(_pointerPos);
}

void UIDragHandler::Finish(engine::Vector2 at) {
    // Cleared before DragEnd, so a handler that disables this object during that call doesn't get
    // a second end through OnDisable.
    _drag = false;
    _pointerPos = at;
    if (auto* h = _handler.Get()) h->DragEnd(*this);
    _pointerId = -1;
}

void UIDragHandler::RegisterType() {
    engine::meta::Class<UIDragHandler>("UIDragHandler").Base<engine::Component>().Field("_multitouch", &UIDragHandler::_multitouch);
}

}  // namespace Puzzles::Controls
