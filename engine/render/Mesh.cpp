/*
 * Holds mesh geometry on the CPU, mirrors it into GL buffers on demand and generates the primitive
 * shapes. Editing the arrays has no effect on the GPU until UploadChanged or RecalculateNormals
 * raises the version; GLVertexArray compares that with the version it last uploaded and refills
 * the buffers if they differ. Primitives are written through a Builder that fixes the winding,
 * then cached per type. DetailFor swaps an unedited cached primitive for a coarser one when it is
 * small on screen.
 */
#include "engine/render/Mesh.h"

#include "engine/render/RenderInternal.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

// ---------------------------------------------------------------- bounds

void Bounds::Encapsulate(const Vector3& p) {
    // The current box always counts, even with zero extents. On one axis, centre 0 with extent 1
    // and a point at 3 give lo -1 and hi 3, so centre 1 and extent 2.
    Vector3 lo = glm::min(Min(), p), hi = glm::max(Max(), p);
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
}

void Bounds::Encapsulate(const Bounds& b) {
    Encapsulate(b.Min());
    Encapsulate(b.Max());
}

// Points exactly on a face count as inside.
bool Bounds::Contains(const Vector3& p) const {
    Vector3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

Bounds Bounds::Transformed(const Matrix4& m) const {
    Vector3 c = Vector3(m * Vector4(center, 1.0f));
    glm::mat3 a(m);
    Vector3 e(0.0f);
    // Each box axis adds its absolute reach along the world axes, which gives the tightest
    // axis-aligned box around the transformed one. Half extents of 1 turned 45 degrees about y
    // become about 1.41 in x and z. The matrix must be affine, as w is dropped.
    for (int i = 0; i < 3; ++i) e += glm::abs(a[i]) * extents[i];
    return Bounds{c, e};
}

// ---------------------------------------------------------------- mesh

Mesh::~Mesh() {
    // Names from an earlier context are left alone: in the current one the same numbers may belong
    // to other objects.
    if (_vao && _glContext == render::ContextGeneration()) {
        glDeleteVertexArrays(1, &_vao);
        glDeleteBuffers(1, &_vbo);
        glDeleteBuffers(1, &_ibo);
    }
}

Mesh::SubMesh Mesh::GetSubMesh(int index) const {
    // A mesh without a submesh list is one submesh covering all indices; with a list, a bad index
    // gives a default SubMesh.
    if (subMeshes.empty()) return SubMesh{0, static_cast<uint32_t>(indices.size())};
    if (index < 0 || index >= static_cast<int>(subMeshes.size())) return SubMesh{};
    return subMeshes[size_t(index)];
}

// Makes no GL call, so it needs no context. It recomputes the bounds and marks the buffers stale;
// the upload itself happens in the next GLVertexArray call that has a context.
void Mesh::UploadChanged() {
    _bounds = Bounds{};
    if (!positions.empty()) {
        Vector3 lo = positions[0], hi = positions[0];
        for (const auto& p : positions) lo = glm::min(lo, p), hi = glm::max(hi, p);
        _bounds.center = (lo + hi) * 0.5f;
        _bounds.extents = (hi - lo) * 0.5f;
    }
    ++_version;
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), Vector3(0.0f));
    // Stops before an incomplete last triangle. Each index must be below positions.size(), as
    // nothing checks it here.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // Left unnormalised on purpose of weighting: its length is twice the triangle's area, so
        // larger triangles pull a shared vertex's normal harder.
        Vector3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n, normals[b] += n, normals[c] += n;
    }
    for (auto& n : normals) {
        float len = glm::length(n);
        // Vertices used by no triangle, or whose face normals cancel out, get straight up instead
        // of a division by zero.
        n = len > 1e-12f ? n / len : Vector3(0, 1, 0);
    }
    ++_version;
}

namespace {

// Interleaved vertex as the GPU reads it, 36 bytes: 12 for position, 12 for normal, 8 for uv and 4
// for colour. The attribute pointers in GLVertexArray take their offsets from it.
struct GpuVertex {
    float position[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];
};

}  // namespace

