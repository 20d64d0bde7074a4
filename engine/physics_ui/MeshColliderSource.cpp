// Mesh colliders without triangles of their own take the mesh their object draws.
#include "engine/core/GameObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics_ui/PhysicsUiTypes.h"
#include "engine/render/MeshFilter.h"

namespace engine::ui {

namespace {
bool FromMeshFilter(const MeshCollider& collider, std::vector<Vector3>& vertices,
                    std::vector<uint32_t>& indices) {
    auto* filter = collider.GetComponent<MeshFilter>();
    if (!filter || !filter->mesh()) return false;
    vertices = filter->mesh()->positions;
    indices = filter->mesh()->indices;
    return true;
}
}  // namespace

void InstallMeshColliderSource() {
    MeshCollider::SetMeshSource(&FromMeshFilter);
}

}  // namespace engine::ui
