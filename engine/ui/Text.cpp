/*
 * Lays out styled characters in font pixels and turns them into textured quads in canvas units.
 * Setters only mark caches dirty; the work waits until Layout is called by a size query or by
 * PopulateMesh. Relayout then parses the markup if needed, settles the font size and has
 * LayoutText place the glyphs. Trial measurements go to _scratch, so they leave the displayed
 * _layout untouched.
 */
#include "engine/ui/Text.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/FontLibrary.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

Text::Text() : _font(Font::Default()) {}

void Text::Dirty() {
    _layoutDirty = true;
    // A negative width marks the cached preferred width as missing.
    _prefWidth = -1.0f;
    SetVerticesDirty();
}

void Text::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    // Kept apart from Dirty because only the text and the markup switch alter the parsed
    // characters; a new size or font reuses them.
    _charsDirty = true;
    Dirty();
}
std::string Text::ShownText() const { return _richText ? StripRichText(_text) : _text; }

void Text::SetFont(std::shared_ptr<Font> font) {
    _font = font ? std::move(font) : Font::Default();
    Dirty();
}
void Text::SetFontSize(int size) {
    if (size == _fontSize) return;
    _fontSize = std::max(1, size);
    Dirty();
}
void Text::SetBold(bool bold) {
    _bold = bold;
    Dirty();
}
void Text::SetAlignment(TextAnchor anchor) {
    _alignment = anchor;
    // Alignment is applied in PopulateMesh, so the layout stays valid and only the mesh is
    // rebuilt.
    SetVerticesDirty();
}
void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
    _hWrap = mode;
    Dirty();
}
void Text::SetVerticalOverflow(VerticalWrapMode mode) {
    _vWrap = mode;
    Dirty();
}
void Text::SetLineSpacing(float spacing) {
    _lineSpacing = spacing;
    Dirty();
}
void Text::SetSupportRichText(bool value) {
    _richText = value;
    _charsDirty = true;
    Dirty();
}
void Text::SetResizeTextForBestFit(bool value) {
    _bestFit = value;
    Dirty();
}
void Text::SetResizeTextMinSize(int size) {
    _minSize = std::max(1, size);
    Dirty();
}
void Text::SetResizeTextMaxSize(int size) {
    _maxSize = std::max(1, size);
    Dirty();
}

// Atlas coordinates are baked into the mesh, so it is tied to the atlas generation it was built
// from.
bool Text::MeshStale() const { return _meshGeneration != FontLibrary::Get().Generation(); }

std::shared_ptr<Texture> Text::MainTexture() const { return FontLibrary::Get().Atlas(); }

float Text::PixelsPerUnit() const {
    // Glyphs are rasterised at the size they appear on screen, so they stay sharp.
    Canvas* c = GetCanvas();
    float s = c ? c->ScaleFactor() : 1.0f;
    // Callers divide by this, so a zero or negative scale counts as 1.
    return s > 0.0f ? s : 1.0f;
}

std::vector<int> Text::Chain() const {
    std::vector<int> chain;
    // The label's own font leads the chain, and LayoutText takes line metrics from the first
    // entry. Fallbacks follow in order, without duplicates.
    if (_font && _font->LibraryId() >= 0) chain.push_back(_font->LibraryId());
    for (const auto& p : Font::FallbackChain()) {
        int id = FontLibrary::Get().Register(p);
        if (id >= 0 && std::find(chain.begin(), chain.end(), id) == chain.end()) chain.push_back(id);
    }
    return chain;
}

bool Text::Fits(int px, float widthPx, float heightPx) {
    TextLayoutSettings s{Chain(), px, _bold, _lineSpacing, _hWrap == HorizontalWrapMode::Wrap, widthPx};
    LayoutText(_chars, s, _scratch);
    // The 0.01 slack absorbs float rounding when text fits exactly. Width is tested even with
    // wrapping off, so best fit also shrinks long lines.
    return _scratch.height <= heightPx + 0.01f && _scratch.width <= widthPx + 0.01f;
}

