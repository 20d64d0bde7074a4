#pragma once
// On a menu button: a press opens the cross-promotion window.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Button;
}

namespace game {

class UIButtonShowMoreGamesWindow : public engine::Component {
public:
    static void RegisterType();
    const char* TypeName() const override { return "UIButtonShowMoreGamesWindow"; }

protected:
    void Start() override;

private:
    engine::Ref<engine::ui::Button> Button;
};

}  // namespace game
