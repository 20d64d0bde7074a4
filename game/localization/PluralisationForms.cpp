/*
 * Turns a ';'-separated list of regular expressions into plural rules and picks a text key by the
 * first rule that matches a number. The constructor compiles each piece once, and GetPluralizedKey
 * only searches the compiled list.
 */
#include "game/localization/PluralisationForms.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <optional>
#include <regex>

namespace game {

struct PluralisationForms::Regexs {
    std::vector<std::optional<std::regex>> list;  // empty: did not compile
};

PluralisationForms::PluralisationForms() : _regexs(std::make_unique<Regexs>()) {}

PluralisationForms::PluralisationForms(std::string_view rules) : PluralisationForms() {
    size_t start = 0;
    // The bound includes rules.size(), so a trailing ';' still yields one last, empty piece.
    while (start <= rules.size()) {
        const size_t end = rules.find(';', start);
        const std::string piece(rules.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        try {
            _regexs->list.emplace_back(std::regex(piece));
        } catch (const std::regex_error& e) {
            engine::Log::Error("Plural rule '{}' does not compile: {}", piece, e.what());
            // The empty slot keeps later rules at their written index, which becomes the key's
            // suffix.
            _regexs->list.emplace_back(std::nullopt);
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

// Defined here because destroying or moving the pointer needs the complete Regexs. A moved-from
// object has no list, so only assign to it or destroy it.
PluralisationForms::~PluralisationForms() = default;
PluralisationForms::PluralisationForms(PluralisationForms&&) noexcept = default;
PluralisationForms& PluralisationForms::operator=(PluralisationForms&&) noexcept = default;

size_t PluralisationForms::Count() const { return _regexs->list.size(); }

std::string PluralisationForms::GetPluralizedKey(std::string_view key, long long number) const {
    const std::string text = std::to_string(number);
    size_t i = 0;
    // The search matches anywhere in the digits, so a rule "1" also takes 21 while "^1$" does not.
    // With "^1$;.*", 1 gives pf0 and 5 gives pf1.
    for (; i < _regexs->list.size(); ++i)
        if (_regexs->list[i] && std::regex_search(text, *_regexs->list[i])) break;
    return fmt::format("{0}.pf{1}", key, i);
}

}  // namespace game
