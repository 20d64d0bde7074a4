#pragma once
// The canvas adapter for hovering: pointer enter and exit to the first hover handler.
#include "game/puzzles/controls/PuzzleControl.h"

namespace Puzzles::Controls {

class UIHoverHandler : public engine::Component,
                       public IInteract,
                       public engine::ui::IPointerEnterHandler,
                       public engine::ui::IPointerExitHandler {
public:
    const char* TypeName() const override { return "UIHoverHandler"; }
    static void RegisterType();

    void OnPointerEnter(engine::ui::PointerEventData& e) override;
    void OnPointerExit(engine::ui::PointerEventData& e) override;
    engine::Vector2 PointerPos() const override { return _pointerPos; }
    engine::Camera* Camera() const override { return _pointerCamera.Get(); }

protected:
    void Awake() override;
    /// A pointer over the piece when it is hidden never sends its exit: forget it, or its next
    /// entry would be taken for the same hover and dropped.
    void OnDisable() override { _hover = false; }

private:
    engine::Ref<Common::IHoverHandler> _handler;
    bool _hover = false;
    // Compared only while `_hover` is true, so the old id left after an exit has no effect.
    int _pointerId = -1;
    engine::Vector2 _pointerPos{0.0f};
    engine::Ref<engine::Camera> _pointerCamera;
};

}  // namespace Puzzles::Controls
