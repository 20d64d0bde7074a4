#pragma once
// Builds object trees from scene and prefab JSON (internal to the scene module).
//
// Pass one creates every object and sets plain fields; references and designer-event targets
// are deferred to pass two (RunDeferred), after every object of the file exists. The caller
// decides when Awake/OnEnable run (a lifecycle batch, or the loading holder being inactive).
#include "engine/core/Ref.h"
#include "engine/scene/detail/JsonContext.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class GameObject;
class Transform;
class Prefab;
}  // namespace engine

namespace engine::scene::detail {

class SceneBuilder final : public JsonContext {
public:
    /// The ids of one file (a scene, or one prefab instance).
    struct Scope {
        std::unordered_map<std::string, ObjectId> ids;
    };

    Scope& NewScope();

    /// Builds `node` (and its children) under `parent`; null parent: a root of the active scene.
    GameObject* Build(const json& node, Transform* parent, Scope& scope, const std::string& parentPath);
    /// Builds a prefab's tree as a new instance.
    GameObject* BuildPrefab(const Prefab& prefab, Transform* parent, const std::string& parentPath);

    /// Objects made so far, counting every object of a prefab instance.
    size_t BuiltCount() const { return _built; }
    /// Destroys every root this builder made (after a failure).
    void DestroyBuilt();

    /// Number of objects a list of nodes describes (prefab instances count as one).
    static size_t CountNodes(const json& list);

private:
    GameObject* FindInScope(void* scope, const std::string& id) override;
    bool BuildInto(const json& node, GameObject* go, Scope& scope);
    GameObject* BuildInstance(const json& node, Transform* parent, Scope& scope,
                              const std::string& parentPath);
    bool ApplyObjectKeys(const json& node, GameObject* go);
    bool ApplyTransform(const json& t, GameObject* go, bool rect);
    bool AddComponents(const json& list, GameObject* go);
    bool BuildChildren(const json& list, GameObject* go, Scope& scope);
    bool ApplyOverrides(const json& list, GameObject* root);
    bool RegisterId(const json& node, GameObject* go, Scope& scope);

    std::vector<std::unique_ptr<Scope>> _scopes;
    std::vector<Ref<GameObject>> _roots;
    std::vector<std::string> _prefabChain;
    size_t _built = 0;
    int _depth = 0;
    Transform* _outerParent = nullptr;
};

}  // namespace engine::scene::detail
