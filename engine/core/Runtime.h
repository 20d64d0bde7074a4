#pragma once
// The frame loop and the world it runs: loaded scenes, live components, the destroy queue and
// the engine systems that hook into fixed phases of the frame.
//
// Frame order: input -> fixed steps (physics, triggers) -> Update -> routines -> tweens ->
// camera brain -> LateUpdate -> end-of-frame destruction -> render.
#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Object;
class Scene;

enum class FramePhase {
    Input,        ///< platform events, injected input, pointer dispatch
    FixedStep,    ///< once per fixed step, after components' FixedUpdate (physics, triggers)
    Update,       ///< after components' Update
    Routines,     ///< routine scheduler
    Tweens,       ///< tween engine
    Camera,       ///< camera brain and the camera-updated event
    LateUpdate,   ///< after components' LateUpdate
    EndOfFrame,   ///< after destruction (scene loads switch here)
    Render,       ///< drawing, only when a renderer is present
};

class Runtime {
public:
    using System = std::function<void()>;

    static Runtime& Get();

    /// Runs one frame of `unscaledDelta` real seconds.
    void Tick(float unscaledDelta);

    /// Registers an engine system to run in a phase; lower order runs first. Systems stay
    /// registered across Reset (they are engine modules, not game objects).
    void AddSystem(FramePhase phase, int order, std::string name, System system);

    /// Destroys every scene and object (tests use this between cases).
    void Reset();
    /// Called at the start of every Reset (modules drop work that no object owns: global
    /// routines, tweens). Listeners persist across resets.
    void AddResetListener(std::function<void()> fn);

    // Scenes
    Scene* ActiveScene() const { return _activeScene; }
    void SetActiveScene(Scene* scene);
    /// The scene that survives loads (objects moved there by DontDestroyOnLoad).
    Scene* DontDestroyOnLoadScene();
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return _scenes; }
    /// Makes a new, empty loaded scene (not active unless asked).
    Scene* CreateScene(const std::string& name, const std::string& path = {});
    /// Destroys every object of the scene at once (OnDisable/OnDestroy) and forgets it.
    void UnloadScene(Scene* scene);
    /// Called with (previous, next) when the active scene changes; returns a token for removal.
    /// Listeners persist across Reset, so tests remove theirs.
    uint64_t AddActiveSceneChangedListener(std::function<void(Scene*, Scene*)> fn);
    void RemoveActiveSceneChangedListener(uint64_t token);

    // Lifecycle batching: objects made inside a batch get Awake/OnEnable when it ends, in
    // creation order (the scene loader builds whole trees before any of them wake).
    void BeginLifecycleBatch();
    void EndLifecycleBatch();
    bool InLifecycleBatch() const { return _batchDepth > 0; }

    /// Called when a component stops being active-and-enabled (routines stop here).
    void AddComponentDisabledListener(std::function<void(Component*)> fn);

    size_t LiveComponentCount() const;

    // internal, used by GameObject/Component/Destroy
    void RegisterComponent(Component* c);
    void UnregisterComponent(Component* c);
    void RequestDestroy(Object* o, double atTime);
    void DestroyNow(Object* o);
    void NotifyEnabledChanged(Component* c);
    void ActivateSubtree(GameObject* go);
    /// Moves ownership of a whole subtree to another scene (reparenting across scenes).
    void MoveSubtreeToScene(GameObject* go, Scene* to);
    /// Wakes and enables one component of an active object (AddComponent).
    void ActivateComponent(Component* c);
    void DeactivateSubtree(GameObject* go);

    struct Clock {
        float deltaTime = 0, unscaledDeltaTime = 0, fixedDeltaTime = 1.0f / 60.0f, timeScale = 1;
        double time = 0, unscaledTime = 0, fixedTime = 0, fixedAccumulator = 0;
        int64_t frameCount = 0;
        bool inFixed = false;
        int targetFrameRate = 0;
    };
    Clock& clock() { return _clock; }

    Runtime();
    ~Runtime();

private:
    void RunSystems(FramePhase phase);
    void RunComponents(int which);
    void FlushDestroyQueue();
    void NotifySceneChanged(Scene* previous, Scene* next);
    void WakeComponent(Component* c);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);

    struct SystemEntry {
        FramePhase phase;
        int order;
        std::string name;
        System fn;
    };
    void InsertSystem(SystemEntry e);
    std::vector<SystemEntry> _systems;
    std::vector<SystemEntry> _systemsAddedWhileRunning;
    int _runningSystems = 0;
    std::vector<std::unique_ptr<Scene>> _scenes;
    Scene* _activeScene = nullptr;
    Scene* _ddolScene = nullptr;
    std::vector<Component*> _components;  // null holes are compacted after each pass
    size_t _holes = 0;
    int _iterating = 0;
    struct PendingDestroy {
        double atTime;
        uint32_t index, generation;
    };
    std::vector<PendingDestroy> _destroyQueue;
    std::vector<std::pair<uint64_t, std::function<void(Scene*, Scene*)>>> _sceneChanged;
    uint64_t _nextListenerToken = 1;
    std::vector<std::function<void(Component*)>> _componentDisabled;
    std::vector<std::function<void()>> _resetListeners;
    int _batchDepth = 0;
    std::vector<ObjectId> _batchPending;
    Clock _clock;
    int _sceneHandles = 0;
};

/// Moves a root object (and its tree) into the keep-across-loads scene.
void DontDestroyOnLoad(GameObject* go);

}  // namespace engine
