/*
 * Checks the geometry that Image and RawImage generate, by reading vertices, texture coordinates
 * and indices straight from their meshes without drawing. Each test changes a property and asks
 * for the mesh again, so it also relies on the setters taking effect by the next GetMesh call.
 * Positions are relative to the element's centre, which is why a 200-unit width runs from -100 to
 * 100.
 */
#include "UITestSupport.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"

namespace engine::ui::testing {
namespace {

using UiImageTest = UITest;

// Area covered by a mesh's triangles.
float Area(const UIMesh& m) {
    float area = 0.0f;
    // Written as i + 2 < size because size - 2 would wrap round on an empty mesh, which here gives
    // area 0.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vector2 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                c = m.vertices[m.indices[i + 2]].position;
        // Half the cross product of two edges. The absolute value makes winding irrelevant, but
        // overlapping triangles are counted twice.
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

TEST_F(UiImageTest, FilledImagesCoverTheirFillAmount) {
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        float area;  // of a 200x100 rectangle
    };
    // The whole rectangle is 20000. An eighth of a turn gives 2500, a 100x50 quadrant cut along
    // its diagonal. A true 45-degree cut from an axis would give 1250 or 3750, so the sweep is
    // stretched to the rectangle's shape.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 0.5f, 10000}, {FillMethod::Horizontal, 1, 0.25f, 5000},
        {FillMethod::Vertical, 0, 0.3f, 6000},    {FillMethod::Radial360, 0, 0.25f, 5000},
        {FillMethod::Radial360, 2, 0.5f, 10000},  {FillMethod::Radial360, 1, 0.125f, 2500},
        {FillMethod::Radial360, 0, 1.0f, 20000},  {FillMethod::Radial360, 3, 0.0f, 0},
    };
    Canvas* canvas = MakeCanvas();
    Image* image = MakeImage("Fill", canvas, {0, 0}, {200, 100});
    image->SetType(ImageType::Filled);
    for (const Case& c : cases) {
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillAmount(c.amount);
        EXPECT_NEAR(Area(image->GetMesh()), c.area, 1.0f) << int(c.method) << " origin " << c.origin << " amount " << c.amount;
    }
    // Horizontal from the right keeps the right edge.
    image->SetFillMethod(FillMethod::Horizontal);
    image->SetFillOrigin(1);
    image->SetFillAmount(0.5f);
    // Starts above any position in the mesh so the first vertex replaces it. The kept half runs
    // from x = 0 to 100.
    float minX = 1e9f;
    for (auto& v : image->GetMesh().vertices) minX = std::min(minX, v.position.x);
    EXPECT_NEAR(minX, 0.0f, 1e-3f);
}

TEST_F(UiImageTest, SlicedImageKeepsItsBordersAndStretchesTheMiddle) {
    Canvas* canvas = MakeCanvas();
    auto sprite = Sprite::Create(Texture::Create(32, 32));
    Image* image = MakeImage("Panel", canvas, {0, 0}, {300, 100});
    image->SetSprite(sprite);
    image->SetType(ImageType::Sliced);
    image->SetSliceBorder({8, 8, 8, 8});
    const UIMesh& m = image->GetMesh();
    // Three columns by three rows of quads, at six indices each. Leaving out the centre below
    // makes it eight quads.
    EXPECT_EQ(m.indices.size(), 9u * 6u);
    // The first quad is the lower-left corner: 8x8 units, uv 0..0.25.
    EXPECT_EQ(m.vertices[0].position, Vector2(-150, -50));
    EXPECT_EQ(m.vertices[2].position, Vector2(-142, -42));
    // A border of 8 on a 32-pixel texture: 8 / 32 = 0.25.
    EXPECT_NEAR(m.vertices[2].uv.x, 0.25f, 1e-6f);
    image->SetFillCenter(false);
    EXPECT_EQ(image->GetMesh().indices.size(), 8u * 6u);
    // Smaller than its borders: they shrink evenly.
    image->rectTransform()->SetSizeDelta({10, 10});
    // Borders of 8 + 8 do not fit in 10. Unshrunk corners alone would add up to 4 * 64 = 256,
    // while shrunk ones cover exactly 100 even with the centre left out.
    EXPECT_NEAR(Area(image->GetMesh()), 100.0f - 0.0f, 1e-3f);
}

TEST_F(UiImageTest, PreserveAspectAndMissingSprites) {
    Canvas* canvas = MakeCanvas();
    Image* image = MakeImage("Icon", canvas, {0, 0}, {200, 100});
    image->SetSprite(Sprite::Create(Texture::Create(64, 64)));
    image->SetPreserveAspect(true);
    // A square sprite in a 200x100 rectangle is limited by the height, giving 100x100.
    EXPECT_NEAR(Area(image->GetMesh()), 100.0f * 100.0f, 1e-2f);
    image->SetNativeSize();
    EXPECT_EQ(image->rectTransform()->RectInSelf().Size(), Vector2(64, 64));

    auto missing = Sprite::Load("sprites/does-not-exist.png");
    // A failed load still returns a sprite, one that carries a placeholder texture, so callers get
    // no null to test for.
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->texture()->IsPlaceholder());
    image->SetSprite(missing);
    EXPECT_EQ(image->MainTexture(), missing->texture());
    // No sprite: a plain coloured quad on the white texture.
    image->SetSprite(nullptr);
    image->SetColor({0, 1, 0, 1});
    EXPECT_EQ(image->MainTexture(), nullptr);
    EXPECT_EQ(image->GetMesh().vertices[0].color, Color(0, 1, 0, 1));
}

TEST_F(UiImageTest, RawImageShowsItsTextureRectangle) {
    Canvas* canvas = MakeCanvas();
    auto* raw = MakeRect("Dim", canvas, {0, 0}, {100, 50})->gameObject()->AddComponent<RawImage>();
    auto tex = Texture::Create(8, 4);
    raw->SetTexture(tex);
    raw->SetUVRect({0.5f, 0, 0.5f, 1});
    const UIMesh& m = raw->GetMesh();
    ASSERT_EQ(m.vertices.size(), 4u);
    EXPECT_EQ(m.vertices[0].uv, Vector2(0.5f, 0));
    EXPECT_EQ(m.vertices[2].uv, Vector2(1, 1));
    EXPECT_EQ(raw->MainTexture(), tex);
    // The rectangle shows the right half of an 8-pixel-wide texture: 8 * 0.5 = 4.
    EXPECT_EQ(raw->PreferredWidth(), 4.0f);
}

}  // namespace
}  // namespace engine::ui::testing
