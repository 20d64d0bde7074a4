// Built-in meshes: well-formed arrays, unit normals, closed outward-facing surfaces.
#include "engine/render/Mesh.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Signed volume by the divergence theorem: positive only when every face winds outward, and
// the same from any origin only when the surface has no holes.
double SignedVolume(const Mesh& m, Vector3 origin) {
    double v = 0;
    // Writing the test as i + 2 < size() avoids the unsigned wrap that size() - 2 would give on an
    // empty mesh, and it skips an incomplete last triple.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vector3 a = m.positions[m.indices[i]] - origin, b = m.positions[m.indices[i + 1]] - origin,
                c = m.positions[m.indices[i + 2]] - origin;
        // Each term is the signed volume of the tetrahedron between the origin and one triangle.
        // For corners (1,0,0), (0,1,0), (0,0,1) it is 1/6, and swapping two corners makes it -1/6.
        // Terms from faces on the near side cancel the excess from the far side, leaving the
        // enclosed volume.
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return v;
}

// Half the length of the edge cross product is a triangle's area. It has no sign, so this sum says
// nothing about winding, and callers must check direction separately.
double Area(const Mesh& m) {
    double a = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const auto &p = m.positions[m.indices[i]], &q = m.positions[m.indices[i + 1]], &r = m.positions[m.indices[i + 2]];
        a += glm::length(glm::cross(q - p, r - p)) * 0.5;
    }
    return a;
}

struct ClosedCase {
    PrimitiveType type;
    double volume;
    Vector3 size;
};
constexpr double kPi = 3.14159265358979;
// The expected values come from the exact formulas with radius 0.5. The capsule is a cylinder of
// height 1 plus one whole sphere, about 0.785 + 0.524 = 1.309. The torus is 2 * pi^2 * R * r^2
// with R = 0.5 and r = 0.15, about 0.222, and its width is 2 * (0.5 + 0.15) = 1.3.
const ClosedCase kClosed[] = {
    {PrimitiveType::Cube, 1.0, {1, 1, 1}},
    {PrimitiveType::Sphere, 4.0 / 3.0 * kPi * 0.125, {1, 1, 1}},
    {PrimitiveType::Cylinder, kPi * 0.25 * 2.0, {1, 2, 1}},
    {PrimitiveType::Cone, kPi * 0.25 / 3.0, {1, 1, 1}},
    {PrimitiveType::Capsule, kPi * 0.25 * 1.0 + 4.0 / 3.0 * kPi * 0.125, {1, 2, 1}},
    {PrimitiveType::Torus, 2.0 * kPi * kPi * 0.5 * 0.15 * 0.15, {1.3f, 0.3f, 1.3f}},
};

TEST(Mesh, PrimitivesAreWellFormed) {
    // The loop walks the enum by value from 0 to Torus, so a primitive added after Torus is not
    // covered until this bound moves.
    for (int t = 0; t <= int(PrimitiveType::Torus); ++t) {
        auto type = PrimitiveType(t);
        auto mesh = Mesh::CreatePrimitive(type, 48, 24);
        SCOPED_TRACE(Mesh::PrimitiveName(type));
        ASSERT_GT(mesh->TriangleCount(), 0u);
        EXPECT_EQ(mesh->indices.size() % 3, 0u);
        EXPECT_EQ(mesh->normals.size(), mesh->VertexCount());
        EXPECT_EQ(mesh->uvs.size(), mesh->VertexCount());
        // ASSERT stops the test at the first bad index instead of printing a failure for each one.
        for (uint32_t i : mesh->indices) ASSERT_LT(i, mesh->VertexCount());
        for (const auto& n : mesh->normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-5f);
        for (const auto& uv : mesh->uvs) {
            ASSERT_TRUE(uv.x >= 0.0f && uv.x <= 1.0f && uv.y >= 0.0f && uv.y <= 1.0f);
        }
    }
}

TEST(Mesh, ClosedPrimitivesEncloseTheirVolumeOutward) {
    for (const auto& c : kClosed) {
        auto mesh = Mesh::CreatePrimitive(c.type, 48, 24);
        SCOPED_TRACE(Mesh::PrimitiveName(c.type));
        double v0 = SignedVolume(*mesh, Vector3(0.0f));
        // Flat facets with their corners on a curved surface enclose slightly less than the ideal
        // shape, hence the 2 percent slack. For the sphere that is about 0.0105 around 0.5236.
        EXPECT_NEAR(v0, c.volume, c.volume * 0.02);
        // Moving the origin changes the sum by the offset dotted with the total of the faces' area
        // vectors, and that total is zero on a closed surface. The tolerance only absorbs float
        // rounding.
        EXPECT_NEAR(SignedVolume(*mesh, Vector3(3, -2, 7)), v0, 1e-4) << "a hole would make this depend on origin";
        Vector3 size = mesh->bounds().Size();
        EXPECT_NEAR(size.x, c.size.x, 1e-4f);
        EXPECT_NEAR(size.y, c.size.y, 1e-4f);
        EXPECT_NEAR(size.z, c.size.z, 1e-4f);
        // Each face agrees with its own vertex normals (lighting and winding match).
        for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
            uint32_t a = mesh->indices[i], b = mesh->indices[i + 1], d = mesh->indices[i + 2];
            Vector3 face = glm::cross(mesh->positions[b] - mesh->positions[a], mesh->positions[d] - mesh->positions[a]);
            // The three normals are summed because on a smooth surface none of them need match the
            // face exactly. The strict comparison also rejects triangles with no area, whose cross
            // product is zero.
            ASSERT_GT(glm::dot(face, mesh->normals[a] + mesh->normals[b] + mesh->normals[d]), 0.0f);
        }
    }
}

