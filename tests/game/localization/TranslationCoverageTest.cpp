// Every text the game can show exists in all ten languages: the keys the code asks for, the
// quality level names, and the keys content files carry (localised labels, item names, country
// names, guide lines). Content is scanned, so new scenes, prefabs and data are covered as they
// arrive.
#include "engine/render/Quality.h"
#include "game/localization/LanguageAsset.h"
#include "game/localization/LanguageCode.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The build must define this macro as the root that holds both `game` and `content`; all scanned
// paths are built from it and reported relative to it.
const fs::path kSource = BQ_SOURCE_DIR;
// The order matters: missing texts are reported in this order for each key. A language added to
// the game has to be added here as well, or its gaps go unnoticed.
const std::vector<std::string> kLanguages = {"EN", "RU", "FR", "DE", "IT", "ES", "ZH", "ZH_TW", "KO", "JA"};
const std::string kDefaultSheet = "Interface";
const std::string kPredef = "Predef";

// `where` plays no part in the lookup; it tells the reader of a failure which file asks for the
// key.
struct Use {
    std::string sheet, key, where;
};

// Binary mode hands the parser the bytes as stored, line endings included. A file that cannot be
// opened reads as an empty string.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Content may give the sheet by name or by its `ESheet` number, so 6 and "Items" mean the same
// sheet. Any other kind of value falls back to the default sheet.
std::string SheetOf(const json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return std::string(game::SheetName(game::ESheet(value.get<int>())));
    return kDefaultSheet;
}

