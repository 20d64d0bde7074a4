/*
 * Turns marked-up UTF-8 labels into a flat list of characters that each carry their own style.
 * ParseRichText decodes the text to code points first, then scans once while tracking the open
 * bold and colour tags, and ParseColor reads the colour values. StripRichText runs the same parser
 * and encodes the surviving characters again, so displayed and stripped text agree on what counts
 * as a tag.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>

namespace engine::ui {

// The lead byte gives the sequence length and the top bits, and each continuation byte adds six
// more. For E2 82 AC the value grows from 0x2 to 0x82 to 0x20AC.
std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp = 0xFFFD;
        int len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c >> 4) == 0xE) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c >> 3) == 0x1E) {
            len = 4;
            cp = c & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // A sequence cut off by the end of the text yields a single U+FFFD and ends decoding,
        // which also keeps the loop below within the string.
        if (i + size_t(len) > s.size()) {
            out.push_back(0xFFFD);
            break;
        }
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((cc >> 6) != 0x2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so the byte that broke the sequence is examined again
            // and may start a valid character.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(len);
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t cp : text) {
        if (cp < 0x80) {
            out.push_back(char(cp));
        } else if (cp < 0x800) {
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (cp >> 18)));
            out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    const char* name;
    uint32_t rgb;
};
constexpr NamedColor kNames[] = {
    {"aqua", 0x00FFFF},    {"black", 0x000000},  {"blue", 0x0000FF},    {"brown", 0xA52A2A},
    {"cyan", 0x00FFFF},    {"darkblue", 0x0000A0}, {"fuchsia", 0xFF00FF}, {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},   {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},
    {"magenta", 0xFF00FF}, {"maroon", 0x800000}, {"navy", 0x000080},    {"olive", 0x808000},
    {"orange", 0xFFA500},  {"purple", 0x800080}, {"red", 0xFF0000},     {"silver", 0xC0C0C0},
    {"teal", 0x008080},    {"white", 0xFFFFFF},  {"yellow", 0xFFFF00},
};
}  // namespace

std::optional<Color> ParseColor(std::string_view v) {
    // Matching single or double quotes are dropped, so color="red" works like color=red.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') {
        std::string_view hex = v.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        // Alpha starts at 1, so the six-digit form is opaque.
        float ch[4] = {1, 1, 1, 1};
        for (size_t k = 0; k < hex.size() / 2; ++k) {
            int hi = HexDigit(hex[2 * k]), lo = HexDigit(hex[2 * k + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // "#ff8000" gives 1, about 0.502 and 0.
            ch[k] = float(hi * 16 + lo) / 255.0f;
        }
        return Color(ch[0], ch[1], ch[2], ch[3]);
    }
    // Names match in any letter case; an unknown name returns nullopt, which makes the parser show
    // the tag as text.
    std::string lower(v);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const auto& n : kNames)
        if (lower == n.name)
            return Color(float((n.rgb >> 16) & 0xFF) / 255.0f, float((n.rgb >> 8) & 0xFF) / 255.0f,
                         float(n.rgb & 0xFF) / 255.0f, 1.0f);
    return std::nullopt;
}

std::vector<StyledChar> ParseRichText(std::string_view text, bool rich) {
    std::u32string cps = DecodeUtf8(text);
    std::vector<StyledChar> out;
    out.reserve(cps.size());
    // Open colours form a stack, so closing an inner one restores the outer one. Bold needs only a
    // counter, as nested bold tags look the same.
    std::vector<Color> colors;
    int boldDepth = 0;
    auto emit = [&](char32_t cp) {
        StyledChar sc;
        sc.codepoint = cp;
        sc.bold = boldDepth > 0;
        if (!colors.empty()) {
            sc.hasColor = true;
            sc.color = colors.back();
        }
        out.push_back(sc);
    };
    for (size_t i = 0; i < cps.size(); ++i) {
        if (!rich || cps[i] != U'<') {
            emit(cps[i]);
            continue;
        }
        size_t close = cps.find(U'>', i + 1);
        // Without a later '>' this cannot be a tag, so the '<' is plain text.
        if (close == std::u32string::npos) {
            emit(cps[i]);
            continue;
        }
        // Tag names are compared exactly, so <B> is not recognised.
        std::string tag = EncodeUtf8(std::u32string_view(cps).substr(i + 1, close - i - 1));
        bool handled = true;
        if (tag == "b") {
            ++boldDepth;
        } else if (tag == "/b") {
            // A closing tag with nothing open is not consumed and appears as written.
            if (boldDepth > 0) --boldDepth;
            else handled = false;
        } else if (tag.rfind("color=", 0) == 0) {
            if (auto c = ParseColor(std::string_view(tag).substr(6))) colors.push_back(*c);
            else handled = false;
        } else if (tag == "/color") {
            if (!colors.empty()) colors.pop_back();
            else handled = false;
        } else {
            handled = false;
        }
        if (!handled) {
            // Only the '<' is emitted, and scanning resumes right after it, so a real tag further
            // in still works: "<x<b>" shows "<x" and then turns bold on.
            emit(cps[i]);
            continue;
        }
        // Continues at the '>', which the loop's increment then steps over.
        i = close;
    }
    return out;
}

std::string StripRichText(std::string_view text) {
    auto chars = ParseRichText(text, true);
    std::u32string cps;
    cps.reserve(chars.size());
    for (auto& c : chars) cps.push_back(c.codepoint);
    return EncodeUtf8(cps);
}

}  // namespace engine::ui
