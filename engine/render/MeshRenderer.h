#pragma once
// Draws the mesh of the MeshFilter on the same object with its materials (material i draws
// sub-mesh i; a missing material draws with the default).
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace engine {

class GameObject;
class Transform;

class MeshRenderer final : public Renderer {
public:
    const char* TypeName() const override { return "MeshRenderer"; }
    static void RegisterType();
    /// The mesh drawn (from the MeshFilter), or nullptr.
    Mesh* DrawnMesh() const;
    Bounds WorldBounds() const override;

private:
    mutable MeshFilter* _filter = nullptr;
};

/// A new object with a MeshFilter holding the built-in mesh and a MeshRenderer with `material`
/// (the default material when null).
GameObject* CreatePrimitive(PrimitiveType type, std::string name = {}, Transform* parent = nullptr,
                            std::shared_ptr<Material> material = nullptr);

}  // namespace engine