/// The text keys one content file carries.
void CollectFromContent(const json& node, const std::string& where, std::vector<Use>& out) {
    if (node.is_array()) {
        for (const json& item : node) CollectFromContent(item, where, out);
        return;
    }
    if (!node.is_object()) return;
    // A member that is absent or not a string reads as empty, so the checks below can skip it
    // without testing the type each time.
    auto text = [&](const char* member) -> std::string {
        auto it = node.find(member);
        return it != node.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    // Components name their type under "type", while prefab overrides name it under "component".
    // Reading both lets an override that replaces a label's key be checked too.
    const std::string type = text("type").empty() ? text("component") : text("type");
    if (type == "LocalizedText" && !text("Key").empty())
        out.push_back({node.contains("Sheet") ? SheetOf(node["Sheet"]) : kDefaultSheet, text("Key"), where});
    if (type == "ItemScriptableObject" && !text("Name").empty()) out.push_back({"Items", text("Name"), where});
    if (!text("countryName").empty()) out.push_back({"Interface", text("countryName"), where});
    for (const char* member : {"tutorialText", "TutorialText"})
        if (!text(member).empty()) out.push_back({"Character", text(member), where});
    // Every member is searched, whatever its name, so nested children, components and overrides
    // need no code of their own. Plain values end the recursion at the object check above.
    for (const auto& [name, value] : node.items()) CollectFromContent(value, where, out);
}

/// Literal keys passed to Lang::Get in the game's sources.
void CollectFromCode(const std::string& source, const std::string& where, std::vector<Use>& out) {
    // Group 1 is the key, group 2 a sheet given as an `ESheet` constant and group 3 a sheet given
    // as a string. The key must be a literal, so a call that passes a variable is not matched and
    // its keys have to be listed in `UsedKeys`.
    static const std::regex call(R"re(Lang::Get\(\s*"([^"]+)"\s*(?:,\s*(?:ESheet::(\w+)|"([^"]+)"))?)re");
    for (auto it = std::sregex_iterator(source.begin(), source.end(), call); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        // At most one of the two sheet groups can match. The constant's spelling is used as the
        // sheet name, so it has to equal the name of the table file. A call with only a key counts
        // for the default sheet.
        const std::string sheet = m[2].matched ? m[2].str() : m[3].matched ? m[3].str() : kDefaultSheet;
        out.push_back({sheet, m[1].str(), where});
    }
}

std::vector<Use> UsedKeys() {
    std::vector<Use> uses;
    // The keys the game's own screens ask for by name.
    for (const char* key : {"TITLE_LOADING", "TITLE_RECEIVED_GEMS", "TITLE_TUTORIAL_COMPLETED", "TEXT_LEVEL",
                            "TEXT_COMPLETED_SMALL", "BUTTON_TACTILE_RESPONSE_ON", "BUTTON_TACTILE_RESPONSE_OFF"})
        uses.push_back({kDefaultSheet, key, "the game's screens"});
    // The name is copied because it is changed to upper case to form the key: a level called "Low"
    // would need QUALITY_LOW. Renaming a level therefore calls for a new row in the table.
    for (std::string name : engine::render::Quality::Names()) {
        // `toupper` is undefined for negative values, hence the `unsigned char` parameter.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::toupper(c)); });
        uses.push_back({kDefaultSheet, "QUALITY_" + name, "quality levels"});
    }
    for (const auto& entry : fs::recursive_directory_iterator(kSource / "game")) {
        const auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h"))
            CollectFromCode(ReadFile(entry.path()), fs::relative(entry.path(), kSource).string(), uses);
    }
    for (const auto& entry : fs::recursive_directory_iterator(kSource / "content")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        // The last argument turns exceptions off, so a file that does not parse gives a discarded
        // value and is passed over instead of ending the scan.
        const json doc = json::parse(ReadFile(entry.path()), nullptr, false);
        if (!doc.is_discarded()) CollectFromContent(doc, fs::relative(entry.path(), kSource).string(), uses);
    }
    return uses;
}

using Tables = std::map<std::string, game::LanguageTable>;

/// Every use whose text is missing or empty in some language (neither its sheet nor Predef has it).
std::vector<std::string> MissingTexts(const std::vector<Use>& uses, const Tables& tables) {
    // No table, no column, no row and an empty cell all count as "not there". English standing in
    // at run time is not considered, since the point is to find the texts that would need it.
    auto has = [&](const std::string& sheet, const std::string& key, const std::string& lang) {
        auto t = tables.find(sheet);
        if (t == tables.end()) return false;
        const int column = t->second.Column(lang);
        if (column < 0) return false;
        for (const auto& row : t->second.rows)
            if (row.key == key) return !row.cells[size_t(column)].empty();
        return false;
    };
    std::vector<std::string> missing;
    // The reported line includes the file, so a key used twice in one file is listed once, while
    // two files using it give two lines.
    std::set<std::string> reported;
    for (const Use& u : uses)
        for (const std::string& lang : kLanguages)
            if (!has(u.sheet, u.key, lang) && !has(kPredef, u.key, lang)) {
                const std::string line = u.sheet + "/" + u.key + " [" + lang + "] (" + u.where + ")";
                if (reported.insert(line).second) missing.push_back(line);
            }
    return missing;
}

// Tables are keyed by file name without extension, so `Interface.tsv` answers for the sheet
// "Interface" that the uses name. A failed parse or a warning fails the test but does not stop the
// loop, so one run shows the problems of all tables.
Tables ShippedTables() {
    Tables tables;
    for (const auto& entry : fs::directory_iterator(kSource / "content/languages")) {
        if (entry.path().extension() != ".tsv") continue;
        game::LanguageTable table;
        std::string error;
        EXPECT_TRUE(game::LanguageTable::Parse(ReadFile(entry.path()), table, error)) << entry.path() << ": " << error;
        for (const std::string& warning : table.warnings) ADD_FAILURE() << entry.path() << ": " << warning;
        tables[entry.path().stem().string()] = std::move(table);
    }
    return tables;
}

TEST(TranslationCoverage, ShippedTablesHaveEveryLanguageColumn) {
    const Tables tables = ShippedTables();
    for (const char* sheet : {"Interface", "Items", "Character", "common", "Predef"}) {
        auto t = tables.find(sheet);
        // This has to be an assertion, because the loop below reads through the iterator.
        ASSERT_NE(t, tables.end()) << sheet;
        // Only the presence of the column is checked here; an empty cell in it is a matter for the
        // next test.
        for (const std::string& lang : kLanguages) EXPECT_GE(t->second.Column(lang), 0) << sheet << " " << lang;
    }
}

TEST(TranslationCoverage, EveryTextTheGameShowsIsInAllTenLanguages) {
    const std::vector<Use> uses = UsedKeys();
    const std::vector<std::string> missing = MissingTexts(uses, ShippedTables());
    std::string list;
    // All gaps are gathered into one message, so a single run gives the full list to translate.
    for (const std::string& m : missing) list += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing texts (add them to content/languages/<sheet>.tsv):"
                                 << list;
    // Every offered language also has its plural rules.
    std::vector<std::string> plural = MissingTexts({{"common", "plural_forms", "plural rules"}}, ShippedTables());
    // The message is built only when the check fails, so `front()` is not called on an empty list.
    EXPECT_TRUE(plural.empty()) << plural.front();
}

TEST(TranslationCoverage, TheScanFindsKeysWhereverContentPutsThem) {
    // The sample puts labels at three depths: directly in an object, in a child with a numeric
    // sheet, and in a prefab override that has "component" instead of "type".
    const json content = json::parse(R"({ "objects": [
        { "id": "a", "components": [ { "type": "LocalizedText", "Key": "IN_SCENE" } ],
          "children": [ { "id": "b", "components": [ { "type": "LocalizedText", "Key": "ITEM_KEY", "Sheet": 6 } ] } ] },
        { "id": "p", "prefab": "prefabs/X",
          "overrides": [ { "path": "Label", "component": "LocalizedText", "Key": "OVERRIDDEN", "Sheet": "Character" } ] } ] })");
    const json item = json::parse(R"({ "type": "ItemScriptableObject", "Name": "ROPE" })");
    const json country = json::parse(R"({ "type": "CountryDataSO", "countryName": "COUNTRY_MARS" })");
    const json tutorial = json::parse(R"({ "_tutorialSets": [ { "tutorialText": "GUIDE_HELLO" } ] })");
    std::vector<Use> uses;
    for (const json* doc : {&content, &item, &country, &tutorial}) CollectFromContent(*doc, "sample", uses);
    // The three calls cover the three forms the pattern accepts: a sheet constant, a sheet string
    // and no sheet at all.
    CollectFromCode(R"(Lang::Get("TITLE_LOADING", ESheet::Interface); Lang::Get("LINE", "Character"); Lang::Get("X");)",
                    "sample.cpp", uses);
    std::set<std::string> found;
    for (const Use& u : uses) found.insert(u.sheet + "/" + u.key);
    // Comparing the whole set catches keys found by mistake as well as keys missed. Had the number
    // 6 not been resolved, ITEM_KEY would be missing under Items.
    EXPECT_EQ(found, (std::set<std::string>{"Interface/IN_SCENE", "Items/ITEM_KEY", "Character/OVERRIDDEN", "Items/ROPE",
                                            "Interface/COUNTRY_MARS", "Character/GUIDE_HELLO",
                                            "Interface/TITLE_LOADING", "Character/LINE", "Interface/X"}));

    // A key in one sheet only shows in that sheet's languages; Predef covers every sheet.
    game::LanguageTable interface, predef;
    std::string error;
    // The HALF row stops after five of the ten languages, and the parser fills the remaining cells
    // with empty strings.
    ASSERT_TRUE(game::LanguageTable::Parse("key\tEN\tRU\tFR\tDE\tIT\tES\tZH\tZH_TW\tKO\tJA\n"
                                           "IN_SCENE\ta\tb\tc\td\te\tf\tg\th\ti\tj\n"
                                           "HALF\ta\tb\tc\td\te\n",
                                           interface, error));
    ASSERT_TRUE(game::LanguageTable::Parse("key\tEN\tRU\tFR\tDE\tIT\tES\tZH\tZH_TW\tKO\tJA\n"
                                           "SHARED\ta\tb\tc\td\te\tf\tg\th\ti\tj\n",
                                           predef, error));
    const Tables tables{{"Interface", interface}, {"Predef", predef}};
    // SHARED is asked for in Items, which has no table here, so it can only be found through
    // Predef. IN_SCENE is complete, which leaves HALF as the sole source of the five gaps.
    const std::vector<std::string> missing = MissingTexts(
        {{"Interface", "IN_SCENE", "s"}, {"Items", "SHARED", "s"}, {"Interface", "HALF", "s"}}, tables);
    EXPECT_EQ(missing.size(), 5u);  // HALF lacks ES, ZH, ZH_TW, KO, JA
    // IT is the last language HALF has, and ES follows it in `kLanguages`, so the Spanish gap
    // comes first.
    EXPECT_EQ(missing.front(), "Interface/HALF [ES] (s)");
}

}  // namespace