TEST(Mesh, FlatPrimitivesFaceTheirDocumentedSide) {
    struct FlatCase {
        PrimitiveType type;
        Vector3 normal;
        double area;
    };
    // Expected facing and area: the plane is 100 square units facing +y, and the quad is 1 square
    // unit facing -z.
    const FlatCase flats[] = {{PrimitiveType::Plane, {0, 1, 0}, 100.0}, {PrimitiveType::Quad, {0, 0, -1}, 1.0}};
    for (const auto& f : flats) {
        auto mesh = Mesh::CreatePrimitive(f.type);
        SCOPED_TRACE(Mesh::PrimitiveName(f.type));
        EXPECT_NEAR(Area(*mesh), f.area, 1e-3);
        for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
            const auto& P = mesh->positions;
            // A triangle without area would normalise to NaN here, which fails the comparison
            // below, so degenerate faces are caught too.
            Vector3 face = glm::normalize(glm::cross(P[mesh->indices[i + 1]] - P[mesh->indices[i]],
                                                     P[mesh->indices[i + 2]] - P[mesh->indices[i]]));
            ASSERT_NEAR(glm::dot(face, f.normal), 1.0f, 1e-5f);
        }
    }
}

TEST(Mesh, CubeLayoutAndSharedPrimitives) {
    auto cube = Mesh::Primitive(PrimitiveType::Cube);
    EXPECT_EQ(cube->VertexCount(), 24u);  // four per face for flat normals
    EXPECT_EQ(cube->TriangleCount(), 12u);
    // The shared pointers are compared, not the contents: repeated requests for a primitive must
    // give the same mesh object.
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Cube), cube);
}

TEST(Mesh, BoundsFollowTransformsAndEdits) {
    Mesh m;
    m.positions = {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}};
    m.indices = {0, 1, 2};
    // The arrays were written directly, so the upload comes before the bounds are read. The
    // corners span x 0 to 2 and y 0 to 1, giving the centre (1, 0.5, 0).
    m.UploadChanged();
    EXPECT_EQ(m.bounds().center, Vector3(1, 0.5f, 0));
    m.RecalculateNormals();
    // The absolute value accepts a normal along either +z or -z, so this checks the axis and the
    // unit length but not the side.
    EXPECT_NEAR(std::fabs(m.normals[0].z), 1.0f, 1e-6f);
    // A 90 degree turn about y swaps x and z extents.
    Matrix4 turn = glm::rotate(Matrix4(1.0f), glm::radians(90.0f), Vector3(0, 1, 0));
    // The extents are half sizes, (1, 0.5, 0) before the turn. Afterwards the 1 lies along z and x
    // is flat.
    Bounds b = m.bounds().Transformed(turn);
    EXPECT_NEAR(b.extents.x, 0.0f, 1e-5f);
    EXPECT_NEAR(b.extents.z, 1.0f, 1e-5f);
}

// Smaller on screen, fewer triangles; the coarse versions stay closed and outward, and only the
// shared round primitives have them.
TEST(Mesh, RoundPrimitivesGetCoarserWhenSmallOnScreen) {
    for (PrimitiveType type : {PrimitiveType::Sphere, PrimitiveType::Cylinder, PrimitiveType::Cone,
                               PrimitiveType::Capsule, PrimitiveType::Torus}) {
        // The raw pointer outlives the temporary shared pointer, so this relies on the shared
        // primitives being kept alive elsewhere.
        const Mesh* full = Mesh::Primitive(type).get();
        EXPECT_EQ(Mesh::DetailFor(full, 200.0f), full) << Mesh::PrimitiveName(type);
        size_t previous = full->TriangleCount();
        for (float pixelsPerUnit : {50.0f, 30.0f, 10.0f}) {
            const Mesh* coarse = Mesh::DetailFor(full, pixelsPerUnit);
            // `previous` moves down with each step, so 50, 30 and 10 pixels per unit must each
            // give a mesh with strictly fewer triangles than the one before, not just fewer than
            // the full one.
            EXPECT_LT(coarse->TriangleCount(), previous) << Mesh::PrimitiveName(type) << " at " << pixelsPerUnit;
            EXPECT_GT(SignedVolume(*coarse, Vector3(0.0f)), 0.0) << Mesh::PrimitiveName(type);
            previous = coarse->TriangleCount();
        }
    }
    const Mesh* cube = Mesh::Primitive(PrimitiveType::Cube).get();
    // A cube has no coarser version, so even at 1 pixel per unit the same pointer comes back.
    EXPECT_EQ(Mesh::DetailFor(cube, 1.0f), cube);
    auto own = Mesh::CreatePrimitive(PrimitiveType::Sphere);
    // This sphere has the same shape as the shared one but was created separately, and DetailFor
    // returns it unchanged.
    EXPECT_EQ(Mesh::DetailFor(own.get(), 1.0f), own.get());
}

}  // namespace
