// Textures and models from files: orientation, glTF conversion, and the placeholder rule (one
// log line naming the file, something visible, the game goes on).
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

using namespace engine;
namespace fs = std::filesystem;

namespace {

class AssetTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Get().Reset();
        Log::SetEcho(false);
        Log::ClearHistory();
        // The name holds just the process id, so tests in one process reuse the same paths.
        // Clearing the caches in TearDown keeps a file loaded by one test from being served to the
        // next.
        dir = fs::temp_directory_path() / ("bq_render_assets_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        Runtime::Get().Reset();
        Texture::ClearCache();
        Model::ClearCache();
        Log::SetEcho(true);
        fs::remove_all(dir);
    }
    // Counts a line once however often it contains the text. The result covers the current test
    // alone because SetUp clears the history.
    int LinesNaming(const std::string& what) {
        int n = 0;
        for (const auto& line : Log::History())
            if (line.find(what) != std::string::npos) ++n;
        return n;
    }
    fs::path dir;
};

TEST_F(AssetTest, MissingOrBrokenFilesGiveOnePlaceholderAndOneLine) {
    std::string garbage = (dir / "broken.png").string();
    std::ofstream(garbage) << "not an image";
    std::string brokenModel = (dir / "broken.gltf").string();
    std::ofstream(brokenModel) << "{ this is not json";

    // One path does not exist and the other exists but cannot be decoded. Both must end the same
    // way.
    for (const std::string& path : {std::string("textures/nowhere.png"), garbage}) {
        SCOPED_TRACE(path);
        auto tex = Texture::Load(path);
        ASSERT_TRUE(tex);
        EXPECT_TRUE(tex->IsPlaceholder());
        EXPECT_EQ(tex->GetPixel(0, 0), Color(1, 0, 1, 1)) << "magenta shows where art is missing";
        EXPECT_EQ(Texture::Load(path), tex) << "cached: no second attempt";
        // Counted after the second Load, so a repeated attempt that logged again would show up as
        // 2.
        EXPECT_EQ(LinesNaming(path), 1);
    }
    for (const std::string& path : {std::string("models/nowhere.glb"), brokenModel}) {
        SCOPED_TRACE(path);
        auto model = Model::Load(path);
        ASSERT_TRUE(model);
        EXPECT_TRUE(model->IsPlaceholder());
        ASSERT_EQ(model->meshes.size(), 1u);
        EXPECT_TRUE(model->meshes[0].mesh->IsPlaceholder());
        // Six faces with four corners each make 24, because corners are not shared between faces
        // with different normals.
        EXPECT_EQ(model->meshes[0].mesh->VertexCount(), 24u) << "a cube";
        Model::Load(path);
        EXPECT_EQ(LinesNaming(path), 1);
        GameObject* go = model->Instantiate();
        EXPECT_EQ(go->GetComponentsInChildren<MeshRenderer>().size(), 1u);
    }
}

TEST_F(AssetTest, ImageFilesAreStoredBottomRowFirst) {
    // 2x2: top row red, green; bottom row blue, white.
    const uint8_t px[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    // On a little-endian machine this format means the bytes lie in memory as red, green, blue,
    // alpha. The pitch is 2 pixels of 4 bytes, or 8. The surface borrows px and does not copy it,
    // so the array has to outlive the surface.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(px), 2, 2, 32, 8, SDL_PIXELFORMAT_ABGR8888);
    std::string path = (dir / "quad.png").string();
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);

    auto tex = Texture::Load(path);
    ASSERT_FALSE(tex->IsPlaceholder());
    // Row 0 is the bottom of the texture, so the file's top row, red then green, is read back at y
    // = 1.
    EXPECT_EQ(tex->GetPixel(0, 1), Color(1, 0, 0, 1));
    EXPECT_EQ(tex->GetPixel(1, 1), Color(0, 1, 0, 1));
    EXPECT_EQ(tex->GetPixel(0, 0), Color(0, 0, 1, 1));
    EXPECT_EQ(LinesNaming(path), 0);
}

TEST_F(AssetTest, SubRectangleUpdatesFlipAndClip) {
    auto tex = Texture::Create(4, 4);
    // A 2x3 top-down block: rows (top to bottom) 10, 20, 30 in red.
    uint8_t block[2 * 3 * 4] = {};
    // Sets red and alpha for each pixel and leaves green and blue at 0. The last pixel, row 2 and
    // x = 1, starts at byte (2 * 2 + 1) * 4 = 20.
    for (int row = 0; row < 3; ++row)
        for (int x = 0; x < 2; ++x) block[(row * 2 + x) * 4] = uint8_t(10 * (row + 1)), block[(row * 2 + x) * 4 + 3] = 255;
    uint64_t before = tex->Version();
    // Source column 0 lands at x = 3, and column 1 would be x = 4, outside the 4-pixel width. The
    // flip puts the three source rows at y = 2, 1 and 0, so red is 10 at y = 2 and 30 at y = 0.
    tex->SetPixels(3, 0, 2, 3, block, 0, true);  // one column hangs off the right edge
    EXPECT_GT(tex->Version(), before);
    EXPECT_EQ(tex->Pixels()[(2 * 4 + 3) * 4], 10) << "top source row lands on the block's top row";
    EXPECT_EQ(tex->Pixels()[(0 * 4 + 3) * 4], 30);
    EXPECT_EQ(tex->Pixels()[(3 * 4 + 3) * 4], 0) << "rows above the block untouched";
    EXPECT_EQ(tex->Pixels()[(0 * 4 + 2) * 4], 0) << "columns left of the block untouched";
    tex->SetPixels(-10, -10, 2, 3, block);  // wholly outside: nothing happens
    EXPECT_EQ(tex->GetPixel(0, 0), Color(0.0f));
}

