#include "UITestSupport.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace engine::ui::testing {
namespace {

using TextTest = UITest;

// The shown lines of a label's last layout.
std::vector<std::string> Lines(Text* t) {
    const TextLayout& l = t->Layout();
    std::vector<std::string> out;
    for (int i = 0; i < t->LineCount(); ++i) {
        std::u32string s;
        const TextLine& line = l.lines[size_t(i)];
        for (int g = line.first; g < line.first + line.count; ++g) s.push_back(l.glyphs[size_t(g)].codepoint);
        while (!s.empty() && s.back() == U' ') s.pop_back();
        out.push_back(EncodeUtf8(s));
    }
    return out;
}

TEST(UiRichTextTest, ParsesColourAndBoldMarkup) {
    struct Case {
        const char* input;
        const char* shown;
        int firstBold;    // index of the first bold character, -1 = none
        int firstColour;  // index of the first coloured character, -1 = none
        Color colour;
    };
    const Case cases[] = {
        {"plain", "plain", -1, -1, {}},
        {"a<b>bc</b>d", "abcd", 1, -1, {}},
        {"x<color=#ff0000>red</color>", "xred", -1, 1, {1, 0, 0, 1}},
        {"<color=#00ff0080>g</color>", "g", -1, 0, {0, 1, 0, 128.0f / 255.0f}},
        {"<color=yellow>y</color>", "y", -1, 0, {1, 1, 0, 1}},
        {"<color=\"#0000FF\">q</color>", "q", -1, 0, {0, 0, 1, 1}},
        {"<b><color=white>w</color></b>", "w", 0, 0, {1, 1, 1, 1}},
        // What is not markup stays as written.
        {"1 < 2 > 0", "1 < 2 > 0", -1, -1, {}},
        {"<i>x</i>", "<i>x</i>", -1, -1, {}},
        {"<color=nocolour>x</color>", "<color=nocolour>x</color>", -1, -1, {}},
        {"</b>x", "</b>x", -1, -1, {}},
        {"unclosed <b", "unclosed <b", -1, -1, {}},
    };
    for (const Case& c : cases) {
        auto chars = ParseRichText(c.input);
        std::u32string shown;
        int bold = -1, colour = -1;
        for (size_t i = 0; i < chars.size(); ++i) {
            shown.push_back(chars[i].codepoint);
            if (chars[i].bold && bold < 0) bold = int(i);
            if (chars[i].hasColor && colour < 0) colour = int(i);
        }
        EXPECT_EQ(EncodeUtf8(shown), c.shown) << c.input;
        EXPECT_EQ(bold, c.firstBold) << c.input;
        EXPECT_EQ(colour, c.firstColour) << c.input;
        if (colour >= 0) {
            const Color& got = chars[size_t(colour)].color;
            for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], c.colour[k], 1e-3f) << c.input;
        }
    }
    // Nested colours return to the outer one.
    auto nested = ParseRichText("<color=red>a<color=blue>b</color>c</color>");
    ASSERT_EQ(nested.size(), 3u);
    EXPECT_EQ(nested[2].color, Color(1, 0, 0, 1));
    EXPECT_FALSE(ParseRichText("<b>x</b>", false)[0].bold);
}

TEST(UiRichTextTest, Utf8RoundTripsAndSurvivesBadBytes) {
    const std::string text = "Aé Жж 中文 かな 한국어 🙂";
    EXPECT_EQ(EncodeUtf8(DecodeUtf8(text)), text);
    EXPECT_EQ(DecodeUtf8("a\xff" "b"), std::u32string(U"a\uFFFDb"));
    EXPECT_EQ(DecodeUtf8("\xe4\xb8"), std::u32string(U"\uFFFD"));  // cut short
}

class UiLabelTest : public UITest {
protected:
    Text* MakeLabel(const std::string& text, Vector2 size, int fontSize = 20) {
        Canvas* canvas = MakeCanvas();
        Text* t = MakeRect("Label", canvas, {0, 0}, size)->gameObject()->AddComponent<Text>();
        t->SetFontSize(fontSize);
        t->SetText(text);
        return t;
    }
};