void Text::Relayout(float width, float height, float ppu) {
    if (_charsDirty) {
        _chars = ParseRichText(_text, _richText);
        _charsDirty = false;
    }
    float widthPx = width * ppu, heightPx = height * ppu;
    int px = int(std::lround(float(_fontSize) * ppu));
    if (_bestFit) {
        // Largest size that fits, found by bisection over whole canvas-unit sizes.
        int lo = std::min(_minSize, _maxSize), hi = std::max(_minSize, _maxSize);
        int best = lo;
        // With 10..40 the first try is 25; a fit moves lo to 26, a miss moves hi to 24. best
        // starts at the minimum, which is used when no size fits.
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            if (Fits(int(std::lround(float(mid) * ppu)), widthPx, heightPx)) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        px = int(std::lround(float(best) * ppu));
    }
    // A small canvas scale can round the size to 0, hence the floor of 1.
    TextLayoutSettings s{Chain(), std::max(px, 1), _bold, _lineSpacing, _hWrap == HorizontalWrapMode::Wrap,
                         widthPx};
    LayoutText(_chars, s, _layout);
    _visibleLines = int(_layout.lines.size());
    // Whole lines are dropped from the end, possibly all of them. Only the count shrinks: the
    // glyphs stay in _layout, and its height still covers the full text.
    if (_vWrap == VerticalWrapMode::Truncate)
        while (_visibleLines > 0 && _layout.HeightOfLines(_visibleLines) > heightPx + 0.01f) --_visibleLines;
    _layoutWidth = width;
    _layoutHeight = height;
    _layoutPpu = ppu;
    _layoutDirty = false;
}

const TextLayout& Text::Layout() {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->RectInSelf() : Rect{};
    float ppu = PixelsPerUnit();
    // Resizing the rectangle or rescaling the canvas does not go through Dirty, so both are caught
    // by comparing with the inputs of the last Relayout.
    if (_layoutDirty || _charsDirty || r.width != _layoutWidth || r.height != _layoutHeight || ppu != _layoutPpu)
        Relayout(r.width, r.height, ppu);
    return _layout;
}

int Text::CachedFontSize() {
    const TextLayout& l = Layout();
    // Converts back from pixels: size 25 at scale 1.5 is laid out at 38 pixels, and 38 / 1.5
    // rounds to 25.
    return int(std::lround(float(l.px) / _layoutPpu));
}

int Text::LineCount() {
    Layout();
    return _visibleLines;
}

float Text::PreferredWidth() {
    if (_charsDirty) {
        _chars = ParseRichText(_text, _richText);
        _charsDirty = false;
    }
    float ppu = PixelsPerUnit();
    if (_prefWidth >= 0.0f && ppu == _prefWidthPpu) return _prefWidth;
    // With wrapping off only newlines break lines, so this is the width of the longest line. It
    // uses _fontSize even under best fit.
    TextLayoutSettings s{Chain(), int(std::lround(float(_fontSize) * ppu)), _bold, _lineSpacing, false, 0.0f};
    LayoutText(_chars, s, _scratch);
    _prefWidth = _scratch.width / ppu;
    _prefWidthPpu = ppu;
    return _prefWidth;
}

int Text::CharacterCount() {
    if (_charsDirty) {
        _chars = ParseRichText(_text, _richText);
        _charsDirty = false;
    }
    return int(_chars.size());
}

void Text::SetCharacterTransform(int index, const CharacterTransform& t) {
    if (index < 0) return;
    // Indices count parsed characters, not bytes of the text. Entries added to fill a gap are
    // defaults, which leave their characters unchanged.
    if (size_t(index) >= _charTransforms.size()) _charTransforms.resize(size_t(index) + 1);
    _charTransforms[size_t(index)] = t;
    SetVerticesDirty();
}

CharacterTransform Text::GetCharacterTransform(int index) const {
    return index >= 0 && size_t(index) < _charTransforms.size() ? _charTransforms[size_t(index)] : CharacterTransform{};
}

void Text::ResetCharacterTransforms() {
    if (_charTransforms.empty()) return;
    _charTransforms.clear();
    SetVerticesDirty();
}

float Text::PreferredHeight() {
    const TextLayout& l = Layout();
    // Includes lines that truncation hides, wrapped at the rectangle's current width.
    return l.height / _layoutPpu;
}

