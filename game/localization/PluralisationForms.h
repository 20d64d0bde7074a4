#pragma once
// The plural rules of a language: regular expressions tried in order against a number's digits;
// the position of the first that matches picks the form ("apples" and form 1 -> "apples.pf1").
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class PluralisationForms {
public:
    PluralisationForms();
    /// `rules`: the expressions separated by ';' ("^1$;.*"). A piece that does not compile is
    /// logged and never matches, so the positions of the others stay as written.
    explicit PluralisationForms(std::string_view rules);
    ~PluralisationForms();
    PluralisationForms(PluralisationForms&&) noexcept;
    PluralisationForms& operator=(PluralisationForms&&) noexcept;

    /// "{key}.pf{i}" with i the first matching rule, or the number of rules when none matches.
    std::string GetPluralizedKey(std::string_view key, long long number) const;
    size_t Count() const;

private:
    struct Regexs;
    std::unique_ptr<Regexs> _regexs;
};

}  // namespace game
