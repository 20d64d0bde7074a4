#include "game/menus/UIZoomSlider.h"

#include "engine/core/GameObject.h"
#include "engine/meta/Reflect.h"
#include "engine/ui/Slider.h"
#include "game/level/InputManager.h"

namespace game {

void UIZoomSlider::RegisterType() {
    engine::meta::Class<UIZoomSlider>("UIZoomSlider").Base<engine::Component>();
}

void UIZoomSlider::Start() {
    _inputManager.Reset(InputManager::Instance());
    _sliderUI.Reset(GetComponent<engine::ui::Slider>());
}

void UIZoomSlider::Update() {
    // The HUD can open before the level's input manager has woken.
    if (!_inputManager) _inputManager.Reset(InputManager::Instance());
    InputManager* input = _inputManager.Get();
    engine::ui::Slider* slider = _sliderUI.Get();
    if (!input || !slider) return;
    if (input->OverUIElement() == slider->gameObject())
        input->Zoom(slider->Value(), false);
    else
        slider->SetValueWithoutNotify(input->ZoomValue());
}

}  // namespace game
