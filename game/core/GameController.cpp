/*
 * Registers the controller through SingletonClass, which adds the inherited dontDestroyOnLoad flag
 * beside its own field.
 */
#include "game/core/GameController.h"

#include "engine/meta/Reflect.h"
#include "game/core/SingletonType.h"

namespace game {

void GameController::RegisterType() {
    SingletonClass<GameController>("GameController")
        .Field("IsMainMenuNotLoadedYet", &GameController::IsMainMenuNotLoadedYet);
}

}  // namespace game
