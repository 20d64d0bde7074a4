#pragma once
#include "engine/physics/Collider.h"

#include <cstdint>
#include <vector>

namespace engine {

/// A triangle mesh in local space (its own, or the one its object draws). Static ones collide with their
/// exact triangles (front faces for rays); convex ones, and every mesh under a Rigidbody, use the convex hull
/// of the points.
namespace physics {
void RegisterTypes();
}  // namespace physics

class MeshCollider : public Collider {
    friend void physics::RegisterTypes();

public:
    const char* TypeName() const override { return "MeshCollider"; }
    Kind ShapeKind() const override { return Kind::Mesh; }

    /// Triangles as three indices each, counter-clockwise seen from the front.
    void SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices);
    const std::vector<Vector3>& Vertices() const { return _vertices; }
    const std::vector<uint32_t>& Indices() const { return _indices; }

    bool Convex() const { return _convex; }
    void SetConvex(bool convex);

    /// Where a collider with no triangles of its own finds them (the object's drawn mesh, once
    /// the module that knows meshes installs a source). Returns false when there is none.
    using MeshSource = bool (*)(const MeshCollider& collider, std::vector<Vector3>& vertices,
                                std::vector<uint32_t>& indices);
    static void SetMeshSource(MeshSource source);
    static MeshSource GetMeshSource();

private:
    std::vector<Vector3> _vertices;
    std::vector<uint32_t> _indices;
    bool _convex = false;
};

}  // namespace engine
