#pragma once
// A component that is the one instance of its class. It registers itself when it wakes
// (placed in a scene or added by CreateInstance); a second one logs an error and has its game
// object destroyed, so calls through Instance() keep reaching the first.
//
//     class SoundManager : public game::MonoSingleton<SoundManager> {
//     protected:
//         void Init() override;   // the work done once, right after registration
//     };
//     if (SoundManager::HasInstance()) SoundManager::Instance()->Play(...);
//
// The registry holds a Ref: an instance whose object was destroyed (say, by a scene change)
// reads as absent, and the next one registers cleanly. Registration happens in Awake, which is
// therefore final here; derived classes put their set-up in Init().
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "game/core/TypeNames.h"

namespace game {

template <typename T>
class MonoSingleton : public engine::Component {
public:
    /// The registered instance, or nullptr when none is live.
    static T* Instance() { return _instance.Get(); }
    static bool HasInstance() { return static_cast<bool>(_instance); }

    /// The live instance; when there is none, a new object named after T carrying a new T
    /// (kept across scene loads when asked). An existing instance is returned unchanged.
    static T* CreateInstance(bool dontDestroyOnLoad) {
        if (HasInstance()) return Instance();
        engine::GameObject* go = engine::GameObject::Create(ShortTypeName(typeid(T)));
        T* created = go->template AddComponent<T>();  // registers at once, with the flag still false
        created->dontDestroyOnLoad = dontDestroyOnLoad;
        if (dontDestroyOnLoad) engine::DontDestroyOnLoad(go);
        // Inside a lifecycle batch it registers when the batch ends.
        return HasInstance() ? Instance() : created;
    }

    /// Set on scene instances that must survive scene loads.
    bool dontDestroyOnLoad = false;

protected:
    void Awake() final {
        if (HasInstance() && Instance() != this) {
            engine::Log::Error("Singleton has already instance for the object: {}", ShortTypeName(typeid(T)));
            engine::Destroy(gameObject());
            return;
        }
        _instance.Reset(static_cast<T*>(this));
        if (dontDestroyOnLoad) engine::DontDestroyOnLoad(gameObject());
        Init();
    }

    /// Runs once, right after this instance registered.
    virtual void Init() {}

private:
    static inline engine::Ref<T> _instance;
};

}  // namespace game
