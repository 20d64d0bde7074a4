#pragma once
// Loading scenes by name ("Level1" is scenes/Level1.json in the content roots).
//
// Loads are single-mode: the new scene replaces every loaded scene except the keep-across-loads
// one. LoadSceneAsync reads and builds the scene over the next frames (at the end of each frame)
// and switches once it is complete; a broken file gives one log line and an error on the
// operation, and the running scene carries on untouched.
//
//   auto op = engine::SceneManager::LoadSceneAsync("Level1");
//   op->OnCompleted([](const engine::AsyncOperation& done) { if (!done.Succeeded()) ...; });
//   ... each frame: op->Progress() in 0..1, op->IsDone()
#include "engine/event/Event.h"
#include "engine/scene/ContentProblem.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Scene;
namespace scene::detail {
struct LoadRunner;
}

class AsyncOperation {
public:
    /// 0 when asked, 1 when done (also after a failure).
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    bool Succeeded() const { return _done && _error.empty(); }
    /// Why the load failed (names the file, object and key), empty otherwise.
    const std::string& Error() const { return _error; }
    const std::string& SceneName() const { return _sceneName; }
    /// The loaded scene once done (null after a failure).
    Scene* GetScene() const { return _scene; }

    /// Runs `fn` when the operation finishes, or at once when it already has.
    void OnCompleted(std::function<void(const AsyncOperation&)> fn);

    explicit AsyncOperation(std::string sceneName) : _sceneName(std::move(sceneName)) {}

private:
    friend struct scene::detail::LoadRunner;
    void Finish(Scene* scene, std::string error);
    float _progress = 0;
    bool _done = false;
    std::string _error;
    std::string _sceneName;
    Scene* _scene = nullptr;
    Event<const AsyncOperation&> _completed;
};

class SceneManager {
public:
    /// Starts loading scenes/<name>.json; the work runs at the end of the coming frames.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    /// Loads at once (tools, tests, start-up), outside the frame: the old scene's objects are
    /// destroyed inside this call, so components switch scenes with LoadSceneAsync instead.
    /// False and `error` (also logged) when it fails.
    static bool LoadScene(const std::string& name, std::string* error = nullptr);

    /// Reads and builds a scene off to the side without running it, then throws it away: for
    /// validators. The running scene is untouched and nothing is logged; false and `error`.
    /// `warnings` receives what a load that goes through would warn about (values left at their
    /// defaults, too many copies of a component) and every value a built component refuses
    /// (Component::CheckFields), as far as the file could be built.
    static bool CheckScene(const std::string& name, std::string* error = nullptr,
                           std::vector<ContentProblem>* warnings = nullptr);
    /// The same for a prefab ("prefabs/Cell").
    static bool CheckPrefab(const std::string& path, std::string* error = nullptr,
                            std::vector<ContentProblem>* warnings = nullptr);
    /// Like CheckScene / CheckPrefab, but first hands the built objects to `visit`: they sit
    /// under one inactive holder object, references resolved, nothing awake. For content checks
    /// that read objects exactly as the game builds them.
    static bool InspectScene(const std::string& name, const std::function<void(GameObject& holder)>& visit,
                             std::string* error = nullptr, std::vector<ContentProblem>* warnings = nullptr);
    static bool InspectPrefab(const std::string& path, const std::function<void(GameObject& holder)>& visit,
                              std::string* error = nullptr, std::vector<ContentProblem>* warnings = nullptr);

    static Scene* GetActiveScene();
    /// True while an asynchronous load is under way.
    static bool IsLoading();
    /// (previous, next) whenever the active scene changes, for any reason.
    static Event<Scene*, Scene*>& ActiveSceneChanged();
    /// After a scene finished loading (its objects awake).
    static Event<Scene*>& SceneLoaded();

    /// How many objects an asynchronous load builds per frame (default 500).
    static void SetObjectsPerFrame(size_t count);

    /// Content path of a scene name: "Level1" -> "scenes/Level1".
    static std::string ScenePath(const std::string& name);
};

}  // namespace engine
