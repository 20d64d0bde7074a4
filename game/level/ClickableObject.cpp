/*
 * Passes a pointer click straight on as OnClickEvent; the event data is not used, so listeners get
 * no position.
 */
#include "game/level/ClickableObject.h"

#include "engine/meta/Reflect.h"

namespace game {

void ClickableObject::OnPointerClick(engine::ui::PointerEventData&) {
    OnClickEvent.Invoke();
}

void ClickableObject::RegisterType() {
    engine::meta::Class<ClickableObject>("ClickableObject")
        .Base<engine::Component>()
        .Field("OnClickEvent", &ClickableObject::OnClickEvent);
}

}  // namespace game
