/*
 * Subscribes to the level's back-button handling for one press. _isSubscribed guards both
 * directions, so repeated enabling or disabling does nothing, and enabling without a Level leaves
 * the item unsubscribed.
 */
#include "game/level/SceneItem.h"

#include "engine/meta/Reflect.h"
#include "game/level/Level.h"

namespace game {

void SceneItem::EnableOnBackButtonClick() {
    auto* level = Level::Instance();
    if (_isSubscribed || !level) return;
    level->AddBackButtonClickHandler(this);
    _isSubscribed = true;
}

void SceneItem::DisableOnBackButtonClick() {
    if (!_isSubscribed) return;
    if (auto* level = Level::Instance()) level->RemoveBackButtonClickHandler(this);
    _isSubscribed = false;
}

void SceneItem::OnBackButtonClick() {
    if (!_isSubscribed) return;
    onBackButtonClick.Invoke();
    // Comes after the event, so enabling again from a listener has no lasting effect.
    DisableOnBackButtonClick();
}

void SceneItem::OnDestroy() {
    // The level was given this pointer, so it is withdrawn before the object goes.
    DisableOnBackButtonClick();
}

void SceneItem::RegisterType() {
    engine::meta::Class<SceneItem>("SceneItem")
        .Base<engine::Component>()
        .Field("onBackButtonClick", &SceneItem::onBackButtonClick)
        .Method("EnableOnBackButtonClick", &SceneItem::EnableOnBackButtonClick)
        .Method("DisableOnBackButtonClick", &SceneItem::DisableOnBackButtonClick);
}

}  // namespace game
