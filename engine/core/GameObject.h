#pragma once
// A node of a scene: a name, an active flag, a transform and its components.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;
class Transform;

class GameObject final : public Object {
public:
    /// Creates an active game object in the active scene (or under `parent`, in its scene).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    /// Same, with a RectTransform instead of a plain Transform (user-interface objects).
    static GameObject* CreateUI(std::string name, Transform* parent = nullptr);
    /// A root object in a given loaded scene, active or not (the scene loader builds the next
    /// scene off to the side).
    static GameObject* Create(std::string name, Scene* scene);
    static GameObject* CreateUI(std::string name, Scene* scene);

    ~GameObject() override;

    Transform* transform() const { return _transform; }
    Scene* scene() const { return _scene; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }

    const char* TypeName() const override { return "GameObject"; }

    /// Adds a component of type T (Awake/OnEnable run at once when the object is active).
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    /// Adds an already constructed component (the type registry's factories use this).
    Component* AttachComponent(std::unique_ptr<Component> component);

    /// First component of type T (classes or interfaces), or nullptr.
    template <typename T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (!c->IsDestroyPending())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// Calls fn(T&) for each component of type T, in order, without building a list.
    template <typename T, typename Fn>
    void ForEachComponent(Fn&& fn) const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) fn(*t);
    }
    /// This object's and its descendants' components of type T, depth first.
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(includeInactive, [&out](Component* c) {
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        });
        return out;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        auto all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    template <typename T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    /// Hierarchy path from the scene root, "Room/Shelf/Key".
    std::string Path() const;

    /// Finds an active or inactive object by hierarchy path in any loaded scene ("Room/Shelf/Key").
    static GameObject* Find(std::string_view path);

private:
    friend class Runtime;
    friend class Scene;
    friend class Transform;
    GameObject(std::string name, bool rect);
    static GameObject* Spawn(std::string name, Transform* parent, Scene* scene, bool rect);

    void CollectInChildren(bool includeInactive, const std::function<void(Component*)>& fn) const;
    void RefreshActiveInHierarchy();
    void RemoveComponent(Component* component);

    Transform* _transform = nullptr;
    Scene* _scene = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    int _layer = 0;
    std::string _tag;
    size_t _sceneSlot = 0;  // index in the scene's object list
};

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (Transform* t = _transform; t; t = t->Parent())
        if (auto* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
    return _gameObject ? _gameObject->GetComponent<T>() : nullptr;
}

}  // namespace engine
