#include "game/localization/LanguageAsset.h"

#include "engine/core/Log.h"
#include "engine/scene/AssetDatabase.h"

#include <fmt/format.h>

#include <map>

namespace game {

namespace {

// The two prefixes differ in case on purpose of use: this one begins the resource paths built by
// ResourcePath, the other begins the paths of the table files.
constexpr std::string_view kResourceFolder = "Languages/";
constexpr std::string_view kContentFolder = "languages/";

std::string Unescape(std::string_view cell) {
    std::string out;
    out.reserve(cell.size());
    for (size_t i = 0; i < cell.size(); ++i) {
        // Real tabs and line breaks separate cells and rows, so a text has to spell them as
        // escapes. A backslash before any other character, or at the very end of the cell, is kept
        // as it stands.
        if (cell[i] == '\\' && i + 1 < cell.size()) {
            const char next = cell[i + 1];
            if (next == 'n' || next == 't' || next == '\\') {
                out += next == 'n' ? '\n' : next == 't' ? '\t' : '\\';
                ++i;
                continue;
            }
        }
        out += cell[i];
    }
    return out;
}

// A line with n tabs gives n + 1 cells, so there is at least one, and empty cells between tabs
// keep their place. The views point into the given text and are valid only as long as it is.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        out.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    return out;
}

}  // namespace

bool LanguageTable::Parse(std::string_view text, LanguageTable& out, std::string& error) {
    out = {};
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // spreadsheet programs add a BOM
    std::map<std::string, int, std::less<>> seen;  // key -> line of its first row
    bool header = true;
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        const size_t end = text.find('\n', pos);
        std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        // Going one past the size ends the loop after a last line without a line break. For "ab"
        // the size is 2 and pos becomes 3. A text that does end in a line break yields one more
        // empty line, which is skipped.
        pos = end == std::string_view::npos ? text.size() + 1 : end + 1;
        // Counted before blank lines are skipped, so the numbers in messages match the lines of
        // the file.
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        const std::vector<std::string_view> cells = SplitTabs(line);
        if (header) {
            if (cells[0] != "key" || cells.size() < 2) {
                error = fmt::format("line {}: the header must be 'key' followed by language codes", lineNo);
                return false;
            }
            for (size_t i = 1; i < cells.size(); ++i) out.languages.emplace_back(cells[i]);
            header = false;
            continue;
        }
        Row row;
        row.key = std::string(cells[0]);
        row.line = lineNo;
        // One bad row must not cost the sheet its other texts: it is skipped and reported.
        if (row.key.empty()) {
            out.warnings.push_back(fmt::format("line {}: a row without a key is skipped", lineNo));
            continue;
        }
        if (auto first = seen.find(row.key); first != seen.end()) {
            out.warnings.push_back(fmt::format("line {}: key '{}' is given twice, the row of line {} is kept", lineNo,
                                               row.key, first->second));
            continue;
        }
        seen.emplace(row.key, lineNo);
        // Every stored row is as wide as the header, and Load relies on this when it indexes cells
        // by column. Cell i belongs to language i - 1 because the key takes cell 0. With three
        // languages, a row holding a key and one text gets two empty cells; cells beyond the
        // header are dropped.
        row.cells.resize(out.languages.size());
        for (size_t i = 1; i < cells.size() && i - 1 < row.cells.size(); ++i) row.cells[i - 1] = Unescape(cells[i]);
        out.rows.push_back(std::move(row));
    }
    if (header) {
        error = "the table is empty";
        return false;
    }
    return true;
}

bool LanguageTable::Read(std::string_view sheetTitle, LanguageTable& out, std::string& error) {
    std::string text;
    const std::string path = fmt::format("{}{}.tsv", kContentFolder, sheetTitle);
    if (!engine::AssetDatabase::Get().ReadText(path, {}, text, error)) return false;
    if (!Parse(text, out, error)) {
        // Parse knows only line numbers, so the path is put in front to tell which table failed.
        error = fmt::format("{}: {}", path, error);
        return false;
    }
    return true;
}

// The match is exact, case included; -1 means the table has no such column.
int LanguageTable::Column(std::string_view code) const {
    for (size_t i = 0; i < languages.size(); ++i)
        if (languages[i] == code) return int(i);
    return -1;
}

