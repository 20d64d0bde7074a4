/*
 * Stores a scene's objects in an owning list and its roots in a separate ordered list of plain
 * pointers. Adopt and Release transfer ownership and keep each object's slot number current; the
 * root list has to be updated separately.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

Scene::Scene(std::string name, std::string path) : _name(std::move(name)), _path(std::move(path)) {}

Scene::~Scene() = default;

void Scene::Adopt(std::unique_ptr<GameObject> go) {
    go->_scene = this;
    go->_sceneSlot = _objects.size();
    _objects.push_back(std::move(go));
}

std::unique_ptr<GameObject> Scene::Release(GameObject* go) {
    size_t slot = go->_sceneSlot;
    std::unique_ptr<GameObject> out = std::move(_objects[slot]);
    // Fills the gap with the last object, avoiding a search or shift: releasing slot 1 of 4 moves
    // slot 3 into 1 and updates its number.
    if (slot + 1 != _objects.size()) {
        _objects[slot] = std::move(_objects.back());
        _objects[slot]->_sceneSlot = slot;
    }
    _objects.pop_back();
    go->_scene = nullptr;
    return out;
}

void Scene::AddRoot(GameObject* go, int index) {
    if (index < 0 || index >= static_cast<int>(_roots.size()))
        _roots.push_back(go);
    else
        _roots.insert(_roots.begin() + index, go);
}

void Scene::RemoveRoot(GameObject* go) {
    auto it = std::find(_roots.begin(), _roots.end(), go);
    if (it != _roots.end()) _roots.erase(it);
}

GameObject* Scene::Find(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* root : _roots) {
        if (root->IsDestroyPending() || root->Name() != first) continue;
        if (slash == std::string_view::npos) return root;
        // Roots may share a name, so a failed lookup below one goes on to the next.
        if (Transform* t = root->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

}  // namespace engine
