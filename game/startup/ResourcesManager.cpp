/*
 * Loads prefabs from the asset database by path, with one public loader for the audio source and a
 * private general one.
 */
#include "game/startup/ResourcesManager.h"

#include "engine/scene/AssetDatabase.h"
#include "engine/scene/Prefab.h"

namespace game {

std::shared_ptr<engine::Prefab> ResourcesManager::LoadAudioSourcePrefab() { return LoadPrefab(kAudioSourcePath); }

std::shared_ptr<engine::Prefab> ResourcesManager::LoadPrefab(std::string_view path) {
    return engine::AssetDatabase::Get().Load<engine::Prefab>(path);
}

}  // namespace game
