/*
 * Exposes scene changes to reflection so that they can be called by name; level moves and exits
 * are left to UIMainController and do nothing when there is none.
 */
#include "game/startup/LevelLoader.h"

#include "engine/meta/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "game/startup/UIMainController.h"

namespace game {

void LevelLoader::RegisterType() {
    // The casts pick one LoadScene overload each, and the int version is registered as LoadLevel
    // to keep the names distinct.
    engine::meta::Class<LevelLoader>("LevelLoader")
        .Base<engine::Component>()
        .Method("LoadScene", static_cast<void (LevelLoader::*)(const std::string&)>(&LevelLoader::LoadScene))
        .Method("LoadLevel", static_cast<void (LevelLoader::*)(int)>(&LevelLoader::LoadScene))
        .Method("ExitLevel", &LevelLoader::ExitLevel);
}

void LevelLoader::LoadScene(const std::string& sceneName) {
    (void)engine::SceneManager::LoadSceneAsync(sceneName);
}

// For sceneId 3 the flow is asked for "Level3".
void LevelLoader::LoadScene(int sceneId) {
    if (UIMainController* ui = UIMainController::Instance()) ui->LoadLevel("Level" + std::to_string(sceneId));
}

}  // namespace game

namespace game {

void LevelLoader::ExitLevel() {
    if (UIMainController* ui = UIMainController::Instance()) ui->OnExitFromLevel();
}

}  // namespace game
