#pragma once
// Triangle meshes: positions, normals, texture coordinates and optional vertex colours, with
// one index range per sub-mesh (a renderer's material i draws sub-mesh i). The GL buffers are
// made lazily the first time the mesh is drawn, so meshes work headless.
//
// Built-in primitives (unit sizes, centred at the origin; 20 segments around, 10 rings):
//   Cube 1x1x1 · Sphere diameter 1 · Cylinder diameter 1, height 2 · Cone base diameter 1,
//   height 1 (apex up) · Capsule diameter 1, height 2 · Plane 10x10 in XZ facing +y ·
//   Quad 1x1 in XY facing -z (towards a default camera) · Torus ring radius 0.5, tube 0.15.
//
// Front faces wind clockwise seen from the front (y up, z forward, x right).
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class PrimitiveType { Cube, Sphere, Cylinder, Cone, Capsule, Plane, Quad, Torus };

/// Axis-aligned box.
struct Bounds {
    Vector3 center{0.0f};
    Vector3 extents{0.0f};  ///< half size
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2.0f; }
    void Encapsulate(const Vector3& p);
    void Encapsulate(const Bounds& b);
    bool Contains(const Vector3& p) const;
    /// The box around this one after transforming it by m.
    Bounds Transformed(const Matrix4& m) const;
};

class Mesh final : public Object {
public:
    struct SubMesh {
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };

    Mesh() = default;
    explicit Mesh(std::string name) : Object(std::move(name)) {}
    ~Mesh() override;

    const char* TypeName() const override { return "Mesh"; }

    /// A shared built-in mesh (made once, do not modify it).
    static std::shared_ptr<Mesh> Primitive(PrimitiveType type);
    /// A fresh built-in mesh with a chosen tessellation (segments around, rings along).
    static std::shared_ptr<Mesh> CreatePrimitive(PrimitiveType type, int segments = 20, int rings = 10);
    static const char* PrimitiveName(PrimitiveType type);
    /// What to draw for `mesh` when one of its local units spans `pixelsPerUnit` screen pixels:
    /// for the shared round primitives (sphere, cylinder, cone, capsule, torus) a coarser
    /// shared version whose outline stays within about a pixel of the full one, else `mesh`.
    static const Mesh* DetailFor(const Mesh* mesh, float pixelsPerUnit);

    std::vector<Vector3> positions;
    std::vector<Vector3> normals;  ///< unit length, one per position
    std::vector<Vector2> uvs;      ///< one per position (or empty)
    std::vector<Color> colors;     ///< one per position, or empty (= white)
    std::vector<uint32_t> indices;
    std::vector<SubMesh> subMeshes;  ///< empty = one sub-mesh over every index

    size_t VertexCount() const { return positions.size(); }
    size_t TriangleCount() const { return indices.size() / 3; }
    int SubMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
    SubMesh GetSubMesh(int index) const;

    const Bounds& bounds() const { return _bounds; }
    /// Recomputes the bounds and marks the GPU copy stale; call after editing the arrays.
    void UploadChanged();
    /// Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    /// True when the mesh is the stand-in for a model that could not be loaded.
    bool IsPlaceholder() const { return _placeholder; }
    void MarkPlaceholder() { _placeholder = true; }

    uint64_t Version() const { return _version; }

    // Renderer internals: the GL vertex array (uploads first; needs a GL context).
    unsigned GLVertexArray() const;

private:
    Bounds _bounds;
    uint64_t _version = 1;
    bool _placeholder = false;
    mutable unsigned _vao = 0, _vbo = 0, _ibo = 0;
    mutable uint64_t _glVersion = 0, _glContext = 0;
};

}  // namespace engine
