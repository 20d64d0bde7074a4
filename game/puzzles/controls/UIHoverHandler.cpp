/*
 * Forwards pointer enter and exit to a hover handler found in the children, one pointer at a time.
 * Both events store the pointer's position and camera before calling the handler, because the
 * handler reads them back through IInteract.
 */
#include "game/puzzles/controls/UIHoverHandler.h"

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

void UIHoverHandler::Awake() {
    _handler.Reset(gameObject()->GetComponentInChildren<Common::IHoverHandler>(true));
}

void UIHoverHandler::OnPointerEnter(engine::ui::PointerEventData& e) {
    if (_hover) return;
    _hover = true;
    _pointerId = e.PointerId;
    _pointerPos = e.Position;
    _pointerCamera.Reset(e.EnterEventCamera.Get());
    if (auto* h = _handler.Get()) h->HoverEnter(*this);
}

void UIHoverHandler::OnPointerExit(engine::ui::PointerEventData& e) {
    // Only the pointer that began the hover can end it: if pointer 0 entered first and pointer 1
    // followed, the exit of 1 is ignored.
    if (!_hover || e.PointerId != _pointerId) return;
    _hover = false;
    _pointerPos = e.Position;
    _pointerCamera.Reset(e.EnterEventCamera.Get());
    if (auto* h = _handler.Get()) h->HoverExit(*this);
}

void UIHoverHandler::RegisterType() {
    engine::meta::Class<UIHoverHandler>("UIHoverHandler").Base<engine::Component>();
}

}  // namespace Puzzles::Controls
