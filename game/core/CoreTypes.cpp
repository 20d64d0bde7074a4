/*
 * Gathers the core classes' registrations into one call, with BaseManagersInitializer ahead of
 * GameManagersInitializer, which names it as its base.
 */
#include "game/core/CoreTypes.h"

#include "game/core/BaseManagersInitializer.h"
#include "game/core/GameController.h"
#include "game/core/GameManagersInitializer.h"
#include "game/core/GameSettings.h"
#include "game/core/GeneralSettings.h"

namespace game::core {

void RegisterTypes() {
    GameSettings::RegisterType();
    GeneralSettings::RegisterType();
    BaseManagersInitializer::RegisterType();
    GameManagersInitializer::RegisterType();
    GameController::RegisterType();
}

}  // namespace game::core