// Returns the vertex array and leaves it bound, creating or refilling the buffers first if needed.
// Without a context it returns 0 and touches nothing.
unsigned Mesh::GLVertexArray() const {
    uint64_t ctx = render::ContextGeneration();
    if (ctx == 0) return 0;
    // After a context change the old names are dropped without deletion and a new set is made.
    if (_vao == 0 || _glContext != ctx) {
        glGenVertexArrays(1, &_vao);
        glGenBuffers(1, &_vbo);
        glGenBuffers(1, &_ibo);
        _glContext = ctx;
        // Forgets the earlier upload so that the version check below fills the new, empty buffers.
        _glVersion = 0;
        glBindVertexArray(_vao);
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        // The vertex array records this binding, so it has to be bound first. That is also why the
        // index upload further down needs no bind of its own.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), (void*)offsetof(GpuVertex, position));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), (void*)offsetof(GpuVertex, normal));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), (void*)offsetof(GpuVertex, uv));
        glEnableVertexAttribArray(3);
        // GL_TRUE maps bytes 0..255 to 0..1 in the shader.
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex), (void*)offsetof(GpuVertex, color));
    } else {
        glBindVertexArray(_vao);
    }
    if (_glVersion != _version) {
        std::vector<GpuVertex> data(positions.size());
        for (size_t i = 0; i < positions.size(); ++i) {
            GpuVertex& v = data[i];
            std::memcpy(v.position, &positions[i], sizeof v.position);
            // Normals, uvs and colours may be shorter than positions; the gaps are filled with up,
            // zero and white.
            Vector3 n = i < normals.size() ? normals[i] : Vector3(0, 1, 0);
            std::memcpy(v.normal, &n, sizeof v.normal);
            Vector2 uv = i < uvs.size() ? uvs[i] : Vector2(0.0f);
            std::memcpy(v.uv, &uv, sizeof v.uv);
            Color c = i < colors.size() ? colors[i] : Color(1.0f);
            // Clamped before scaling, so values outside 0..1 cannot wrap in the byte: 0.5 becomes
            // 128 and 1.7 becomes 255.
            for (int k = 0; k < 4; ++k) v.color[k] = uint8_t(std::lround(Mathf::Clamp01(c[k]) * 255.0f));
        }
        // Binding the vertex array does not restore the array buffer, so another mesh's buffer
        // could still be bound here.
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(GpuVertex)), data.data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
        _glVersion = _version;
    }
    return _vao;
}

// ---------------------------------------------------------------- primitives

namespace {

constexpr float kPi = Mathf::PI;

// Builds a mesh; triangles are wound so that their face normal agrees with their vertices'
// normals (outward), whatever order the generator lists them in.
struct Builder {
    Mesh& m;
    // Returns the new vertex's index. The normal may have any length except zero.
    uint32_t Vertex(Vector3 p, Vector3 n, Vector2 uv) {
        m.positions.push_back(p);
        m.normals.push_back(glm::normalize(n));
        m.uvs.push_back(uv);
        return static_cast<uint32_t>(m.positions.size() - 1);
    }
    void Tri(uint32_t a, uint32_t b, uint32_t c) {
        const auto& P = m.positions;
        Vector3 face = glm::cross(P[b] - P[a], P[c] - P[a]);
        // The squared length of the cross product is four times the squared area, so this drops
        // triangles whose corners coincide.
        if (glm::dot(face, face) < 1e-14f) return;  // degenerate (pole fans)
        Vector3 n = m.normals[a] + m.normals[b] + m.normals[c];
        // Swapping two corners reverses the winding. The vertex normals decide the side, so a
        // generator must get those right but can ignore corner order.
        if (glm::dot(face, n) < 0.0f) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {  // a-b-c-d around
        Tri(a, b, c);
        Tri(a, c, d);
    }
    // Grid of (cols+1) x (rows+1) vertices from a generator, quads between them.
    template <typename F>
    void Grid(int cols, int rows, F f) {
        // Indices are relative to what is already in the mesh, so several parts can be appended to
        // one another.
        uint32_t base = static_cast<uint32_t>(m.positions.size());
        // Both loops include the last row and column. On a closed shape that repeats the seam's
        // positions with u = 1 beside u = 0, so the texture does not run backwards across the last
        // quad.
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c <= cols; ++c) {
                Vector3 p, n;
                Vector2 uv(float(c) / cols, float(r) / rows);
                f(uv.x, uv.y, p, n);
                Vertex(p, n, uv);
            }
        auto at = [&](int c, int r) { return base + uint32_t(r * (cols + 1) + c); };
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) Quad(at(c, r), at(c + 1, r), at(c + 1, r + 1), at(c, r + 1));
    }
    // Flat disc at height y facing `up` (+1 or -1).
    void Disc(float y, float radius, int segments, float up) {
        // The disc has vertices of its own even where it meets a side wall, which keeps the rim a
        // hard edge in the lighting.
        Vector3 n(0, up, 0);
        uint32_t center = Vertex(Vector3(0, y, 0), n, Vector2(0.5f));
        uint32_t first = static_cast<uint32_t>(m.positions.size());
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * s / segments;
            Vector3 p(std::cos(a) * radius, y, std::sin(a) * radius);
            Vertex(p, n, Vector2(0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f));
        }
        for (int s = 0; s < segments; ++s) Tri(center, first + s, first + s + 1);
    }
};

