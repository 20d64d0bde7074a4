#pragma once
// Inside the text system: open font faces per pixel size, glyph metrics, and the glyph atlas
// (one texture; glyphs are rasterised once and kept; when it fills up it grows, and once at its
// largest it is rebuilt).
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Texture;
}

namespace engine::ui {

struct FaceMetrics {
    int ascent = 0;
    int descent = 0;  ///< negative
    int height = 0;
    int lineSkip = 0;
};

struct GlyphInfo {
    bool provided = false;
    int advance = 0;
    // Atlas placement, valid when rastered in the current atlas generation.
    uint64_t generation = 0;
    int x = 0, y = 0, w = 0, h = 0;  ///< atlas pixels, lower-left corner
    int offsetX = 0;                 ///< left edge relative to the pen
    int offsetY = 0;                 ///< top edge above the baseline
};

class FontLibrary {
public:
    static FontLibrary& Get();

    /// Opens a font file once; -1 (after one log line) when it cannot be read.
    int Register(const std::string& path);
    const std::string& PathOf(int id) const;

    FaceMetrics Metrics(int font, int px, bool bold);
    /// Metrics of a character (cached).
    const GlyphInfo& Glyph(int font, int px, bool bold, char32_t cp);
    /// The same, rasterised into the atlas (cached).
    const GlyphInfo& RasterGlyph(int font, int px, bool bold, char32_t cp);
    /// Shapes a run of characters in one font (HarfBuzz: kerning and positioning; ligatures
    /// off so every character keeps its own glyph) and writes each character's advance in
    /// pixels. Falls back to the glyphs' own advances when the font cannot be shaped.
    void ShapeAdvances(int font, int px, bool bold, const char32_t* cps, size_t count, float* advances);

    /// First font of the chain that has the character (the first one when none has it).
    int Pick(const std::vector<int>& chain, int px, bool bold, char32_t cp);

    const std::shared_ptr<Texture>& Atlas();
    /// Bumped whenever the atlas is cleared (labels then rebuild their meshes).
    uint64_t Generation() const { return _generation; }
    int AtlasSize() const { return _atlasSize; }

    /// Empties the atlas (tests and the overflow path).
    void ClearAtlas();

private:
    FontLibrary();
    struct Impl;
    Impl* _impl;
    std::shared_ptr<Texture> _atlas;
    uint64_t _generation = 1;
    // The atlas starts small (one language's interface fits) and doubles when it fills.
    static constexpr int kMaxAtlasSize = 2048;
    int _atlasSize = 512;
};

}  // namespace engine::ui
