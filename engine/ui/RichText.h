#pragma once
// The small rich-text markup labels understand: <color=#rrggbb>, <color=#rrggbbaa>,
// <color=name> ... </color> and <b> ... </b>, nestable. Anything else that looks like a tag is
// shown as written.
#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

struct StyledChar {
    char32_t codepoint = 0;
    bool bold = false;
    bool hasColor = false;  ///< false: the label's own colour
    Color color{1.0f};
};

/// Decodes UTF-8 (invalid bytes become U+FFFD).
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

/// Splits text into characters with their style; with rich = false every character is plain.
std::vector<StyledChar> ParseRichText(std::string_view text, bool rich = true);
/// The text as shown: markup removed.
std::string StripRichText(std::string_view text);
/// "#rrggbb", "#rrggbbaa" or a colour name ("red", "white", "grey"...).
std::optional<Color> ParseColor(std::string_view value);

}  // namespace engine::ui
