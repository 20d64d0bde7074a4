#include "game/menus/UIZoomSlider.h"

#include "engine/core/GameObject.h"
#include "engine/meta/Reflect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "game/level/InputManager.h"
#include "game/level/Level.h"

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
    // A close-up of the level does not zoom: the slider steps aside until the view is back.
    const Level* level = Level::Instance();
    SetShown(!(level && level->IsFocused()));
    if (input->OverUIElement() == slider->gameObject())
        input->Zoom(slider->Value(), false);
    else
        slider->SetValueWithoutNotify(input->ZoomValue());
}

void UIZoomSlider::SetShown(bool shown) {
    if (shown == _shown) return;
    _shown = shown;
    for (auto* graphic : gameObject()->GetComponentsInChildren<engine::ui::Graphic>(true)) graphic->SetEnabled(shown);
    if (auto* slider = _sliderUI.Get()) slider->SetInteractable(shown);
}

}  // namespace game
