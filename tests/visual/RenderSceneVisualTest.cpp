// Reference frames of the renderer: a lit scene with a shadow, and a frame of sprites,
// transparency, billboards and the 2D list.
#include "tests/visual/VisualTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Gpu.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Window.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Each call makes a new material, so changing the blend mode on one object leaves the others as
// they are.
std::shared_ptr<Material> Colored(Color c, float smoothness = 0.5f) {
    auto m = std::make_shared<Material>("Colored");
    m->SetColor("_BaseColor", c);
    m->SetFloat("_Smoothness", smoothness);
    return m;
}

GameObject* Place(PrimitiveType type, Vector3 pos, Color c, Vector3 euler = Vector3(0.0f)) {
    GameObject* go = CreatePrimitive(type, {}, nullptr, Colored(c));
    go->transform()->SetPosition(pos);
    go->transform()->SetEulerAngles(euler);
    return go;
}

// Gives the scene its main camera, which the shadow test later fetches again through
// Camera::main().
Camera* MakeCamera(Vector3 pos, Vector3 target) {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition(pos);
    go->transform()->LookAt(target);
    auto* cam = go->AddComponent<Camera>();
    cam->SetBackgroundColor(Color(0.55f, 0.70f, 0.85f, 1));
    return cam;
}

// Only the angles are set, since a directional light has no meaningful position. The light is
// returned so that a test can switch its shadows off and on.
Light* MakeSun(Vector3 euler) {
    GameObject* go = GameObject::Create("Sun");
    go->transform()->SetEulerAngles(euler);
    auto* light = go->AddComponent<Light>();
    light->SetType(LightType::Directional);
    light->SetColor(Color(1.0f, 0.96f, 0.88f, 1));
    light->SetIntensity(1.0f);
    light->SetShadows(LightShadows::Soft);
    return light;
}

// Submits a ring of billboards every frame, as particle effects do.
class Sparkles final : public Component {
protected:
    void LateUpdate() override {
        Billboard b[6];
        for (int i = 0; i < 6; ++i) {
            // Six steps of 60 degrees: i = 1 gives an offset of about (0.4, 0.69, 0) at radius
            // 0.8. The ring lies in the XY plane, so it faces a camera that looks along Z.
            float a = i * Mathf::PI / 3;
            b[i].position = transform()->Position() + Vector3(std::cos(a), std::sin(a), 0) * 0.8f;
            b[i].size = Vector2(0.35f);
            b[i].color = Color(1, 0.6f, 0.1f, 0.8f);
            b[i].rotation = 45;
        }
        RenderQueue::SubmitBillboards(nullptr, b, BillboardBlend::Alpha);
    }
};

// Gives each test a cleared log, an empty runtime and default render settings, so that neither
// objects nor messages from an earlier test reach its pictures or checks.
class RenderVisual : public ::testing::Test {
protected:
    void SetUp() override {
        // TearDown searches this history, so it has to be emptied before the window opens;
        // otherwise an earlier test's shader message would fail this one.
        Log::ClearHistory();
        ASSERT_TRUE(visual::OpenWindow(640, 360)) << "no offscreen GL window";
        Runtime::Get().Reset();
        RenderSettings::Reset();
        // A known starting level; the tests choose other levels themselves where the drawing path
        // matters.
        Quality::Set(2);
    }
    void TearDown() override {
        // The match is on the word alone: a logged message containing "Shader" fails the test,
        // even if the picture matched its reference.
        EXPECT_FALSE(Log::Contains("Shader")) << "a shader failed to build";
        Runtime::Get().Reset();
    }
};