// A one-triangle glTF with a node offset along +x, facing the model's front (+z).
void WriteTriangleGltf(const fs::path& dir) {
    float pos[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    float nrm[9] = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    // The fourth entry is padding. Positions and normals take 36 bytes each and the indices 8,
    // which gives the 80 bytes declared for the buffer, while the index view covers just the first
    // 6 of those 8.
    uint16_t idx[4] = {0, 1, 2, 0};
    std::ofstream bin(dir / "tri.bin", std::ios::binary);
    bin.write(reinterpret_cast<const char*>(pos), sizeof pos);
    bin.write(reinterpret_cast<const char*>(nrm), sizeof nrm);
    bin.write(reinterpret_cast<const char*>(idx), sizeof idx);
    // Closed here so the whole buffer is on disk before a test loads the model that refers to it.
    bin.close();
    std::ofstream(dir / "tri.gltf") << R"({
  "asset": {"version": "2.0"},
  "buffers": [{"uri": "tri.bin", "byteLength": 80}],
  "bufferViews": [
    {"buffer": 0, "byteOffset": 0, "byteLength": 36},
    {"buffer": 0, "byteOffset": 36, "byteLength": 36},
    {"buffer": 0, "byteOffset": 72, "byteLength": 6}],
  "accessors": [
    {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0,0,0], "max": [1,1,0]},
    {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC3"},
    {"bufferView": 2, "componentType": 5123, "count": 3, "type": "SCALAR"}],
  "materials": [{"name": "Red", "pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 1], "roughnessFactor": 0.25}}],
  "meshes": [{"name": "Tri", "primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1}, "indices": 2, "material": 0}]}],
  "nodes": [{"name": "Root", "children": [1]}, {"name": "Part", "mesh": 0, "translation": [2, 0, 0]}],
  "scenes": [{"nodes": [0]}]
})";
}

TEST_F(AssetTest, GltfIsMirroredIntoTheEngineFrameWithFacesKeptOutward) {
    WriteTriangleGltf(dir);
    std::string path = (dir / "tri.gltf").string();
    auto model = Model::Load(path);
    ASSERT_FALSE(model->IsPlaceholder()) << (Log::History().empty() ? "" : Log::History().back());
    ASSERT_EQ(model->meshes.size(), 1u);
    const Mesh& mesh = *model->meshes[0].mesh;
    ASSERT_EQ(mesh.VertexCount(), 3u);
    // The file has this corner at x = 1. Conversion negates x, which mirrors the model.
    EXPECT_EQ(mesh.positions[1], Vector3(-1, 0, 0));
    // Mirroring reverses a triangle's winding. With the file's index order kept, this cross
    // product would point to -z, against the normal, so the loader has to reorder the indices as
    // well.
    Vector3 face = glm::cross(mesh.positions[mesh.indices[1]] - mesh.positions[mesh.indices[0]],
                              mesh.positions[mesh.indices[2]] - mesh.positions[mesh.indices[0]]);
    EXPECT_GT(glm::dot(face, mesh.normals[0]), 0.0f);
    EXPECT_EQ(mesh.normals[0], Vector3(0, 0, 1)) << "the model's front still faces +z";

    const auto& mat = *model->meshes[0].materials.at(0);
    EXPECT_EQ(mat.GetColor("_BaseColor"), Color(1, 0, 0, 1));
    // glTF stores roughness and the engine stores smoothness, so 0.25 becomes 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(mat.GetFloat("_Smoothness"), 0.75f);

    ASSERT_EQ(model->nodes.size(), 2u);
    EXPECT_EQ(model->nodes[1].parent, 0);
    EXPECT_EQ(model->nodes[1].position, Vector3(-2, 0, 0));
    GameObject* go = model->Instantiate();
    auto renderers = go->GetComponentsInChildren<MeshRenderer>();
    ASSERT_EQ(renderers.size(), 1u);
    // Instantiate puts the file's nodes under a root object named after the file without its
    // extension.
    EXPECT_EQ(renderers[0]->gameObject()->Path(), "tri/Root/Part");
    // The mirrored triangle spans x from -1 to 0, so its centre is -0.5. The node's offset of -2
    // moves that to -2.5.
    EXPECT_NEAR(renderers[0]->WorldBounds().center.x, -2.5f, 1e-5f);

    auto merged = model->MergedMesh();
    // Merging bakes the node's transform into the vertices, so corner 1 ends at -1 - 2 = -3.
    EXPECT_EQ(merged->positions[1], Vector3(-3, 0, 0));
    // Materials are matched to submeshes by position, so the two counts must agree.
    EXPECT_EQ(model->MergedMaterials().size(), size_t(merged->SubMeshCount()));
    EXPECT_EQ(LinesNaming(path), 0);
}

}  // namespace
