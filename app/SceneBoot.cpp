#include "app/SceneBoot.h"

#include "engine/scene/AssetDatabase.h"
#include "engine/scene/SceneManager.h"

namespace app {

void AddContentRoots(const std::vector<std::string>& folders) {
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) engine::AssetDatabase::Get().AddRoot(*it);
}

bool OpenScene(const std::string& name, std::string& error) {
    const std::string path = engine::SceneManager::ScenePath(name);
    if (engine::AssetDatabase::Get().Resolve(path, {".json"}, error).empty()) {
        error = "no scene " + path + " in the content folders:";
        for (const auto& r : engine::AssetDatabase::Get().Roots()) error += " " + r;
        return false;
    }
    return engine::SceneManager::LoadScene(path.substr(7), &error);
}

bool OpenStartScene(std::string& error) {
    // The game is its start scene: without one there is nothing to run.
    if (engine::AssetDatabase::Get().Resolve("scenes/Start", {".json"}, error).empty()) return false;
    return engine::SceneManager::LoadScene("Start", &error);
}

}  // namespace app
