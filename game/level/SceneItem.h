#pragma once
// A scene object that reacts to one back press once registered (say, a close-up that the back
// key puts away).
#include "engine/core/Component.h"
#include "engine/event/SceneEvent.h"
#include "game/level/IBackButtonClickHandler.h"

namespace game {

class SceneItem : public engine::Component, public IBackButtonClickHandler {
public:
    const char* TypeName() const override { return "SceneItem"; }
    static void RegisterType();

    void EnableOnBackButtonClick();
    void DisableOnBackButtonClick();
    void OnBackButtonClick() override;
    bool IsSubscribed() const { return _isSubscribed; }

    engine::SceneEvent<> onBackButtonClick;

protected:
    void OnDestroy() override;

private:
    bool _isSubscribed = false;
};

}  // namespace game
