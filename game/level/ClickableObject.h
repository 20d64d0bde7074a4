#pragma once
// A plain tap event: raised when the pointer is released over the object's collider after
// being pressed on it, with no tutorial, focus or camera checks.
#include "engine/core/Component.h"
#include "engine/event/SceneEvent.h"
#include "engine/ui/EventHandlers.h"

namespace game {

class ClickableObject : public engine::Component, public engine::ui::IPointerClickHandler {
public:
    const char* TypeName() const override { return "ClickableObject"; }
    static void RegisterType();

    void OnPointerClick(engine::ui::PointerEventData& eventData) override;

    engine::SceneEvent<> OnClickEvent;
};

}  // namespace game
