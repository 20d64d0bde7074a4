/*
 * Describes the settings asset to the engine's reflection, pairing each private field with a text
 * name so that values written in the asset file can reach it.
 */
#include "game/core/GameSettings.h"

#include "engine/meta/Reflect.h"

namespace game {

void GameSettings::RegisterType() {
    // Registered ahead of the class, whose _environment field has this enum type.
    engine::meta::Enum<game::Environment>("Environment")
        .Value("Development", game::Environment::Development)
        .Value("Production", game::Environment::Production);
    engine::meta::Class<GameSettings>("GameSettings")
        .Base<engine::DataAsset>()
        .Field("_cheatModeEnabled", &GameSettings::_cheatModeEnabled)
        .Field("_skipTutorial", &GameSettings::_skipTutorial)
        .Field("_version", &GameSettings::_version)
        .Field("_clearProgressOnChangeVersion", &GameSettings::_clearProgressOnChangeVersion)
        .Field("_environment", &GameSettings::_environment)
        .Field("_storePageUrl", &GameSettings::_storePageUrl)
        .Field("_promotionHosts", &GameSettings::_promotionHosts);
}

}  // namespace game
