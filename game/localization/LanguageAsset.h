#pragma once
// The texts of one sheet in one language, addressed as "Languages/{code}_{sheet}"
// ("Languages/EN_Interface"). They are read from the sheet's table, content/languages/<sheet>.tsv,
// which holds every language side by side:
//
//   key<TAB>EN<TAB>RU<TAB>...          header: "key", then language codes
//   TITLE_LOADING<TAB>Loading<TAB>...  one row per key
//
// Cells may write a line break as \n, a tab as \t and a backslash as \\. An empty cell (or a
// column the table lacks) is a missing text: the row's English text stands in for it, after the
// predefined sheet. A row without a key, or a key given a second time, is skipped with a warning;
// the first row of a key wins. Each such fault is logged when the sheet is loaded.
#include "game/localization/LanguageCode.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class LanguageAsset {
public:
    struct LanguageData {
        std::string key;
        std::string value;
    };
    std::vector<LanguageData> Data;
    /// The English texts of the keys this language lacks in the sheet.
    std::vector<LanguageData> EnglishFallback;

    /// The asset at a resource path ("Languages/ZH_TW_Interface"), or nothing when the path does
    /// not name a language and a sheet, the table is missing or unreadable, or it holds no text.
    static std::optional<LanguageAsset> Load(std::string_view resourcePath);
    /// The same for a language and a sheet title.
    static std::optional<LanguageAsset> Load(LanguageCode code, std::string_view sheetTitle);
    /// "Languages/{0}_{1}".
    static std::string ResourcePath(LanguageCode code, std::string_view sheetTitle);
};

/// A whole sheet table as read from its file.
struct LanguageTable {
    struct Row {
        std::string key;
        std::vector<std::string> cells;  ///< one per column of `languages`, unescaped; "" = missing
        int line = 0;                    ///< 1-based line in the file
    };
    std::vector<std::string> languages;  ///< the header's codes, in column order
    std::vector<Row> rows;
    std::vector<std::string> warnings;   ///< skipped rows, each naming its line

    /// Parses a table's text. False with `error` naming the line for a bad header or an empty
    /// table; rows without a key and repeated keys are skipped into `warnings`.
    static bool Parse(std::string_view text, LanguageTable& out, std::string& error);
    /// Reads content/languages/<sheetTitle>.tsv through the content roots.
    static bool Read(std::string_view sheetTitle, LanguageTable& out, std::string& error);
    /// Column of a language code, or -1.
    int Column(std::string_view code) const;
};

}  // namespace game
