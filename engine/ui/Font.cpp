/*
 * Loads font files, measures and shapes text, and packs rasterised glyphs into one shared atlas
 * texture. Font is a light handle that holds an id; the data sits in FontLibrary, whose Register
 * turns a path into that id and whose caches are keyed by font, pixel size and weight. Glyph gives
 * metrics only, while RasterGlyph builds on it and adds an atlas placement that holds for the
 * current generation. Clearing the atlas raises the generation, which makes every stored placement
 * stale at once without touching the glyph cache.
 */
#include "engine/ui/Font.h"

#include "engine/scene/AssetDatabase.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <hb.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <unordered_map>

namespace engine::ui {

namespace {
// A function-local static, so the list exists whenever it is first asked for, even during the
// start-up of other statics.
std::vector<std::string>& Chain() {
    static std::vector<std::string> chain{
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    };
    return chain;
}

std::string Resolve(const std::string& path) { return AssetDatabase::LocateFile(path); }
}  // namespace

// ---- font library ----------------------------------------------------------------------

struct FontLibrary::Impl {
    // One entry per path ever registered, including files that failed. Its index in files is the
    // font id, so entries must not be removed or reordered.
    struct FontFile {
        std::string path;
        bool ok = false;
        hb_font_t* shaper = nullptr;  ///< made on first use
        // Set on the first attempt, so a file that cannot be shaped is not read again on every
        // call.
        bool shaperTried = false;
    };
    std::vector<FontFile> files;
    std::map<std::string, int> byPath;
    // Null faces are stored too, so a size that failed to open is not retried.
    std::unordered_map<uint64_t, TTF_Font*> faces;
    std::unordered_map<uint64_t, GlyphInfo> glyphs;
    // Shelf packer
    int shelfX = 1, shelfY = 1, shelfH = 0;
    std::vector<uint8_t> scratch;

