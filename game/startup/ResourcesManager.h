#pragma once
// Loader of built-in templates shipped with the game's content.
#include <memory>
#include <string_view>

namespace engine {
class Prefab;
}

namespace game {

class ResourcesManager {
public:
    /// The audio source template the sound manager makes its sources from.
    static constexpr std::string_view kAudioSourcePath = "audio/AudioSource";
    /// The template under kAudioSourcePath, or nothing (with the loader's log line) when missing.
    static std::shared_ptr<engine::Prefab> LoadAudioSourcePrefab();

private:
    static std::shared_ptr<engine::Prefab> LoadPrefab(std::string_view path);
};

}  // namespace game
