#pragma once
// Models loaded from glTF 2.0 files (.gltf with its buffers, or .glb): meshes with their
// materials, arranged as the file's node tree.
//
//   auto model = Model::Load("models/lantern.glb");   // cached by path
//   GameObject* lantern = model->Instantiate(parent);  // a child object per node with a mesh
//
// A missing or broken file logs one error naming it and gives a placeholder model (one cube
// with the placeholder texture), so the game goes on.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;

class Model final : public Object {
public:
    struct Node {
        std::string name;
        int parent = -1;  ///< index in nodes, -1 = root
        Vector3 position{0.0f};
        Quaternion rotation{1, 0, 0, 0};
        Vector3 scale{1.0f};
        int mesh = -1;  ///< index in meshes, -1 = none
    };
    struct MeshEntry {
        std::shared_ptr<Mesh> mesh;
        std::vector<std::shared_ptr<Material>> materials;  ///< one per sub-mesh
    };

    static std::shared_ptr<Model> Load(const std::string& path);
    static void ClearCache();

    const char* TypeName() const override { return "Model"; }

    std::vector<Node> nodes;
    std::vector<MeshEntry> meshes;
    bool IsPlaceholder() const { return _placeholder; }
    const std::string& Path() const { return _path; }

    /// Builds the node tree under a new object named after the model.
    GameObject* Instantiate(Transform* parent = nullptr) const;
    /// Every mesh of the model merged into one, in model space (for a single MeshFilter):
    /// one sub-mesh per drawn part, in node order, matching MergedMaterials().
    std::shared_ptr<Mesh> MergedMesh() const;
    std::vector<std::shared_ptr<Material>> MergedMaterials() const;

private:
    friend struct ModelLoader;
    bool _placeholder = false;
    std::string _path;
};

}  // namespace engine