void MakeCube(Builder& b) {
    const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            Vector3 n = axes[axis] * sign;
            Vector3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
            uint32_t base = static_cast<uint32_t>(b.m.positions.size());
            // Walks the corners in the order Quad expects: (-,-), (+,-), (+,+), (-,+). Faces share
            // no vertices, so the cube has 24, each with its face's flat normal.
            for (int k = 0; k < 4; ++k) {
                float su = (k == 1 || k == 2) ? 0.5f : -0.5f;
                float sv = (k >= 2) ? 0.5f : -0.5f;
                b.Vertex(n * 0.5f + u * su + v * sv, n, Vector2(su + 0.5f, sv + 0.5f));
            }
            b.Quad(base, base + 1, base + 2, base + 3);
        }
}

void MakeSphere(Builder& b, int segments, int rings) {
    b.Grid(segments, rings, [](float u, float v, Vector3& p, Vector3& n) {
        // v runs from the south pole to the north pole. All vertices of a pole row coincide, so
        // one triangle of each quad there is degenerate and Tri drops it.
        float lon = 2 * kPi * u, lat = kPi * (v - 0.5f);
        n = Vector3(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
        p = n * 0.5f;
    });
}

void MakeCylinder(Builder& b, int segments) {
    b.Grid(segments, 1, [](float u, float v, Vector3& p, Vector3& n) {
        float a = 2 * kPi * u;
        n = Vector3(std::cos(a), 0, std::sin(a));
        // Radius 0.5 and height 2, from y = -1 to 1; the two discs close the ends.
        p = Vector3(n.x * 0.5f, v * 2.0f - 1.0f, n.z * 0.5f);
    });
    b.Disc(1.0f, 0.5f, segments, 1.0f);
    b.Disc(-1.0f, 0.5f, segments, -1.0f);
}

void MakeCone(Builder& b, int segments) {
    const float r = 0.5f, h = 1.0f;
    for (int s = 0; s < segments; ++s) {
        float a0 = 2 * kPi * s / segments, a1 = 2 * kPi * (s + 1) / segments, am = (a0 + a1) * 0.5f;
        // Perpendicular to the slope: going up the side moves (-r, h) in radius and height, and
        // its dot product with (h, r) is zero.
        auto normal = [&](float a) { return Vector3(std::cos(a) * h, r, std::sin(a) * h); };
        uint32_t p0 = b.Vertex(Vector3(std::cos(a0) * r, -h * 0.5f, std::sin(a0) * r), normal(a0),
                               Vector2(float(s) / segments, 0));
        uint32_t p1 = b.Vertex(Vector3(std::cos(a1) * r, -h * 0.5f, std::sin(a1) * r), normal(a1),
                               Vector2(float(s + 1) / segments, 0));
        // The tip has no single normal, so each segment gets its own apex vertex facing the middle
        // of that segment.
        uint32_t apex = b.Vertex(Vector3(0, h * 0.5f, 0), normal(am), Vector2((s + 0.5f) / segments, 1));
        b.Tri(p0, p1, apex);
    }
    b.Disc(-h * 0.5f, r, segments, -1.0f);
}

void MakeCapsule(Builder& b, int segments, int rings) {
    // Rows per hemisphere: 8 rings give half = 4, hence 5 rows for each cap and 10 in all. Below 2
    // the caps would be plain cones.
    int half = std::max(rings / 2, 2);
    // Lower hemisphere rows (centre y = -0.5), then upper ones (centre y = +0.5); the band
    // between the two equator rows is the cylinder.
    std::vector<std::pair<float, float>> rows;  // (latitude, centre y)
    for (int i = 0; i <= half; ++i) rows.push_back({-kPi / 2 + (kPi / 2) * i / half, -0.5f});
    for (int i = 0; i <= half; ++i) rows.push_back({(kPi / 2) * i / half, 0.5f});
    uint32_t base = static_cast<uint32_t>(b.m.positions.size());
    int count = static_cast<int>(rows.size());
    for (int r = 0; r < count; ++r) {
        auto [lat, cy] = rows[size_t(r)];
        for (int s = 0; s <= segments; ++s) {
            float lon = 2 * kPi * s / segments;
            Vector3 n(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
            Vector3 p = n * 0.5f + Vector3(0, cy, 0);
            // v follows height rather than row number, from 0 at y = -1 to 1 at y = 1, so the
            // texture is not squeezed over the long band.
            b.Vertex(p, n, Vector2(float(s) / segments, (p.y + 1.0f) * 0.5f));
        }
    }
    auto at = [&](int s, int r) { return base + uint32_t(r * (segments + 1) + s); };
    for (int r = 0; r + 1 < count; ++r)
        for (int s = 0; s < segments; ++s) b.Quad(at(s, r), at(s + 1, r), at(s + 1, r + 1), at(s, r + 1));
}

void MakePlane(Builder& b) {
    b.Grid(10, 10, [](float u, float v, Vector3& p, Vector3& n) {
        // 10 by 10 units around the origin, in 100 quads of one unit each.
        p = Vector3((u - 0.5f) * 10.0f, 0, (v - 0.5f) * 10.0f);
        n = Vector3(0, 1, 0);
    });
}

void MakeQuad(Builder& b) {
    b.Grid(1, 1, [](float u, float v, Vector3& p, Vector3& n) {
        p = Vector3(u - 0.5f, v - 0.5f, 0);
        // The front faces -z, towards a viewer who looks along +z.
        n = Vector3(0, 0, -1);
    });
}

void MakeTorus(Builder& b, int segments, int rings) {
    const float ring = 0.5f, tube = 0.15f;
    b.Grid(segments, rings, [&](float u, float v, Vector3& p, Vector3& n) {
        // u goes around the ring and v around the tube. The outermost point lies at 0.5 + 0.15 =
        // 0.65, the figure DetailFor uses for the torus.
        float a = 2 * kPi * u, t = 2 * kPi * v;
        Vector3 radial(std::cos(a), 0, std::sin(a));
        n = radial * std::cos(t) + Vector3(0, std::sin(t), 0);
        p = radial * ring + n * tube;
    });
}

}  // namespace

const char* Mesh::PrimitiveName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cube: return "Cube";
        case PrimitiveType::Sphere: return "Sphere";
        case PrimitiveType::Cylinder: return "Cylinder";
        case PrimitiveType::Cone: return "Cone";
        case PrimitiveType::Capsule: return "Capsule";
        case PrimitiveType::Plane: return "Plane";
        case PrimitiveType::Quad: return "Quad";
        case PrimitiveType::Torus: return "Torus";
    }
    return "Mesh";
}

