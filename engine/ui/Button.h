#pragma once
// A push button: OnClick runs when a press and release land on it (no drag in between) while
// it is interactable.
#include "engine/ui/Selectable.h"
#include "engine/event/SceneEvent.h"

namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler {
public:
    const char* TypeName() const override { return "Button"; }

    SceneEvent<> OnClick;

    /// Clicks it as the pointer would (nothing when not interactable).
    void Press();

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine::ui
