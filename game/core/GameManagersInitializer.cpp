/*
 * Registers the type with BaseManagersInitializer as its base, not DataAsset directly.
 */
#include "game/core/GameManagersInitializer.h"

#include "engine/meta/Reflect.h"

namespace game {

void GameManagersInitializer::RegisterType() {
    engine::meta::Class<GameManagersInitializer>("GameManagersInitializer").Base<BaseManagersInitializer>();
}

}  // namespace game
