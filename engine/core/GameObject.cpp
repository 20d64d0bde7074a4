/*
 * Builds scene nodes and keeps their effective active state in step with the hierarchy. The
 * creation overloads funnel into Spawn, which picks a scene, hands it ownership, links the node
 * and then works out whether it is active. RefreshActiveInHierarchy combines the node's own flag,
 * its parent's state and pending destruction, and passes a change on to the Runtime. The node owns
 * its components, with the transform first in the list.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

GameObject::GameObject(std::string name, bool rect) : Object(std::move(name)) {
    std::unique_ptr<Transform> t;
    if (rect)
        t = std::make_unique<RectTransform>();
    else
        t = std::make_unique<Transform>();
    _transform = t.get();
    _transform->_gameObject = this;
    // Pushed before anything else can be attached, so the transform sits at index 0, which the
    // destructor relies on to release it last.
    _components.push_back(std::move(t));
    // Registered but not activated: the node starts inactive in the hierarchy until Spawn has
    // placed it.
    Runtime::Get().RegisterComponent(_transform);
}

GameObject::~GameObject() {
    // Components go before the object itself, the transform last.
    while (_components.size() > 1) _components.pop_back();
    _components.clear();
}


GameObject* GameObject::Spawn(std::string name, Transform* parent, Scene* scene, bool rect) {
    Runtime& rt = Runtime::Get();
    // A parent overrides the scene argument, so a new child starts in its parent's scene.
    if (parent) scene = parent->gameObject()->scene();
    if (!scene) scene = rt.ActiveScene();
    if (!scene) {
        scene = rt.CreateScene("Untitled");
        rt.SetActiveScene(scene);
    }
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name), rect));
    GameObject* go = owned.get();
    scene->Adopt(std::move(owned));
    if (parent) {
        parent->AttachChild(go->_transform, -1);
        go->_transform->MarkDirty();
        go->_transform->OnParentChanged();
    } else {
        scene->AddRoot(go);
    }
    // Must follow the linking, since the result depends on the parent: a node spawned under an
    // inactive parent stays inactive and no activation runs.
    go->RefreshActiveInHierarchy();
    return go;
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Spawn(std::move(name), parent, nullptr, false);
}
GameObject* GameObject::CreateUI(std::string name, Transform* parent) {
    return Spawn(std::move(name), parent, nullptr, true);
}
GameObject* GameObject::Create(std::string name, Scene* scene) { return Spawn(std::move(name), nullptr, scene, false); }
GameObject* GameObject::CreateUI(std::string name, Scene* scene) { return Spawn(std::move(name), nullptr, scene, true); }

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->_gameObject = this;
    _components.push_back(std::move(component));
    Runtime& rt = Runtime::Get();
    rt.RegisterComponent(c);
    if (_activeInHierarchy) rt.ActivateComponent(c);
    return c;
}

void GameObject::RemoveComponent(Component* component) {
    auto it = std::find_if(_components.begin(), _components.end(),
                           [component](const std::unique_ptr<Component>& c) { return c.get() == component; });
    // The list holds the owning pointer, so erasing it destroys the component, whose destructor
    // unregisters it from the Runtime.
    if (it != _components.end()) _components.erase(it);
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    Transform* parent = _transform->Parent();
    bool parentActive = parent ? parent->gameObject()->_activeInHierarchy : true;
    bool now = _activeSelf && parentActive && !_destroyPending;
    // With its own flag set but an inactive parent, a node that was already inactive stops here,
    // so the Runtime hears only of real changes.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    Runtime& rt = Runtime::Get();
    if (now)
        rt.ActivateSubtree(this);
    else
        rt.DeactivateSubtree(this);
}

void GameObject::CollectInChildren(bool includeInactive, const std::function<void(Component*)>& fn) const {
    // Tested again at each level of the recursion, so an inactive child cuts off its whole branch.
    if (!includeInactive && !_activeInHierarchy) return;
    for (auto& c : _components)
        if (!c->IsDestroyPending()) fn(c.get());
    for (Transform* child : _transform->Children()) child->gameObject()->CollectInChildren(includeInactive, fn);
}

std::string GameObject::Path() const {
    std::string path = Name();
    // Walks up and prepends: "Key" becomes "Shelf/Key", then "Room/Shelf/Key".
    for (Transform* t = _transform->Parent(); t; t = t->Parent()) path = t->gameObject()->Name() + "/" + path;
    return path;
}

GameObject* GameObject::Find(std::string_view path) {
    Runtime& rt = Runtime::Get();
    if (Scene* active = rt.ActiveScene())
        if (GameObject* go = active->Find(path)) return go;
    // The active scene was searched first, so it wins when several scenes hold the same path.
    for (auto& scene : rt.Scenes())
        if (scene.get() != rt.ActiveScene())
            if (GameObject* go = scene->Find(path)) return go;
    return nullptr;
}

}  // namespace engine