TEST_F(UiLabelTest, WrapsLatinByWordsAndCjkByCharacter) {
    Text* t = MakeLabel("the quick brown fox jumps over the lazy dog", {150, 400});
    auto lines = Lines(t);
    ASSERT_GT(lines.size(), 2u);
    std::string joined;
    for (auto& l : lines) {
        EXPECT_NE(l.front(), ' ');
        joined += (joined.empty() ? "" : " ") + l;
    }
    EXPECT_EQ(joined, "the quick brown fox jumps over the lazy dog");  // no word was split
    for (int i = 0; i < t->LineCount(); ++i) EXPECT_LE(t->Layout().lines[size_t(i)].width, 150.0f);

    // A word longer than the line is broken inside.
    t->SetText("Supercalifragilisticexpialidocious");
    EXPECT_GT(Lines(t).size(), 1u);

    // CJK wraps between any two characters, so every line but the last is full.
    t->SetText("这是一个很长的中文句子用来测试按字换行的功能");
    auto cjk = Lines(t);
    ASSERT_GT(cjk.size(), 2u);
    std::string all;
    for (auto& l : cjk) all += l;
    EXPECT_EQ(all, "这是一个很长的中文句子用来测试按字换行的功能");
    // 20px ideographs in 150 units: 7 per line.
    EXPECT_EQ(DecodeUtf8(cjk[0]).size(), 7u);

    // Closing punctuation does not start a line: it takes the previous character along.
    t->SetText("あいうえおかき。くけこ");
    auto ja = Lines(t);
    ASSERT_GE(ja.size(), 2u);
    EXPECT_NE(DecodeUtf8(ja[1]).front(), U'。');

    // Explicit newlines always break; overflow mode keeps long lines whole.
    t->SetText("one two three four five six\nseven");
    t->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    EXPECT_EQ(Lines(t), (std::vector<std::string>{"one two three four five six", "seven"}));
}

TEST_F(UiLabelTest, PicksGlyphsFromTheFallbackChainPerCharacter) {
    Text* t = MakeLabel("Ab Жж 中 한 か", {1000, 100});
    const TextLayout& l = t->Layout();
    FontLibrary& lib = FontLibrary::Get();
    for (const PlacedGlyph& g : l.glyphs) {
        if (g.codepoint == U' ') continue;
        EXPECT_TRUE(lib.Glyph(g.font, l.px, false, g.codepoint).provided) << uint32_t(g.codepoint);
        EXPECT_GT(lib.Glyph(g.font, l.px, false, g.codepoint).advance, 0);
    }
    // Latin and Cyrillic come from the display font, the rest from the CJK font.
    EXPECT_EQ(l.glyphs[0].font, l.glyphs[3].font);
    EXPECT_NE(l.glyphs[0].font, l.glyphs[6].font);
    EXPECT_EQ(l.glyphs[6].font, l.glyphs[8].font);
}

TEST_F(UiLabelTest, RunsAreShapedWithKerningButNoLigatures) {
    Text* t = MakeLabel("AVAV fi", {1000, 100}, 32);
    const TextLayout& l = t->Layout();
    ASSERT_EQ(l.glyphs.size(), 7u);  // "fi" stays two characters
    FontLibrary& lib = FontLibrary::Get();
    float unkerned = 0.0f;
    for (int i = 0; i < 4; ++i) unkerned += float(lib.Glyph(l.glyphs[size_t(i)].font, l.px, false, l.glyphs[size_t(i)].codepoint).advance);
    float shaped = l.glyphs[4].x;  // pen position after "AVAV"
    EXPECT_LT(shaped, unkerned - 2.0f);  // A and V tuck into each other
    EXPECT_GT(l.glyphs[6].x, l.glyphs[5].x);
}

TEST_F(UiLabelTest, MissingFontLogsOnceAndFallsBack) {
    Log::ClearHistory();
    auto font = Font::Load("/nowhere/missing-font.ttf");
    auto again = Font::Load("/nowhere/missing-font.ttf");
    EXPECT_TRUE(font->IsFallback());
    EXPECT_EQ(font, again);
    int lines = 0;
    for (const auto& line : Log::History())
        if (line.find("missing-font.ttf") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
    Text* t = MakeLabel("still shown", {300, 50});
    t->SetFont(font);
    EXPECT_FALSE(t->GetMesh().Empty());
}

TEST_F(UiLabelTest, BestFitShrinksToFitAndStopsAtBounds) {
    Text* t = MakeLabel("A fairly long sentence that cannot fit at a big size", {200, 60}, 40);
    t->SetResizeTextForBestFit(true);
    t->SetResizeTextMinSize(8);
    t->SetResizeTextMaxSize(40);
    int fitted = t->CachedFontSize();
    EXPECT_LT(fitted, 40);
    EXPECT_GE(fitted, 8);
    EXPECT_LE(t->Layout().height, 60.0f);
    EXPECT_EQ(t->LineCount(), int(t->Layout().lines.size()));  // nothing truncated
    // One size up would not fit: the fit is the largest.
    Text* probe = MakeLabel("A fairly long sentence that cannot fit at a big size", {200, 1000}, fitted + 1);
    EXPECT_GT(probe->Layout().height, 60.0f);
    // Short text stops at the maximum; impossible text at the minimum.
    t->SetText("Hi");
    EXPECT_EQ(t->CachedFontSize(), 40);
    t->SetText(std::string(600, 'x'));
    EXPECT_EQ(t->CachedFontSize(), 8);
}

TEST_F(UiLabelTest, TruncatesLinesThatDoNotFitAndAlignsTheBlock) {
    Text* t = MakeLabel("one two three four five six seven eight nine ten", {80, 50});
    int all = int(t->Layout().lines.size());
    EXPECT_GT(all, t->LineCount());
    EXPECT_LE(t->Layout().HeightOfLines(t->LineCount()), 50.0f);
    t->SetVerticalOverflow(VerticalWrapMode::Overflow);
    EXPECT_EQ(t->LineCount(), all);

    // Alignment moves the glyphs within the rectangle.
    t->SetText("Hi");
    auto bounds = [&] {
        const UIMesh& m = t->GetMesh();
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (auto& v : m.vertices) {
            x0 = std::min(x0, v.position.x);
            x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y);
            y1 = std::max(y1, v.position.y);
        }
        return Rect{x0, y0, x1 - x0, y1 - y0};
    };
    t->SetAlignment(TextAnchor::UpperLeft);
    Rect ul = bounds();
    t->SetAlignment(TextAnchor::LowerRight);
    Rect lr = bounds();
    t->SetAlignment(TextAnchor::MiddleCenter);
    Rect mc = bounds();
    EXPECT_NEAR(ul.x, -40.0f, 3.0f);
    EXPECT_NEAR(lr.x + lr.width, 40.0f, 3.0f);
    EXPECT_GT(ul.y, mc.y);
    EXPECT_GT(mc.y, lr.y);
    EXPECT_NEAR(mc.Center().x, 0.0f, 2.0f);
}

