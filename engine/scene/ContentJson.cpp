#include "engine/scene/ContentJson.h"

#include "engine/meta/Codec.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <string_view>

namespace engine {

namespace {

bool Digit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the JSON number at the start of `s`, or 0 when it is not one.
size_t NumberLength(std::string_view s) {
    size_t i = 0;
    auto digits = [&] {
        size_t from = i;
        while (i < s.size() && Digit(s[i])) ++i;
        return i > from;
    };
    if (i < s.size() && s[i] == '-') ++i;
    if (i < s.size() && s[i] == '0')
        ++i;
    else if (!digits())
        return 0;
    if (i < s.size() && s[i] == '.') {
        ++i;
        if (!digits()) return 0;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (!digits()) return 0;
    }
    return i;
}

bool OverflowsDouble(std::string_view number) {
    // strtod tells overflow (infinity) from underflow (zero), which reads fine.
    const std::string copy(number);
    return std::isinf(std::strtod(copy.c_str(), nullptr));
}

struct Scan {
    size_t deepestAt = 0;  // offset where the nesting limit was passed, when it was
    bool tooDeep = false;
    std::string rewritten;  // the text with out-of-range numbers replaced; empty when none were
};

// One pass over the text outside strings: counts nesting and finds the numbers no double holds.
// Text that is not JSON is left for the parser to report.
Scan ScanText(const std::string& text) {
    Scan scan;
    int depth = 0;
    size_t copied = 0;  // text[0, copied) is already in scan.rewritten
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < n && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonNesting) {
                scan.tooDeep = true;
                scan.deepestAt = i;
                return scan;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (c == '-' || Digit(c)) {
            const size_t len = NumberLength(std::string_view(text).substr(i));
            if (len == 0) continue;
            const std::string_view number(text.data() + i, len);
            if (OverflowsDouble(number)) {
                scan.rewritten.append(text, copied, i - copied);
                scan.rewritten += nlohmann::json(meta::OutOfRangeMarker(number)).dump();
                copied = i + len;
            }
            i += len - 1;
        }
    }
    if (copied > 0) scan.rewritten.append(text, copied, std::string::npos);
    return scan;
}

// Line and column (from 1) of a byte offset, for designers.
std::pair<size_t, size_t> LineAndColumn(const std::string& text, size_t offset) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < text.size() && i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return {line, col};
}

}  // namespace

bool ParseContentJson(const std::string& file, const std::string& text, nlohmann::json& out, std::string& error) {
    Scan scan = ScanText(text);
    if (scan.tooDeep) {
        auto [line, col] = LineAndColumn(text, scan.deepestAt);
        error = fmt::format("{}: nested deeper than {} levels at line {}, column {}; not read", file,
                            kMaxJsonNesting, line, col);
        return false;
    }
    const std::string& source = scan.rewritten.empty() ? text : scan.rewritten;
    try {
        out = nlohmann::json::parse(source);
        return true;
    } catch (const nlohmann::json::exception& e) {
        // Positions refer to the text as parsed; a replaced number shifts columns on its own line only.
        const size_t byte = e.id >= 100 && e.id < 200 ? static_cast<const nlohmann::json::parse_error&>(e).byte : 0;
        auto [line, col] = LineAndColumn(source, byte > 0 ? byte - 1 : 0);
        std::string what = e.what();
        if (auto p = what.find("syntax error"); p != std::string::npos) what = what.substr(p);
        error = fmt::format("{}: not valid JSON at line {}, column {}: {}", file, line, col, what);
        out = nlohmann::json();
        return false;
    }
}

}  // namespace engine
