// Render components and assets read from scene and material files.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/RegisterTypes.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;
namespace fs = std::filesystem;

namespace {

class RenderTypesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The type names in the scene files, such as "Camera" and "MeshFilter", have to be
        // registered before a scene is loaded.
        scene::RegisterTypes();
        render::RegisterTypes();
        Log::SetEcho(false);
        Log::ClearHistory();
        // The process id in the folder name keeps test processes running at the same time from
        // writing over or deleting each other's files.
        root = fs::temp_directory_path() / ("bq-render-types-" + std::to_string(::getpid()));
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "materials");
        // Asset and scene names in these tests are now looked up under the temporary folder.
        // TearDown restores the default roots, since the database is shared by the whole process.
        AssetDatabase::Get().SetRoots({root.string()});
    }
    void TearDown() override {
        // The scene's objects go first, then the roots are switched back, and only then is the
        // folder removed, so the database is not left pointing at a deleted path.
        Runtime::Get().Reset();
        AssetDatabase::Get().SetRoots(AssetDatabase::DefaultRoots());
        Log::SetEcho(true);
        fs::remove_all(root);
    }
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next line loads it. A stream does not create folders, so `rel` must lie in one that
    // SetUp made.
    void Write(const fs::path& rel, const std::string& text) { std::ofstream(root / rel) << text; }
    fs::path root;
};

TEST_F(RenderTypesTest, SceneFileBuildsCamerasLightsAndMeshes) {
    // The material is written before the scene because the Ball's renderer refers to it, by a path
    // without the ".mat.json" ending.
    Write("materials/red.mat.json", R"({"shading": "Lit", "blend": "Transparent", "doubleSided": true,
        "properties": {"_BaseColor": "#ff000080", "_Smoothness": 0.2, "_EmissionColor": [0, 0.5, 0]}})");
    Write("scenes/Room.json", R"({"objects": [
        {"id": "cam", "name": "Cam", "transform": {"position": [0, 2, -5]},
         "components": [{"type": "Camera", "_fieldOfView": 45, "_orthographic": true, "_orthographicSize": 3,
                         "_clearFlags": "Depth", "_background": [0, 0, 0, 1], "_depth": 2,
                         "_rect": {"x": 0, "y": 0, "width": 0.5, "height": 1}, "_cullingMask": 5}]},
        {"id": "sun", "name": "Sun",
         "components": [{"type": "Light", "_type": "Directional", "_shadows": "Soft", "_intensity": 0.8}]},
        {"id": "ball", "name": "Ball",
         "components": [{"type": "MeshFilter", "_primitive": "Sphere"},
                        {"type": "MeshRenderer", "_materials": [{"asset": "materials/red"}], "_castShadows": false}]}]})");
    std::string error;
    ASSERT_TRUE(SceneManager::LoadScene("Room", &error)) << error;

    auto* cam = GameObject::Find("Cam")->GetComponent<Camera>();
    ASSERT_TRUE(cam);
    EXPECT_FLOAT_EQ(cam->FieldOfView(), 45.0f);
    EXPECT_TRUE(cam->Orthographic());
    EXPECT_EQ(cam->ClearFlags(), CameraClearFlags::Depth);
    EXPECT_FLOAT_EQ(cam->ViewportRect().width, 0.5f);
    // The culling mask 5 is binary 101, so layers 0 and 2 are seen and layer 1 is not.
    EXPECT_TRUE(cam->SeesLayer(2));
    EXPECT_FALSE(cam->SeesLayer(1));
    auto* sun = GameObject::Find("Sun")->GetComponent<Light>();
    EXPECT_EQ(sun->Shadows(), LightShadows::Soft);
    EXPECT_FLOAT_EQ(sun->Intensity(), 0.8f);

    auto* ball = GameObject::Find("Ball")->GetComponent<MeshRenderer>();
    ASSERT_TRUE(ball);
    // Pointer equality shows that the filter uses the shared sphere mesh rather than building its
    // own.
    EXPECT_EQ(ball->DrawnMesh(), Mesh::Primitive(PrimitiveType::Sphere).get());
    EXPECT_FALSE(ball->CastShadows());
    auto mat = ball->sharedMaterial();
    ASSERT_TRUE(mat);
    EXPECT_EQ(mat->Blend(), BlendMode::Transparent);
    // The file names no queue; 3000 comes with the transparent blend mode.
    EXPECT_EQ(mat->RenderQueue(), 3000);
    EXPECT_TRUE(mat->DoubleSided());
    // In "#ff000080" the last pair is alpha: hex 80 is 128, so the value is 128/255, about 0.502.
    EXPECT_NEAR(mat->GetColor("_BaseColor").a, 128.0f / 255.0f, 1e-6f);
    // The file lists three numbers for this colour, and the missing alpha is filled in as 1.
    EXPECT_EQ(mat->GetColor("_EmissionColor"), Color(0, 0.5f, 0, 1));
    EXPECT_FLOAT_EQ(mat->GetFloat("_Smoothness"), 0.2f);
}

TEST_F(RenderTypesTest, BrokenMaterialFilesAreRefusedWithTheReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // Each case breaks a different rule: a value outside the allowed set, an unknown key, a wrong
    // element inside a colour, and a top level that is not an object. The reason is the part of
    // the log message that must point to the mistake.
    const Case cases[] = {
        {R"({"shading": "Glossy"})", "shading must be Lit or Unlit"},
        {R"({"colour": [1, 0, 0]})", "unknown or mistyped key 'colour'"},
        {R"({"properties": {"_BaseColor": [1, "red", 0]}})", "properties._BaseColor"},
        {R"([1, 2])", "not a JSON object"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Every case gets its own file name, bad0 to bad3, so no load can be answered by an
        // earlier case's file.
        std::string name = "materials/bad" + std::to_string(n++);
        Write(name + ".mat.json", c.text);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AssetDatabase::Get().Load<Material>(name), nullptr);
        // The log history is not cleared between cases, so the check only works while each case
        // expects a different reason text.
        EXPECT_TRUE(Log::Contains(c.reason));
    }
}

TEST_F(RenderTypesTest, UnknownPrimitiveNameShowsACubeAndSaysSo) {
    Write("scenes/Odd.json", R"({"objects": [{"name": "Thing",
        "components": [{"type": "MeshFilter", "_primitive": "Dodecahedron"}, {"type": "MeshRenderer"}]}]})");
    // The bad primitive name does not fail the load. The scene still opens, a cube stands in, and
    // the log carries the name that was not recognised.
    ASSERT_TRUE(SceneManager::LoadScene("Odd"));
    auto* r = GameObject::Find("Thing")->GetComponent<MeshRenderer>();
    EXPECT_EQ(r->DrawnMesh(), Mesh::Primitive(PrimitiveType::Cube).get());
    EXPECT_TRUE(Log::Contains("Dodecahedron"));
}

}  // namespace
