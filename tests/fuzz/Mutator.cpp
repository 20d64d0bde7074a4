#include "Mutator.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string_view>
#include <vector>

namespace fuzz {

namespace {

using nlohmann::json;

// Values that have broken loaders before, or that sit on an edge of a value kind.
const std::vector<std::string_view> kHostileTokens = {
    "1e999", "-1e999", "1e39", "-1e39", "1e308", "4.9e-324", "0", "-0", "-1", "2147483648", "-2147483649",
    "9223372036854775808", "18446744073709551616", "1" "00000000000000000000000000000000000000000000",
    "0.5", "null", "true", "false", "\"\"", "\"#zz\"", "\"\\u0000\"", "\"../../etc/passwd\"", "\"/abs\"",
    "[]", "{}", "[0]", "[0, 0, 0]", "[1e999, 0, 0]", "[0, 0]", "{\"ref\": \"\"}", "{\"ref\": \"nowhere\"}",
    "{\"asset\": \"\"}", "{\"asset\": \"items/nothing\"}", "{\"prefab\": \"prefabs/nothing\"}",
    "[{\"target\": {\"ref\": \"x\"}, \"method\": \"\"}]"};

const std::vector<std::string_view> kHostileKeys = {"type", "prefab", "ref", "asset", "children", "components",
                                                    "overrides", "id", "name", "transform", "rectTransform",
                                                    "size", "scale", "radius", "enabled", "active"};

std::string Nested(size_t depth, bool arrays) {
    std::string open(depth, arrays ? '[' : '{'), close(depth, arrays ? ']' : '}');
    if (!arrays) {
        open.clear();
        for (size_t i = 0; i < depth; ++i) open += "{\"a\":";
        return open + "0" + close;
    }
    return open + close;
}

void Collect(json& node, std::vector<json*>& out) {
    out.push_back(&node);
    if (node.is_array() || node.is_object())
        for (auto& child : node) Collect(child, out);
}

}  // namespace

std::string Mutator::MutateJson(const std::string& text) {
    std::string out = text;
    const size_t edits = 1 + Below(3);
    for (size_t i = 0; i < edits; ++i) out = Chance(70) ? EditTree(out) : EditBytes(out);
    return out;
}

std::string Mutator::EditTree(const std::string& text) {
    // The mutator walks and copies trees recursively itself: a text already nested deep (an
    // earlier edit) gets byte edits only.
    int deepest = 0;
    json doc = json::parse(
        text,
        [&deepest](int depth, json::parse_event_t, json&) {
            deepest = std::max(deepest, depth);
            return true;
        },
        false);
    if (doc.is_discarded() || deepest > 200) return EditBytes(text);
    std::vector<json*> nodes;
    Collect(doc, nodes);
    json& target = *nodes[Below(nodes.size())];
    switch (Below(8)) {
        case 0:  // a hostile value in place of any value
        case 1:
            target = json::parse(kHostileTokens[Below(kHostileTokens.size())], nullptr, false);
            if (target.is_discarded()) target = nullptr;
            break;
        case 2:  // another part of the file moved here
            target = *nodes[Below(nodes.size())];
            break;
        case 3:  // a list grown by copies of one of its entries
            if (target.is_array() && !target.empty()) {
                json entry = target[Below(target.size())];
                // Up to several hundred copies, within a few megabytes: thousands of bodies in one
                // place make the physics pair them all, which is slow but no fault.
                const size_t budget = 2'000'000 / (entry.dump().size() + 1);
                const size_t copies = std::min(budget, Chance(20) ? size_t(600) : 1 + Below(80));
                for (size_t k = 0; k < copies; ++k) target.push_back(entry);
            }
            break;
        case 4:  // a key dropped, or added with a hostile value
            if (target.is_object() && !target.empty() && Chance(50)) {
                auto it = target.begin();
                std::advance(it, long(Below(target.size())));
                target.erase(it);
            } else if (target.is_object()) {
                target[std::string(kHostileKeys[Below(kHostileKeys.size())])] =
                    json::parse(kHostileTokens[Below(kHostileTokens.size())], nullptr, false);
            }
            break;
        case 5:  // a number nudged onto an edge
            if (target.is_number()) target = Chance(50) ? json(-target.get<double>()) : json(target.get<double>() * 1e30);
            break;
        case 6: {  // a subtree buried deep
            json wrapped = target;
            const size_t depth = 1 + Below(40);  // deeper nesting is spliced in as text below
            for (size_t k = 0; k < depth; ++k) wrapped = json::array({wrapped});
            target = wrapped;
            break;
        }
        default:  // a string swapped for a key name (types, ids and paths that exist elsewhere)
            if (target.is_string()) target = std::string(kHostileKeys[Below(kHostileKeys.size())]);
            break;
    }
    // Printed without a recursive walk of the deep parts: dump() recurses, so very deep trees
    // are spliced in as text instead.
    std::string printed = doc.dump(Chance(50) ? 1 : -1);
    if (Chance(3)) {
        const size_t at = Below(printed.size());
        printed.insert(at, Nested(Chance(50) ? 10000 : 257, Chance(50)));
    }
    return printed;
}

std::string Mutator::EditBytes(std::string text) {
    if (text.empty()) return "{";
    const size_t at = Below(text.size());
    switch (Below(6)) {
        case 0:
            text[at] = char(Below(256));
            break;
        case 1:
            text.erase(at, 1 + Below(32));
            break;
        case 2: {
            const std::string span = text.substr(at, 1 + Below(64));
            text.insert(Below(text.size()), span);
            break;
        }
        case 3:
            text.insert(at, kHostileTokens[Below(kHostileTokens.size())]);
            break;
        case 4:
            text.resize(at);  // cut short
            break;
        default:
            text.insert(at, Nested(Chance(50) ? 10000 : 300, Chance(50)));
            break;
    }
    return text;
}

std::string Mutator::MutateTable(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    const size_t edits = 1 + Below(3);
    for (size_t i = 0; i < edits; ++i) {
        std::string& line = lines[Below(lines.size())];
        switch (Below(8)) {
            case 0:  // a row repeated (duplicate keys)
                lines.insert(lines.begin() + long(Below(lines.size())), line);
                break;
            case 1:  // a cell dropped or added
                if (auto tab = line.find('\t'); tab != std::string::npos && Chance(50))
                    line.erase(tab, 1);
                else
                    line.insert(Below(line.size() + 1), "\t");
                break;
            case 2:
                line.clear();
                break;
            case 3:  // a header or row of a very long cell
                line += std::string(Chance(50) ? 70000 : 300, 'x');
                break;
            case 4:
                lines.insert(lines.begin(), "\xEF\xBB\xBF" + lines.front());
                break;
            case 5:  // bytes that are not UTF-8, carriage returns, NULs
                line.insert(Below(line.size() + 1), std::string_view("\xff\xfe\r\0", 4));
                break;
            case 6:
                lines.erase(lines.begin() + long(Below(lines.size())));
                if (lines.empty()) lines.emplace_back();
                break;
            default:
                line = EditBytes(line);
                break;
        }
    }
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
    return out;
}

}  // namespace fuzz
