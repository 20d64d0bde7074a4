#pragma once
// The HUD's zoom slider: while the player holds it, it drives the level's zoom; otherwise it
// follows the zoom quietly. Its range is the input manager's, 0 to 1. While the level shows a
// close-up (which does not zoom) the slider is out of sight and out of reach.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Slider;
}

namespace game {

class InputManager;

class UIZoomSlider : public engine::Component {
public:
    static void RegisterType();
    const char* TypeName() const override { return "UIZoomSlider"; }

    /// Whether the slider is drawn and takes the finger.
    bool IsShown() const { return _shown; }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<InputManager> _inputManager;
    engine::Ref<engine::ui::Slider> _sliderUI;
    bool _shown = true;

    void SetShown(bool shown);
};

}  // namespace game