TEST_F(RenderVisual, LitPrimitivesWithShadow) {
    MakeCamera(Vector3(0, 4.5f, -8), Vector3(0, 0.6f, 0));
    Light* sun = MakeSun(Vector3(50, -30, 0));
    auto* ground = Place(PrimitiveType::Plane, Vector3(0, 0, 0), Color(0.75f, 0.72f, 0.65f, 1));
    ground->transform()->SetLocalScale(Vector3(1.2f));
    Place(PrimitiveType::Cube, Vector3(-2.4f, 0.5f, 0.5f), Color(0.85f, 0.25f, 0.2f, 1), Vector3(0, 30, 0));
    Place(PrimitiveType::Sphere, Vector3(-0.8f, 0.5f, -0.6f), Color(0.2f, 0.55f, 0.9f, 1));
    Place(PrimitiveType::Cylinder, Vector3(0.8f, 0.5f, 0.8f), Color(0.3f, 0.75f, 0.35f, 1))
        ->transform()
        ->SetLocalScale(Vector3(1, 0.5f, 1));
    Place(PrimitiveType::Cone, Vector3(2.3f, 0.5f, -0.2f), Color(0.95f, 0.8f, 0.2f, 1));
    Place(PrimitiveType::Capsule, Vector3(-1.2f, 1.0f, 2.0f), Color(0.7f, 0.4f, 0.85f, 1))
        ->transform()
        ->SetLocalScale(Vector3(0.7f, 0.5f, 0.7f));
    Place(PrimitiveType::Torus, Vector3(1.5f, 1.6f, 2.0f), Color(0.9f, 0.5f, 0.15f, 1), Vector3(70, 0, 0));
    // A warm point light near the sphere and an emissive cube that ignores lighting.
    GameObject* lamp = GameObject::Create("Lamp");
    lamp->transform()->SetPosition(Vector3(0, 1.2f, -1.8f));
    auto* point = lamp->AddComponent<Light>();
    point->SetType(LightType::Point);
    point->SetColor(Color(1, 0.5f, 0.2f, 1));
    point->SetRange(3.0f);
    point->SetIntensity(1.5f);
    GameObject* glow = Place(PrimitiveType::Cube, Vector3(0.2f, 0.15f, -2.2f), Color(0.1f, 0.1f, 0.1f, 1));
    glow->transform()->SetLocalScale(Vector3(0.3f));
    MaterialPropertyBlock block;
    block.SetColor("_EmissionColor", Color(0.2f, 0.9f, 0.9f, 1));
    glow->GetComponent<MeshRenderer>()->SetPropertyBlock(block);

    // The shadows are a small part of the frame; make sure they are there at all: switching
    // them off must lighten a good number of pixels.
    Quality::Set(2);
    std::vector<uint8_t> lit, unshadowed;
    int w = 0, h = 0;
    ASSERT_TRUE(visual::RenderFrame(lit, w, h));
    sun->SetShadows(LightShadows::None);
    ASSERT_TRUE(visual::RenderFrame(unshadowed, w, h));
    sun->SetShadows(LightShadows::Soft);
    int darker = 0;
    for (size_t i = 0; i + 3 < lit.size(); i += 4)
        if (int(unshadowed[i + 1]) - int(lit[i + 1]) > 40) ++darker;
    EXPECT_GT(darker, 300) << "shadowed pixels";

    // The map is reused while nothing that casts moves: a small camera pan keeps it, moving a
    // caster draws it again.
    ASSERT_TRUE(visual::RenderFrame(lit, w, h));
    Camera::main()->transform()->Translate(Vector3(0.05f, 0, 0), true);
    ASSERT_TRUE(visual::RenderFrame(lit, w, h));
    EXPECT_EQ(render::GpuLastFrameStats().shadowDrawCalls, 0);
    ground->transform()->Translate(Vector3(0, -0.01f, 0), true);
    ASSERT_TRUE(visual::RenderFrame(lit, w, h));
    EXPECT_GT(render::GpuLastFrameStats().shadowDrawCalls, 0);
    ground->transform()->Translate(Vector3(0, 0.01f, 0), true);
    Camera::main()->transform()->Translate(Vector3(-0.05f, 0, 0), true);

    // High: MSAA and soft shadows; Low: a scaled-down frame without shadows. A software
    // rasteriser's cheap path (no smoothing pass, a screen-sized shadow map) must look like the
    // full one: both are held to the same reference (the frame left in <build>/visual is the
    // cheap path's, the default).
    for (bool cheap : {false, true}) {
        Quality::SetCheapSoftwarePath(cheap);
        for (auto [level, name] : {std::pair{2, "render_lit_shadow"}, std::pair{0, "render_lit_low"}}) {
            Quality::Set(level);
            auto r = visual::RenderAndCompare(name);
            EXPECT_TRUE(r.ok) << name << (cheap ? " (cheap path)" : " (full path)") << ": " << r.message;
        }
    }
    Quality::SetCheapSoftwarePath(true);
}