TEST_F(UiLabelTest, GlyphsAreRasterisedOnceIntoTheAtlas) {
    Text* t = MakeLabel("Hello мир 世界", {400, 50});
    t->GetMesh();
    auto atlas = FontLibrary::Get().Atlas();
    uint64_t version = atlas->Version();
    // Same glyphs in another label, and the label rebuilt, leave the atlas alone.
    t->SetText("мир Hello 世界");
    t->GetMesh();
    EXPECT_EQ(atlas->Version(), version);
    EXPECT_EQ(t->MainTexture(), atlas);
    // Rich colour reaches the vertices, times the label's alpha.
    t->SetText("<color=#ff0000>R</color>");
    t->SetColor({1, 1, 1, 0.5f});
    const UIMesh& m = t->GetMesh();
    ASSERT_EQ(m.vertices.size(), 4u);
    EXPECT_EQ(m.vertices[0].color, Color(1, 0, 0, 0.5f));
}

// The atlas starts small and grows when a label's glyphs do not fit; labels listed earlier in
// the same frame are listed again against the grown atlas rather than drawn scrambled.
TEST_F(UiLabelTest, AtlasGrowsAndTheFrameIsListedAgainstIt) {
    FontLibrary& lib = FontLibrary::Get();
    const int before = lib.AtlasSize();
    if (before >= 2048) GTEST_SKIP() << "the atlas is already at its largest";
    lib.ClearAtlas();
    Text* first = MakeLabel("Hello", {400, 60}, 20);
    first->GetMesh();
    std::u32string many;
    for (int i = 0; i < before * before / 1500 + 50; ++i) many.push_back(char32_t(0x4E00 + i));
    Text* big = MakeLabel(EncodeUtf8(many), {1200, 700}, 48);
    big->SetText(EncodeUtf8(many));

    DrawList2D grown, again;
    Canvas::BuildFrameDrawList(grown);
    EXPECT_GT(lib.AtlasSize(), before);
    EXPECT_EQ(lib.Atlas()->Width(), lib.AtlasSize());
    Canvas::BuildFrameDrawList(again);
    ASSERT_EQ(grown.Vertices().size(), again.Vertices().size());
    for (size_t i = 0; i < grown.Vertices().size(); ++i)
        ASSERT_EQ(grown.Vertices()[i].uv, again.Vertices()[i].uv) << "vertex " << i;
}

TEST_F(UiLabelTest, CharacterTransformsMoveOneCharacterOnly) {
    Text* t = MakeLabel("<b>ab</b>c", {300, 50});
    EXPECT_EQ(t->CharacterCount(), 3);
    std::vector<UIVertex> before = t->GetMesh().vertices;
    ASSERT_EQ(before.size(), 12u);
    CharacterTransform ct;
    ct.offset = {0, 10};
    ct.alpha = 0.5f;
    t->SetCharacterTransform(1, ct);
    const auto& after = t->GetMesh().vertices;
    for (size_t i = 0; i < 12; ++i) {
        bool moved = i >= 4 && i < 8;
        EXPECT_EQ(after[i].position, before[i].position + (moved ? Vector2(0, 10) : Vector2(0.0f))) << i;
        EXPECT_EQ(after[i].color.a, moved ? 0.5f : 1.0f) << i;
    }
    // Half size about its centre keeps the centre.
    ct = {};
    ct.scale = {0.5f, 0.5f};
    t->SetCharacterTransform(1, ct);
    const auto& scaled = t->GetMesh().vertices;
    EXPECT_NEAR(scaled[6].position.x - scaled[4].position.x, (before[6].position.x - before[4].position.x) * 0.5f, 1e-3f);
    t->ResetCharacterTransforms();
    EXPECT_EQ(t->GetMesh().vertices[4].position, before[4].position);
}

}  // namespace
}  // namespace engine::ui::testing
