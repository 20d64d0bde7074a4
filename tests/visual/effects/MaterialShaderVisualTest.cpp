// What the sway vertex stage and the main texture's placement do on screen, read from the pixels
// of real frames: a bent column keeps its foot and moves its top; an offset texture shifts.
#include "tests/visual/VisualTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Quality.h"
#include "engine/render/Texture.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr int kW = 320, kH = 180;

class MaterialShaderVisual : public ::testing::Test {
protected:
    void SetUp() override {
        Log::ClearHistory();
        ASSERT_TRUE(visual::OpenWindow(kW, kH)) << "no offscreen GL window";
        Runtime::Get().Reset();
        RenderSettings::Reset();
        Quality::Set(0);  // no smoothing: edges stay where the geometry is
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        auto* camera = cam->AddComponent<Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(2.0f);
        camera->SetBackgroundColor(Color(0, 0, 0, 1));
    }
    void TearDown() override {
        EXPECT_FALSE(Log::Contains("Shader")) << "a shader failed to build";
        Runtime::Get().Reset();
    }
    // Leftmost and rightmost lit columns of a pixel row (y from the top), -1 when none.
    static std::pair<int, int> Span(const std::vector<uint8_t>& rgba, int w, int y) {
        int lo = -1, hi = -1;
        for (int x = 0; x < w; ++x)
            if (rgba[(size_t(y) * size_t(w) + size_t(x)) * 4 + 1] > 100) {
                if (lo < 0) lo = x;
                hi = x;
            }
        return {lo, hi};
    }
};

TEST_F(MaterialShaderVisual, SwayMovesEachVertexByItsHeightUpToTheBaseHeight) {
    auto mat = std::make_shared<Material>("Sway", ShadingModel::Unlit);
    mat->SetShader(MeshShader::Sway);
    mat->SetColor(Color(0, 1, 0, 1));
    GameObject* column = CreatePrimitive(PrimitiveType::Cube, "Column", nullptr, mat);
    column->transform()->SetLocalScale({0.5f, 3.0f, 0.5f});  // corners 1.5 below and above its origin
    auto* renderer = column->GetComponent<MeshRenderer>();

    std::vector<uint8_t> rest;
    int w = 0, h = 0;
    ASSERT_TRUE(visual::RenderFrame(rest, w, h));
    const float pixelsPerUnit = float(h) / 4.0f;
    auto row = [&](float y) { return int(float(h) * 0.5f - y * pixelsPerUnit); };
    ASSERT_GE(Span(rest, w, row(1.4f)).first, 0);

    // The move is worked out per vertex (a cube's foot has no bend, its top a full or partial
    // one) and blends linearly between them, so the sides lean straight.
    struct Case {
        float baseHeight;
        float footShift, topShift;  // at the corners' heights
    } cases[] = {{1.5f, 0.0f, 1.0f}, {3.0f, 0.0f, 0.5f}, {0.0f, 1.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baseHeight);
        MaterialPropertyBlock block;
        block.SetMatrix("_Transform", glm::translate(Matrix4(1.0f), Vector3(1.0f, 0, 0)));
        block.SetFloat("_BaseHeight", c.baseHeight);
        renderer->SetPropertyBlock(block);
        std::vector<uint8_t> bent;
        ASSERT_TRUE(visual::RenderFrame(bent, w, h));
        for (float y : {-1.0f, 0.0f, 1.0f}) {
            float expected = c.footShift + (c.topShift - c.footShift) * (y + 1.5f) / 3.0f;
            float shift = float(Span(bent, w, row(y)).first - Span(rest, w, row(y)).first) / pixelsPerUnit;
            EXPECT_NEAR(shift, expected, 0.06f) << "at height " << y;
        }
    }
}

TEST_F(MaterialShaderVisual, MainTextureOffsetShiftsThePicture) {
    // Left half black, right half green; at half a width of offset the halves swap.
    std::vector<uint8_t> px(16 * 4 * 4, 255);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 16; ++x) {
            uint8_t* p = &px[size_t((y * 16 + x) * 4)];
            p[0] = p[2] = 0;
            p[1] = x < 8 ? 0 : 255;
        }
    auto tex = Texture::Create(16, 4, px.data());
    tex->SetWrap(WrapMode::Repeat);
    auto mat = std::make_shared<Material>("Scrolled", ShadingModel::Unlit);
    mat->SetMainTexture(tex);
    GameObject* quad = CreatePrimitive(PrimitiveType::Quad, "Quad", nullptr, mat);
    quad->transform()->SetLocalScale({3.0f, 3.0f, 1.0f});

    std::vector<uint8_t> still, moved;
    int w = 0, h = 0;
    ASSERT_TRUE(visual::RenderFrame(still, w, h));
    mat->SetMainTextureOffset({0.5f, 0.0f});
    ASSERT_TRUE(visual::RenderFrame(moved, w, h));
    auto green = [&](const std::vector<uint8_t>& img, float u) {
        int x = int(float(w) * 0.5f + (u - 0.5f) * 3.0f * float(h) / 4.0f);
        return img[(size_t(h / 2) * size_t(w) + size_t(x)) * 4 + 1] > 100;
    };
    EXPECT_FALSE(green(still, 0.25f));
    EXPECT_TRUE(green(still, 0.75f));
    EXPECT_TRUE(green(moved, 0.25f));
    EXPECT_FALSE(green(moved, 0.75f));
}

}  // namespace