std::shared_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveType type, int segments, int rings) {
    // Fewer than 3 segments enclose no area, and a sphere with one ring would have only its poles.
    // Cube, plane and quad ignore both numbers.
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    auto mesh = std::make_shared<Mesh>(PrimitiveName(type));
    Builder b{*mesh};
    switch (type) {
        case PrimitiveType::Cube: MakeCube(b); break;
        case PrimitiveType::Sphere: MakeSphere(b, segments, rings); break;
        case PrimitiveType::Cylinder: MakeCylinder(b, segments); break;
        case PrimitiveType::Cone: MakeCone(b, segments); break;
        case PrimitiveType::Capsule: MakeCapsule(b, segments, rings); break;
        case PrimitiveType::Plane: MakePlane(b); break;
        case PrimitiveType::Quad: MakeQuad(b); break;
        case PrimitiveType::Torus: MakeTorus(b, segments, rings); break;
    }
    // Sets the bounds and raises the version exactly once for every type, which
    // PrimitiveBuiltVersion relies on.
    mesh->UploadChanged();
    return mesh;
}

namespace {

std::shared_ptr<Mesh>* PrimitiveCache() {
    // Indexed by the enum's value, so the array must have a slot for each PrimitiveType. It is
    // never freed, which keeps the meshes alive through static destruction.
    static auto* cache = new std::shared_ptr<Mesh>[8];
    return cache;
}

// Coarser versions of the round primitives, each used while the outline's largest gap to the
// true circle (radius * (1 - cos(pi / segments))) stays within a pixel for the smallest ones
// and about two thirds of one above (where an outline is long enough to show its corners).
struct DetailLevel {
    int segments, rings;
    // Exclusive limit on the on-screen radius in pixels. With 8 segments at 13 pixels the gap is
    // 13 * (1 - cos(22.5 degrees)), about 0.99; with 16 at 34 it is about 0.65.
    float maxPixelRadius;
};
// Must stay sorted from coarse to fine, because DetailFor takes the first level that fits, and
// kDetailCount must match its length.
constexpr DetailLevel kDetailLevels[] = {{8, 4, 13.0f}, {12, 6, 22.0f}, {16, 8, 34.0f}};
constexpr int kDetailCount = 3;

// The version a freshly built primitive has (one upload after filling the arrays).
uint64_t PrimitiveBuiltVersion() {
    static const uint64_t version = Mesh::CreatePrimitive(PrimitiveType::Cube)->Version();
    return version;
}

}  // namespace

