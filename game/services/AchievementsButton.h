#pragma once
// On a menu button: shows the games service's achievements screen to a signed-in player.
#include "engine/core/Component.h"

namespace game {

class AchievementsButton : public engine::Component {
public:
    static void RegisterType();
    const char* TypeName() const override { return "AchievementsButton"; }

    void Show();
};

}  // namespace game