// Puts the remaining drawing paths into one picture: blended, dithered and sprite materials,
// billboards, the 2D list and a second camera. A single reference covers them all, so moving any
// element means rewriting it.
TEST_F(RenderVisual, SpritesTransparencyBillboardsAnd2D) {
    Quality::Set(1);  // no MSAA: cameras draw straight into the composed frame
    // The camera looks along +Z, so a smaller z is nearer to it.
    MakeCamera(Vector3(0, 0, -6), Vector3(0, 0, 0));
    MakeSun(Vector3(30, 20, 0));
    Place(PrimitiveType::Cube, Vector3(0, 0, 1.5f), Color(0.3f, 0.35f, 0.8f, 1), Vector3(20, 35, 0));
    // Two overlapping transparent spheres in front: drawn back to front.
    for (int i = 0; i < 2; ++i) {
        auto mat = Colored(i == 0 ? Color(1, 0.2f, 0.2f, 0.5f) : Color(0.2f, 1, 0.3f, 0.5f));
        mat->SetBlend(BlendMode::Transparent);
        GameObject* s = CreatePrimitive(PrimitiveType::Sphere, {}, nullptr, mat);
        // The red sphere lands at (-1.6, 0.3, -0.5) and the green one at (-1.0, 0.3, -1.0). Green
        // is nearer, so red must be drawn first for the overlap to blend correctly.
        s->transform()->SetPosition(Vector3(-1.6f + i * 0.6f, 0.3f, -0.5f - i * 0.5f));
    }
    // A dithered half-faded cube.
    auto faded = Place(PrimitiveType::Cube, Vector3(1.9f, -0.2f, 0), Color(0.9f, 0.9f, 0.9f, 1));
    MaterialPropertyBlock dither;
    // The fade comes from a per-renderer value; the cube's material is never switched to
    // transparent blending.
    dither.SetFloat("_Dither", 0.5f);
    faded->GetComponent<MeshRenderer>()->SetPropertyBlock(dither);
    // A sprite cut from a checker texture, tinted.
    auto tex = Texture::Create(4, 4);
    // Texels with an odd x + y are white and the others dark, so (0, 0) is dark and (1, 0) is
    // white.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) tex->SetPixel(x, y, (x + y) % 2 ? Color(1) : Color(0.1f, 0.1f, 0.1f, 1));
    // Point filtering keeps the texel edges hard; smoothing would blur a 4 x 4 checker into a
    // gradient.
    tex->SetFilter(FilterMode::Point);
    GameObject* sp = GameObject::Create("Sprite");
    sp->transform()->SetPosition(Vector3(0.6f, 1.1f, -1.0f));
    auto* sr = sp->AddComponent<SpriteRenderer>();
    sr->SetSprite(Sprite::Create(tex, Rect{0, 0, 4, 4}, Vector2(0.5f), 4.0f));
    sr->SetColor(Color(1, 0.85f, 0.6f, 1));
    GameObject* fx = GameObject::Create("Sparkles");
    fx->transform()->SetPosition(Vector3(-1.3f, -0.9f, -1));
    fx->AddComponent<Sparkles>();

    // The 2D list: a panel, a clipped row of squares and a per-vertex coloured quad.
    struct Hud final : Component {
        void LateUpdate() override {
            auto& list = DrawList2D::Get();
            // 2D coordinates start at the bottom left, so y from 290 to 350 puts the panel near
            // the top of the 360-high frame.
            list.AddRect(nullptr, Rect{10, 290, 300, 60}, Color(0, 0, 0, 0.6f), 0);
            // The clip covers x from 20 to 220. Square 5 spans 195 to 225 and loses its last 5
            // units; squares 6 and 7 start at 230 and 265 and must not appear at all.
            Rect clip{20, 300, 200, 40};
            for (int i = 0; i < 8; ++i)
                list.AddRect(nullptr, Rect{20.0f + i * 35, 305, 30, 30}, Color(1, 1 - i * 0.1f, 0.2f, 1), 1,
                             Rect{0, 0, 1, 1}, &clip);
            // The corners run around the edge of the quad, and each has its own colour so that
            // blending between vertices is visible.
            Vertex2D q[4] = {{{520, 20}, {0, 0}, Color(1, 0, 0, 1)},
                             {{520, 100}, {0, 1}, Color(0, 1, 0, 1)},
                             {{620, 100}, {1, 1}, Color(0, 0, 1, 1)},
                             {{620, 20}, {1, 0}, Color(1, 1, 1, 1)}};
            list.AddQuad(nullptr, q, 2);
        }
    };
    GameObject::Create("Hud")->AddComponent<Hud>();
    // A picture-in-picture camera drawn after the main one, in its own corner.
    GameObject* inset = GameObject::Create("Inset");
    inset->transform()->SetPosition(Vector3(4, 3, -2));
    inset->transform()->LookAt(Vector3(0, 0, 1.5f));
    auto* insetCam = inset->AddComponent<Camera>();
    insetCam->SetDepth(1);
    // Fractions of the frame: at 640 x 360 the inset starts at x 448 and is about 179 by 108
    // pixels.
    insetCam->SetViewportRect(Rect{0.70f, 0.66f, 0.28f, 0.30f});
    insetCam->SetBackgroundColor(Color(0.15f, 0.15f, 0.2f, 1));

    // The default single tick runs LateUpdate on Sparkles and Hud, which submits the billboards
    // and 2D items before the frame is drawn.
    auto r = visual::RenderAndCompare("render_sprites_2d");
    EXPECT_TRUE(r.ok) << r.message;
}

}  // namespace