// Built on first request and then shared, so an edit shows up wherever this primitive is used.
std::shared_ptr<Mesh> Mesh::Primitive(PrimitiveType type) {
    auto& slot = PrimitiveCache()[static_cast<int>(type)];
    if (!slot) slot = CreatePrimitive(type);
    return slot;
}

const Mesh* Mesh::DetailFor(const Mesh* mesh, float pixelsPerUnit) {
    static const PrimitiveType round[] = {PrimitiveType::Sphere, PrimitiveType::Cylinder, PrimitiveType::Cone,
                                          PrimitiveType::Capsule, PrimitiveType::Torus};
    const std::shared_ptr<Mesh>* cache = PrimitiveCache();
    for (int index = 0; index < 5; ++index) {
        PrimitiveType type = round[index];
        const auto& full = cache[static_cast<int>(type)];
        // Matches by pointer, so a separate mesh from CreatePrimitive always keeps its full
        // detail.
        if (!full || full.get() != mesh) continue;
        if (mesh->Version() != PrimitiveBuiltVersion()) return mesh;  // edited since: keep it as it is
        // The torus's ring reaches 0.65 from the centre, the others' round parts 0.5.
        float pixelRadius = pixelsPerUnit * (type == PrimitiveType::Torus ? 0.65f : 0.5f);
        static auto* levels = new std::shared_ptr<Mesh>[5 * kDetailCount];
        for (int d = 0; d < kDetailCount; ++d) {
            // At 40 pixels per unit a sphere's radius is 20: too large for the 13 limit but under
            // 22, so it gets 12 segments and 6 rings. A torus comes to 26 and gets 16 by 8.
            if (pixelRadius >= kDetailLevels[d].maxPixelRadius) continue;
            auto& level = levels[index * kDetailCount + d];
            // Each type has kDetailCount consecutive slots, filled the first time a level is
            // needed.
            if (!level) level = CreatePrimitive(type, kDetailLevels[d].segments, kDetailLevels[d].rings);
            return level.get();
        }
        return mesh;
    }
    return mesh;
}

}  // namespace engine