    static uint64_t FaceKey(int font, int px, bool bold) {
        // Size takes the low 16 bits, bold bit 16, and the font id starts at bit 20. Font 2 at 16
        // pixels in bold gives 0x210010.
        return (uint64_t(uint32_t(font)) << 20) | (uint64_t(bold) << 16) | uint64_t(px & 0xFFFF);
    }
    static uint64_t GlyphKey(int font, int px, bool bold, char32_t cp) {
        // 21 bits hold every Unicode code point, so the character never runs into the face part of
        // the key.
        return (FaceKey(font, px, bold) << 21) | uint64_t(cp & 0x1FFFFF);
    }
    // Opens a face on first use for each size and weight. Returns nullptr for an id out of range
    // or a file that failed to register; callers then use substitute values.
    TTF_Font* Face(int font, int px, bool bold) {
        if (font < 0 || font >= int(files.size()) || !files[size_t(font)].ok) return nullptr;
        // Clamped before the key is built, so sizes of zero or less share the one-pixel face.
        px = std::max(px, 1);
        uint64_t key = FaceKey(font, px, bold);
        auto it = faces.find(key);
        if (it != faces.end()) return it->second;
        TTF_Font* f = TTF_OpenFont(files[size_t(font)].path.c_str(), px);
        if (f && bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
        faces.emplace(key, f);
        return f;
    }
};

FontLibrary& FontLibrary::Get() {
    // Kept for the whole run: glyphs and faces are shared by every label.
    static FontLibrary* lib = new FontLibrary();
    return *lib;
}

FontLibrary::FontLibrary() : _impl(new Impl()) {
    // The check avoids a second initialisation when SDL_ttf is already running.
    if (!TTF_WasInit() && TTF_Init() != 0) Log::Error("Text: TTF_Init failed: {}", TTF_GetError());
}

// Opens the file once as a probe and closes it again; the faces used for text are opened later by
// Face. A failed path is remembered as well, so asking again returns -1 without another log line.
int FontLibrary::Register(const std::string& path) {
    auto it = _impl->byPath.find(path);
    if (it != _impl->byPath.end()) return _impl->files[size_t(it->second)].ok ? it->second : -1;
    Impl::FontFile file{path, false};
    if (TTF_Font* probe = TTF_OpenFont(path.c_str(), 16)) {
        file.ok = true;
        TTF_CloseFont(probe);
    } else {
        Log::Error("Text: cannot load font '{}' ({}); using the fallback font", path, TTF_GetError());
    }
    int id = int(_impl->files.size());
    _impl->files.push_back(file);
    _impl->byPath[path] = id;
    return file.ok ? id : -1;
}

const std::string& FontLibrary::PathOf(int id) const { return _impl->files.at(size_t(id)).path; }

FaceMetrics FontLibrary::Metrics(int font, int px, bool bold) {
    FaceMetrics m;
    if (TTF_Font* f = _impl->Face(font, px, bold)) {
        m.ascent = TTF_FontAscent(f);
        m.descent = TTF_FontDescent(f);
        m.height = TTF_FontHeight(f);
        m.lineSkip = TTF_FontLineSkip(f);
    } else {
        // Estimates that keep the layout going without a face: 20 pixels give an ascent of 16, a
        // descent of -4 and a line height of 20.
        m.ascent = px * 4 / 5;
        m.descent = -px / 5;
        m.height = m.lineSkip = px;
    }
    return m;
}

// The reference stays valid as more glyphs are added, since unordered_map does not move its
// elements and nothing here erases them. Without a face the entry has provided false and an
// advance of 0.
const GlyphInfo& FontLibrary::Glyph(int font, int px, bool bold, char32_t cp) {
    uint64_t key = Impl::GlyphKey(font, px, bold, cp);
    auto it = _impl->glyphs.find(key);
    if (it != _impl->glyphs.end()) return it->second;
    GlyphInfo g;
    if (TTF_Font* f = _impl->Face(font, px, bold)) {
        g.provided = TTF_GlyphIsProvided32(f, Uint32(cp)) != 0;
        int minx, maxx, miny, maxy, adv;
        if (TTF_GlyphMetrics32(f, Uint32(cp), &minx, &maxx, &miny, &maxy, &adv) == 0) g.advance = adv;
    }
    return _impl->glyphs.emplace(key, g).first->second;
}

// Expects room for count values in advances. The shaper is shared by all sizes of a file, so its
// scale has to be set again on each call before shaping.
void FontLibrary::ShapeAdvances(int font, int px, bool bold, const char32_t* cps, size_t count, float* advances) {
    hb_font_t* hb = nullptr;
    if (font >= 0 && font < int(_impl->files.size()) && _impl->files[size_t(font)].ok) {
        auto& file = _impl->files[size_t(font)];
        if (!file.shaperTried) {
            file.shaperTried = true;
            hb_blob_t* blob = hb_blob_create_from_file(file.path.c_str());
            if (hb_blob_get_length(blob) > 0) {
                hb_face_t* face = hb_face_create(blob, 0);
                file.shaper = hb_font_create(face);
                // The font holds its own reference to the face, and the face to the blob, so both
                // local references can be dropped here.
                hb_face_destroy(face);
            }
            hb_blob_destroy(blob);
        }
        hb = file.shaper;
    }
    // Must be zeroed first, because the shaped advances are added up per character below.
    for (size_t i = 0; i < count; ++i) advances[i] = 0.0f;
    if (!hb) {
        for (size_t i = 0; i < count; ++i) advances[i] = float(Glyph(font, px, bold, cps[i]).advance);
        return;
    }
    // SDL_ttf sizes fonts so that one em is `px` pixels; HarfBuzz positions in 1/64 pixel.
    hb_font_set_scale(hb, px * 64, px * 64);
    hb_buffer_t* buf = hb_buffer_create();
    hb_buffer_add_utf32(buf, reinterpret_cast<const uint32_t*>(cps), int(count), 0, int(count));
    hb_buffer_guess_segment_properties(buf);
    static const hb_feature_t kFeatures[] = {
        {HB_TAG('l', 'i', 'g', 'a'), 0, 0, unsigned(-1)},
        {HB_TAG('c', 'l', 'i', 'g'), 0, 0, unsigned(-1)},
        {HB_TAG('d', 'l', 'i', 'g'), 0, 0, unsigned(-1)},
    };
    hb_shape(hb, buf, kFeatures, 3);
    unsigned n = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
    // The cluster is the index of the source character. Glyphs that share one add up on that
    // character, and a character merged into another's cluster keeps 0. An x_advance of 640 adds
    // 10 pixels.
    for (unsigned g = 0; g < n; ++g)
        if (info[g].cluster < count) advances[info[g].cluster] += float(pos[g].x_advance) / 64.0f;
    hb_buffer_destroy(buf);
    if (bold) {
        // Emboldening widens each glyph by what SDL_ttf adds to its advance.
        for (size_t i = 0; i < count; ++i)
            advances[i] += float(Glyph(font, px, true, cps[i]).advance - Glyph(font, px, false, cps[i]).advance);
    }
}

// Negative ids are skipped in the search, but the first entry is returned as it is when no font
// has the character. An empty chain gives -1.
int FontLibrary::Pick(const std::vector<int>& chain, int px, bool bold, char32_t cp) {
    for (int f : chain)
        if (f >= 0 && Glyph(f, px, bold, cp).provided) return f;
    return chain.empty() ? -1 : chain.front();
}

const std::shared_ptr<Texture>& FontLibrary::Atlas() {
    if (!_atlas) _atlas = Texture::Create(_atlasSize, _atlasSize);
    return _atlas;
}

void FontLibrary::ClearAtlas() {
    // Before the texture exists only the packer is reset; Atlas later creates it at the size then
    // current.
    if (_atlas) _atlas->Resize(_atlasSize, _atlasSize);
    _impl->shelfX = _impl->shelfY = 1;
    _impl->shelfH = 0;
    ++_generation;
}

// Blank characters and failed renders are also marked with the current generation and a zero size,
// so they are not tried again until the atlas is cleared.
const GlyphInfo& FontLibrary::RasterGlyph(int font, int px, bool bold, char32_t cp) {
    // Fills in the metrics first; otherwise the lookup below would create an empty entry without
    // them.
    Glyph(font, px, bold, cp);
    GlyphInfo& g = _impl->glyphs[Impl::GlyphKey(font, px, bold, cp)];
    if (g.generation == _generation) return g;
    g.generation = _generation;
    g.w = g.h = 0;
    TTF_Font* f = _impl->Face(font, px, bold);
    if (!f || cp == U' ' || cp == U'\n' || cp == U'\t' || cp == 0x3000) return g;
    SDL_Surface* s = TTF_RenderGlyph32_Blended(f, Uint32(cp), SDL_Color{255, 255, 255, 255});
    if (!s) return g;
    // Trim to the inked box. The surface's row `ascent` is the baseline and its column 0 is
    // the pen, moved left by a negative left bearing.
    int top = -1, bottom = -1, left = s->w, right = -1;
    SDL_LockSurface(s);
    const uint8_t* px8 = static_cast<const uint8_t*>(s->pixels);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (px8[y * s->pitch + x * 4 + 3]) {
                if (top < 0) top = y;
                bottom = y;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    if (top >= 0) {
        int w = right - left + 1, h = bottom - top + 1;
        int size = Atlas()->Width();
        // Starts a new shelf below the tallest glyph when the row is full. At a size of 512, a
        // 12-pixel glyph at x 500 needs 513 and moves down.
        if (_impl->shelfX + w + 1 > size) {
            _impl->shelfX = 1;
            _impl->shelfY += _impl->shelfH + 1;
            _impl->shelfH = 0;
        }
        if (_impl->shelfY + h + 1 > size) {
            // Full: grow (up to the largest size) or start over; labels notice the new
            // generation and rasterise again.
            SDL_UnlockSurface(s);
            // Freed before the retry, which renders the glyph afresh.
            SDL_FreeSurface(s);
            if (_atlasSize < kMaxAtlasSize) _atlasSize *= 2;
            ClearAtlas();
            // ClearAtlas raised the generation, so the mark set above is out of date and the retry
            // does not stop at the early return.
            return RasterGlyph(font, px, bold, cp);
        }
        auto& buf = _impl->scratch;
        // Colour bytes stay at 255; only the alpha is copied from the surface.
        buf.assign(size_t(w * h * 4), 255);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                buf[size_t((y * w + x) * 4 + 3)] = px8[(top + y) * s->pitch + (left + x) * 4 + 3];
        int minx = 0, maxx, miny, maxy, adv;
        TTF_GlyphMetrics32(f, Uint32(cp), &minx, &maxx, &miny, &maxy, &adv);
        g.x = _impl->shelfX;
        g.y = _impl->shelfY;
        g.w = w;
        g.h = h;
        // With a left bearing of -2 and ink from column 0 the offset is -2. With an ascent of 20
        // and ink from row 5, offsetY is 15.
        g.offsetX = std::min(0, minx) + left;
        g.offsetY = TTF_FontAscent(f) - top;
        _atlas->SetPixels(g.x, g.y, w, h, buf.data(), 0, true);
        // The extra pixel keeps neighbouring glyphs apart.
        _impl->shelfX += w + 1;
        _impl->shelfH = std::max(_impl->shelfH, h);
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return g;
}

// ---- fonts -------------------------------------------------------------------------------

void Font::SetFallbackChain(std::vector<std::string> paths) { Chain() = std::move(paths); }
const std::vector<std::string>& Font::FallbackChain() { return Chain(); }

// Takes the first chain entry that loads and keeps it for the whole run, so a chain set after the
// first call does not change it. If none loads, the font has id -1 and text uses estimated
// metrics.
std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font = [] {
        for (const auto& p : Chain()) {
            int id = FontLibrary::Get().Register(p);
            if (id >= 0) return std::make_shared<Font>(p, id, false);
        }
        return std::make_shared<Font>(std::string(), -1, true);
    }();
    return font;
}

std::shared_ptr<Font> Font::Load(const std::string& path) {
    // Keyed by the path as requested, not as resolved. Two spellings of one file give two Font
    // objects that share a library id.
    static std::map<std::string, std::shared_ptr<Font>> cache;
    auto it = cache.find(path);
    if (it != cache.end()) return it->second;
    std::string resolved = Resolve(path);
    int id = FontLibrary::Get().Register(resolved);
    std::shared_ptr<Font> font;
    if (id >= 0) font = std::make_shared<Font>(resolved, id, false);
    else font = std::make_shared<Font>(resolved, Default()->LibraryId(), true);
    cache[path] = font;
    return font;
}

}  // namespace engine::ui
