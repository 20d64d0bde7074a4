#pragma once
// A loaded scene: it owns its game objects. The runtime keeps the list of loaded scenes,
// the active scene (where new objects go) and the keep-across-loads scene.
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
void DontDestroyOnLoad(GameObject* go);

class Scene {
public:
    explicit Scene(std::string name, std::string path = {});
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    /// Content path the scene was loaded from ("scenes/Level1"), empty for made ones.
    const std::string& Path() const { return _path; }
    bool IsLoaded() const { return _loaded; }
    /// Number of the load that made this scene; tells two loads of one scene apart.
    int Handle() const { return _handle; }

    /// Root objects in sibling order.
    const std::vector<GameObject*>& RootObjects() const { return _roots; }
    /// All objects of the scene (unordered).
    size_t ObjectCount() const { return _objects.size(); }
    /// Finds an object by hierarchy path ("Room/Shelf/Key"), inactive ones included.
    GameObject* Find(std::string_view path) const;

private:
    friend class Runtime;
    friend class GameObject;
    friend class Transform;
    friend void DontDestroyOnLoad(GameObject* go);
    void Adopt(std::unique_ptr<GameObject> go);
    std::unique_ptr<GameObject> Release(GameObject* go);
    void AddRoot(GameObject* go, int index = -1);
    void RemoveRoot(GameObject* go);

    std::string _name;
    std::string _path;
    bool _loaded = true;
    int _handle = 0;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<GameObject*> _roots;
};

}  // namespace engine
