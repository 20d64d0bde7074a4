#include "engine/ui/TextGenerator.h"

#include "engine/ui/FontLibrary.h"

#include <algorithm>

namespace engine::ui {

bool IsWrapByCharacter(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF)     // CJK radicals, punctuation, kana, ideographs
           || (c >= 0xAC00 && c <= 0xD7AF)  // Hangul syllables
           || (c >= 0x1100 && c <= 0x11FF)  // Hangul jamo
           || (c >= 0xF900 && c <= 0xFAFF)  // compatibility ideographs
           || (c >= 0xFF00 && c <= 0xFFEF)  // full-width forms
           || (c >= 0x20000 && c <= 0x2FFFF);
}

namespace {
// Characters that may not begin a line (closing punctuation, small kana, prolonged sound mark).
bool NoLineStart(char32_t c) {
    static constexpr char32_t kList[] = U"、。，．・：；？！）」』】〉》〕｝］ー々ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ"
                                        U"！），．：；？］｝,.!?;:)]}%";
    for (char32_t k : kList)
        if (k && k == c) return true;
    return false;
}
// Characters that may not end a line (opening brackets).
bool NoLineEnd(char32_t c) {
    static constexpr char32_t kList[] = U"（「『【〈《〔｛［([{";
    for (char32_t k : kList)
        if (k && k == c) return true;
    return false;
}
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }
}  // namespace

float TextLayout::HeightOfLines(int n) const {
    if (n <= 0) return 0.0f;
    return lineHeight * float(n - 1) + float(ascent - descent);
}

void LayoutText(const std::vector<StyledChar>& chars, const TextLayoutSettings& s, TextLayout& out) {
    FontLibrary& lib = FontLibrary::Get();
    out.glyphs.clear();
    out.lines.clear();
    out.px = s.px;
    int primary = s.chain.empty() ? -1 : s.chain.front();
    FaceMetrics m = lib.Metrics(primary, s.px, s.bold);
    out.ascent = m.ascent;
    out.descent = m.descent;
    out.lineHeight = float(m.lineSkip) * s.lineSpacing;
    out.width = 0.0f;

    const size_t n = chars.size();
    std::vector<float> adv(n, 0.0f);
    std::vector<int> font(n);
    for (size_t i = 0; i < n; ++i) {
        char32_t cp = chars[i].codepoint;
        font[i] = cp == U'\n' ? primary : lib.Pick(s.chain, s.px, s.bold || chars[i].bold, cp);
    }
    // Shape runs of one font and weight (a newline ends a run).
    std::u32string run;
    for (size_t i = 0; i < n;) {
        if (chars[i].codepoint == U'\n') {
            ++i;
            continue;
        }
        bool bold = s.bold || chars[i].bold;
        size_t j = i;
        run.clear();
        while (j < n && chars[j].codepoint != U'\n' && font[j] == font[i] && (s.bold || chars[j].bold) == bold)
            run.push_back(chars[j++].codepoint);
        lib.ShapeAdvances(font[i], s.px, bold, run.data(), run.size(), &adv[i]);
        i = j;
    }

    // May a line break before character i (i > 0)?
    auto breakBefore = [&](size_t i) {
        char32_t prev = chars[i - 1].codepoint, cur = chars[i].codepoint;
        if (IsSpace(cur)) return false;  // spaces hang at the end of the line
        if (NoLineStart(cur) || NoLineEnd(prev)) return false;
        if (IsSpace(prev)) return true;
        return IsWrapByCharacter(prev) || IsWrapByCharacter(cur);
    };

    const bool wrap = s.wrap && s.maxWidth > 0.0f;
    size_t start = 0;
    while (start <= n) {
        // One line from `start`: advance until the width limit, a newline or the end.
        size_t end = start;
        float x = 0.0f;
        size_t lastBreak = 0;  // break position (> start) seen so far, 0 = none
        bool newline = false;
        while (end < n) {
            char32_t cp = chars[end].codepoint;
            if (cp == U'\n') {
                newline = true;
                break;
            }
            if (end > start && breakBefore(end)) lastBreak = end;
            if (wrap && !IsSpace(cp) && x + adv[end] > s.maxWidth && end > start) {
                if (lastBreak > start) end = lastBreak;  // back to the last break opportunity
                break;                                    // else break inside the word
            }
            x += adv[end];
            ++end;
        }
        TextLine line;
        line.first = int(out.glyphs.size());
        float pen = 0.0f, inkWidth = 0.0f;
        for (size_t i = start; i < end; ++i) {
            PlacedGlyph g;
            g.codepoint = chars[i].codepoint;
            g.font = font[i];
            g.bold = s.bold || chars[i].bold;
            g.hasColor = chars[i].hasColor;
            g.color = chars[i].color;
            g.index = int(i);
            g.x = pen;
            g.line = int(out.lines.size());
            out.glyphs.push_back(g);
            pen += adv[i];
            if (!IsSpace(chars[i].codepoint)) inkWidth = pen;
        }
        line.count = int(out.glyphs.size()) - line.first;
        line.width = inkWidth;
        out.width = std::max(out.width, inkWidth);
        out.lines.push_back(line);
        if (newline) {
            start = end + 1;
            if (start > n) break;
            continue;
        }
        if (end >= n) break;
        // Skip the spaces the break swallowed.
        start = end;
        while (start < n && IsSpace(chars[start].codepoint)) ++start;
        if (start >= n) break;
    }
    out.height = out.HeightOfLines(int(out.lines.size()));
}

}  // namespace engine::ui
