#pragma once
#include "game/core/BaseManagersInitializer.h"

namespace game {

/// Registers nothing and never reports itself done (it skips the base step); kept for scenes
/// that need an initializer slot filled.
class GameManagersInitializer : public BaseManagersInitializer {
public:
    static void RegisterType();
    const char* TypeName() const override { return "GameManagersInitializer"; }

protected:
    void InitManagers() override {}
};

}  // namespace game