std::string LanguageAsset::ResourcePath(LanguageCode code, std::string_view sheetTitle) {
    return fmt::format("Languages/{0}_{1}", LanguageCodeName(code), sheetTitle);
}

std::optional<LanguageAsset> LanguageAsset::Load(std::string_view resourcePath) {
    if (!resourcePath.starts_with(kResourceFolder)) return std::nullopt;
    const std::string_view name = resourcePath.substr(kResourceFolder.size());
    // The longest code that is followed by '_' ("ZH_TW_Interface" is ZH_TW, not ZH).
    std::optional<LanguageCode> code;
    size_t codeLength = 0;
    // The bounds depend on the order of the enum: a code placed after ZH_TW would not be
    // recognised here.
    for (int i = 1; i <= int(LanguageCode::ZH_TW); ++i) {
        const std::string_view codeName = LanguageCodeName(LanguageCode(i));
        // The size test asks for at least one character of sheet title after the underscore. For
        // "ZH_TW_Interface", "ZH" fits with length 2 and "ZH_TW" with length 5; the longer one
        // wins and the title starts at position 6.
        if (codeName.size() > codeLength && name.size() > codeName.size() + 1 && name.starts_with(codeName) &&
            name[codeName.size()] == '_') {
            code = LanguageCode(i);
            codeLength = codeName.size();
        }
    }
    if (!code) return std::nullopt;
    return Load(*code, name.substr(codeLength + 1));
}

std::optional<LanguageAsset> LanguageAsset::Load(LanguageCode code, std::string_view sheetTitle) {
    // The title becomes part of a file name, so one containing a slash is refused and cannot name
    // a table in a subfolder.
    if (sheetTitle.empty() || !engine::AssetDatabase::IsSafePath(sheetTitle) ||
        sheetTitle.find('/') != std::string_view::npos)
        return std::nullopt;
    LanguageTable table;
    std::string error;
    const std::string path = fmt::format("{}{}.tsv", kContentFolder, sheetTitle);
    std::string ignored;
    // A sheet without a table is simply absent; a table that does not read is worth a line.
    if (engine::AssetDatabase::Get().Resolve(path, {}, ignored).empty()) return std::nullopt;
    if (!LanguageTable::Read(sheetTitle, table, error)) {
        engine::Log::Error("Language table not loaded: {}", error);
        return std::nullopt;
    }
    for (const std::string& warning : table.warnings) engine::Log::Warning("Language table {}: {}", path, warning);
    const std::string_view codeName = LanguageCodeName(code);
    const int column = table.Column(codeName);
    const int english = table.Column(LanguageCodeName(LanguageCode::EN));
    LanguageAsset asset;
    std::vector<std::string_view> missing;
    for (const LanguageTable::Row& row : table.rows) {
        // A missing column and an empty cell are treated alike: either way the key counts as
        // missing and English is tried.
        const std::string* own = column >= 0 ? &row.cells[size_t(column)] : nullptr;
        if (own && !own->empty()) {
            asset.Data.push_back({row.key, *own});
            continue;
        }
        // Stores a view of the key, which is valid because the table lives until the function
        // returns.
        missing.push_back(row.key);
        if (english >= 0 && !row.cells[size_t(english)].empty())
            asset.EnglishFallback.push_back({row.key, row.cells[size_t(english)]});
    }
    // A partly translated column gets one warning that names at most five keys: with seven
    // missing, five are listed, then an ellipsis, and the count still says 7. A column without any
    // text gets a single general warning instead.
    if (!missing.empty() && !asset.Data.empty()) {
        std::string keys;
        for (size_t i = 0; i < missing.size() && i < 5; ++i) keys += fmt::format("{}{}", i ? ", " : "", missing[i]);
        if (missing.size() > 5) keys += ", ...";
        engine::Log::Warning("Language table {}: {} text(s) missing in {} ({}){}", path, missing.size(), codeName,
                             keys, column == english ? "" : "; English stands in");
    } else if (!missing.empty()) {
        engine::Log::Warning("Language table {}: {} {}; English stands in for all its texts", path,
                             column < 0 ? "has no column" : "has an empty column", codeName);
    }
    if (asset.Data.empty() && asset.EnglishFallback.empty()) return std::nullopt;
    return asset;
}

}  // namespace game
