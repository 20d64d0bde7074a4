#pragma once
// Lays out styled characters into lines: per-character font choice along the fallback chain,
// word wrapping (and wrapping between any two CJK characters, minding the characters that may
// not start or end a line), line spacing, and the fitting of a size between a minimum and a
// maximum. Units are font pixels; the label converts to canvas units.
#include "engine/ui/RichText.h"

#include <vector>

namespace engine::ui {

struct TextLayoutSettings {
    std::vector<int> chain;     ///< font library ids, the label's font first
    int px = 14;                ///< font size in pixels
    bool bold = false;          ///< whole label bold
    float lineSpacing = 1.0f;   ///< multiple of the font's line height
    bool wrap = true;
    float maxWidth = 0.0f;      ///< wrap width in pixels (when wrapping)
};

struct PlacedGlyph {
    char32_t codepoint = 0;
    int font = -1;
    bool bold = false;
    bool hasColor = false;
    Color color{1.0f};
    int index = 0;    ///< position in the styled input
    float x = 0.0f;   ///< pen position from the line's start
    int line = 0;
};

struct TextLine {
    int first = 0;      ///< first glyph in PlacedGlyph order
    int count = 0;
    float width = 0.0f; ///< without trailing spaces
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<TextLine> lines;
    int px = 0;
    int ascent = 0;
    int descent = 0;         ///< negative
    float lineHeight = 0.0f; ///< baseline to baseline
    float width = 0.0f;      ///< widest line
    float height = 0.0f;     ///< first line's top to last line's bottom

    /// Height of the first `n` lines.
    float HeightOfLines(int n) const;
};

/// Whether a character is one of the scripts wrapped by character (CJK ideographs, kana,
/// Hangul, full-width forms).
bool IsWrapByCharacter(char32_t cp);

void LayoutText(const std::vector<StyledChar>& chars, const TextLayoutSettings& settings, TextLayout& out);

}  // namespace engine::ui