void Text::PopulateMesh(UIMesh& mesh) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const TextLayout& l = Layout();
    FontLibrary& lib = FontLibrary::Get();
    Rect r = rt->RectInSelf();
    const float inv = 1.0f / _layoutPpu;
    int lines = _visibleLines;
    float blockHeight = l.HeightOfLines(lines) * inv;
    int a = int(_alignment);
    // The anchors are listed row by row, three to a row: MiddleRight is 5, giving column 2 and row
    // 1.
    int col = a % 3, row = a / 3;
    float top = r.y + r.height;  // upper
    // y grows upwards. In a rectangle from 0 to 100, a block 40 high has its top at 70 when
    // centred and at 40 when at the bottom.
    if (row == 1) top = r.y + (r.height + blockHeight) * 0.5f;
    else if (row == 2) top = r.y + blockHeight;
    // Whole pixels keep glyphs sharp.
    auto snap = [&](float v) { return std::round(v * _layoutPpu) * inv; };
    const float atlasSize = float(lib.AtlasSize());
    const Color& base = GetColor();
    // Read before any glyph is rasterised: if the generation changes during the loop, the stored
    // one no longer matches and MeshStale reports it.
    _meshGeneration = lib.Generation();
    for (int li = 0; li < lines; ++li) {
        const TextLine& line = l.lines[size_t(li)];
        float lw = line.width * inv;
        float x0 = r.x;
        if (col == 1) x0 = r.x + (r.width - lw) * 0.5f;
        else if (col == 2) x0 = r.x + r.width - lw;
        float baseline = snap(top - (float(l.ascent) + l.lineHeight * float(li)) * inv);
        x0 = snap(x0);
        for (int gi = line.first; gi < line.first + line.count; ++gi) {
            const PlacedGlyph& pg = l.glyphs[size_t(gi)];
            const GlyphInfo& g = lib.RasterGlyph(pg.font, l.px, pg.bold, pg.codepoint);
            // Glyphs without a bitmap need no quad; the layout has already counted their advance.
            if (g.w == 0 || g.h == 0) continue;
            // A markup colour replaces the label's colour but is still multiplied by its alpha, so
            // coloured words fade with the label.
            Color c = pg.hasColor ? Color(pg.color.r, pg.color.g, pg.color.b, pg.color.a * base.a) : base;
            float gx = snap(x0 + (pg.x + float(g.offsetX)) * inv);
            float gTop = baseline + float(g.offsetY) * inv;
            Vector2 pMin(gx, gTop - float(g.h) * inv), pMax(gx + float(g.w) * inv, gTop);
            Vector2 uvMin(float(g.x) / atlasSize, float(g.y) / atlasSize);
            Vector2 uvMax(float(g.x + g.w) / atlasSize, float(g.y + g.h) / atlasSize);
            if (size_t(pg.index) < _charTransforms.size()) {
                // Animated character: scale and turn about its centre on the baseline, then move.
                const CharacterTransform& ct = _charTransforms[size_t(pg.index)];
                float adv = float(lib.Glyph(pg.font, l.px, pg.bold, pg.codepoint).advance) * inv;
                Vector2 pivot(x0 + pg.x * inv + adv * 0.5f, baseline);
                float rad = ct.rotation * Mathf::Deg2Rad, cs = std::cos(rad), sn = std::sin(rad);
                Vector2 p[4] = {pMin, {pMin.x, pMax.y}, pMax, {pMax.x, pMin.y}};
                for (Vector2& q : p) {
                    Vector2 d = (q - pivot) * ct.scale;
                    q = pivot + Vector2(d.x * cs - d.y * sn, d.x * sn + d.y * cs) + ct.offset;
                }
                // Same corner order as p, so each vertex keeps its own texture corner.
                Vector2 uv[4] = {uvMin, {uvMin.x, uvMax.y}, uvMax, {uvMax.x, uvMin.y}};
                Color cc = c;
                cc.a *= ct.alpha;
                mesh.AddQuad(p, uv, cc);
                continue;
            }
            mesh.AddQuad(pMin, pMax, uvMin, uvMax, c);
        }
    }
}

}  // namespace engine::ui
