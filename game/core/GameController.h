#pragma once
#include "game/core/MonoSingleton.h"

namespace game {

/// Holds what must survive between visits to the main menu; lives for the whole run.
class GameController : public MonoSingleton<GameController> {
public:
    static void RegisterType();
    const char* TypeName() const override { return "GameController"; }

    /// True until the main menu is first entered: that entry is the one right after start-up,
    /// so it shows no end-of-level follow-ups.
    bool IsMainMenuNotLoadedYet = true;
};

}  // namespace game
