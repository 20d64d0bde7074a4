/*
 * Gets content folders and the first scene in place, with an empty scene as the last resort for a
 * normal start.
 */
#include "app/SceneBoot.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/SceneManager.h"

namespace app {

// Adds A and B in the order B, A, so that the folder named first is the last one added.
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
    // Drops the seven characters of "scenes/", so "scenes/Level1" loads as "Level1".
    return engine::SceneManager::LoadScene(path.substr(7), &error);
}

// A missing start scene and one that fails to load both fall through to the empty scene.
void OpenStartScene() {
    std::string error;
    if (!engine::AssetDatabase::Get().Resolve("scenes/Start", {".json"}, error).empty()) {
        if (engine::SceneManager::LoadScene("Start", &error)) return;
        engine::Log::Error("app: the start scene does not load: {}", error);
    }
    engine::Log::Info("demo: empty start scene (the game's start-up comes later)");
    engine::Runtime& rt = engine::Runtime::Get();
    rt.SetActiveScene(rt.CreateScene("Start"));
}

}  // namespace app
