#pragma once
// Reading the JSON of content files (scenes, prefabs, windows, data assets). Two kinds of
// hostile text are dealt with before the document is built: nesting deeper than
// kMaxJsonNesting is refused (everything that walks a document afterwards recurses), and a
// number too large for a double is kept as an out-of-range marker (meta::IsOutOfRangeNumber),
// so the loader warns about that one field and leaves it at its default.
#include <nlohmann/json_fwd.hpp>

#include <string>

namespace engine {

inline constexpr int kMaxJsonNesting = 256;

/// Parses `text`; false with `error` ("scenes/Level1.json: not valid JSON at line 3, column 7: ...")
/// naming `file` when it is not JSON or is nested too deep.
bool ParseContentJson(const std::string& file, const std::string& text, nlohmann::json& out, std::string& error);

}  // namespace engine
