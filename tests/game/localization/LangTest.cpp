/*
 * Checks how the language service picks a language, finds a text, tells its listeners about a
 * switch and chooses plural forms, and how the tables behind it are parsed. The service is static,
 * so its state lasts from one call to the next. Tests that change a settings or table file
 * therefore write it, clear the asset database and then call `RunOnDevice`, in that order, before
 * the first lookup. Most checks are tables of cases, and the expected log lines are part of the
 * contract.
 */
#include "LangFixture.h"

#include "game/localization/ILocalizable.h"
#include "game/localization/LanguageAsset.h"
#include "game/localization/PluralisationForms.h"

#include <vector>

using game::ESheet;
using game::Lang;
using game::LanguageCode;

namespace {

// The result is used as a C string, so the name behind it must end in a null character and outlive
// this call.
const char* Name(LanguageCode c) { return game::LanguageCodeName(c).data(); }

// The first lookup knows only some languages and answers `N` for the rest; the device lookup then
// tries the culture name. For "de_de" the table gives `N` and the culture name gives `DE`. "pt_br"
// has no match in either and ends as `EN`, while an empty tag stays `N`.
TEST(LangDevice, DeviceLanguageTagsMapThroughTheTableThenTheCultureName) {
    struct Case {
        const char* tag;
        LanguageCode table;   // the system-language table alone
        LanguageCode device;  // after the culture name
    };
    using L = LanguageCode;
    const Case cases[] = {
        {"en", L::EN, L::EN},        {"en_gb", L::EN, L::EN},      {"fr_ca", L::FR, L::FR},
        {"it_it", L::IT, L::IT},     {"ja_jp", L::JA, L::JA},      {"ko_kr", L::KO, L::KO},
        {"ru_ru", L::RU, L::RU},     {"es_mx", L::ES, L::ES},      {"zh_tw", L::ZH_TW, L::ZH_TW},
        {"zh_hk", L::ZH_TW, L::ZH_TW}, {"zh_cn", L::N, L::ZH},      {"zh", L::N, L::ZH},
        {"de_de", L::N, L::DE},      {"de", L::N, L::DE},          {"pt_br", L::N, L::EN},
        {"nl_nl", L::N, L::EN},      {"", L::N, L::N},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Lang::SystemLanguageCode(c.tag), c.table) << c.tag;
        EXPECT_EQ(Lang::DeviceLanguageCode(c.tag), c.device) << c.tag;
    }
    // This conversion ignores case, as "De" shows, and turns an unknown name into `EN` where the
    // system table answers `N`.
    EXPECT_EQ(Lang::CodeFromString("zh_tw"), L::ZH_TW);
    EXPECT_EQ(Lang::CodeFromString("De"), L::DE);
    EXPECT_EQ(Lang::CodeFromString("pt"), L::EN);
}

TEST_F(LangFixture, FirstUseFollowsTheDeviceWhenItsLanguageIsOffered) {
    struct Case {
        const char* locale;
        LanguageCode expected;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", LanguageCode::DE},  // through the culture name
        {"fr_FR", LanguageCode::FR},
        {"pt_BR.UTF-8", LanguageCode::EN},
        {"C", LanguageCode::EN},  // no language: the settings' default
    };
    for (const Case& c : cases) {
        RunOnDevice(c.locale);
        // Two cases expect `EN`, so a line left from an earlier round could satisfy the log check.
        // The history is cleared before `CurrLanguage`, whose first use makes the switch and logs
        // it.
        engine::Log::ClearHistory();
        EXPECT_EQ(Lang::CurrLanguage(), c.expected) << c.locale;
        EXPECT_TRUE(engine::Log::Contains(std::string("Language.DoSwitch: ") + Name(c.expected))) << c.locale;
    }

    // With the system language turned off, the German device is ignored and the default code
    // decides.
    Write("languages/LocalizationSettings.json",
          R"({ "type": "LocalizationSettings", "sheetTitles": ["Interface"], "useSystemLanguagePerDefault": false,
               "defaultLangCode": "FR" })");
    // Settings loaded by the earlier rounds would otherwise still be served from the asset cache
    // in place of the rewritten file.
    engine::AssetDatabase::Get().Clear();
    RunOnDevice("de_DE");
    EXPECT_EQ(Lang::CurrLanguage(), LanguageCode::FR);
}

// A lookup tries the sheet first, then Predef, and ends in a marker that contains the key, so a
// missing text can be spotted on screen. With `returnNull` set, the marker becomes an empty
// string.
TEST_F(LangFixture, LookupsFallBackToPredefThenToMarkers) {
    RunOnDevice("de_DE");
    struct Case {
        const char* key;
        const char* sheet;
        bool returnNull;
        const char* expected;
    };
    const Case cases[] = {
        {"TITLE", "Interface", false, "Hallo"},
        {"TWO_LINES", "Interface", false, "Eins\nZwei"},
        {"ONLY_EN", "Interface", false, "Geteilt"},  // empty German cell: Predef's text
        {"GAME", "Interface", false, "Bramble"},
        {"TITLE", "Character", false, "#!#TITLE#!#"},  // a sheet that was not loaded
        {"NOPE", "Interface", false, "#!#NOPE#!#"},
        {"NOPE", "Interface", true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lang::Get(c.key, c.sheet, c.returnNull), c.expected) << c.key << " in " << c.sheet;
    EXPECT_EQ(Lang::Get("TITLE"), "Hallo");
    EXPECT_EQ(Lang::Get("TITLE", ESheet::Interface), "Hallo");
    EXPECT_EQ(Lang::Get("TITLE", ESheet::Items), "#!#TITLE#!#");
    EXPECT_TRUE(Lang::Has("TITLE"));
    // `Has` asks only the sheet it is given, without the Predef fallback that `Get` uses. A key
    // can therefore have a text although `Has` returns false.
    EXPECT_FALSE(Lang::Has("ONLY_EN"));  // held by Predef only
    EXPECT_TRUE(Lang::Has("ONLY_EN", "Predef"));
    EXPECT_FALSE(Lang::Has("TITLE", "Items"));
}

TEST_F(LangFixture, TextsALanguageLacksShowInEnglishAndTheTableSaysSo) {
    // Italian has an empty column in Interface and none at all in Predef; German lacks one cell.
    struct Case {
        LanguageCode lang;
        const char* key;
        const char* expected;
    };
    // Four places are tried in turn: the sheet in the language, Predef in the language, the sheet
    // in English, Predef in English. For Italian, ONLY_EN fails the first two and stops at the
    // third, "English only". German stops at the second, "Geteilt".
    const Case cases[] = {
        {LanguageCode::IT, "TITLE", "Hello"},
        {LanguageCode::IT, "ONLY_EN", "English only"},  // the sheet's own English before Predef's
        {LanguageCode::IT, "GAME", "Bramble"},          // Predef's English
        {LanguageCode::IT, "NOPE", "#!#NOPE#!#"},
        {LanguageCode::DE, "ONLY_EN", "Geteilt"},  // Predef in the language still comes first
        {LanguageCode::DE, "TITLE", "Hallo"},
    };
    for (const Case& c : cases) {
        // Passing true forces a load even when the language is already current, so each case
        // starts from freshly loaded sheets.
        Lang::SwitchLanguage(c.lang, true);
        EXPECT_EQ(Lang::Get(c.key, "Interface", false), c.expected) << Name(c.lang) << " " << c.key;
    }
    Lang::SwitchLanguage(LanguageCode::IT, true);
    EXPECT_FALSE(Lang::Has("TITLE")) << "an English stand-in is not the language's own text";
    for (const char* line : {"languages/Interface.tsv: has an empty column IT; English stands in",
                             "languages/Predef.tsv: has no column IT; English stands in",
                             "languages/Interface.tsv: 1 text(s) missing in DE (ONLY_EN); English stands in"})
        EXPECT_TRUE(engine::Log::Contains(line)) << line;
    // The first name has a known language but no such sheet, the second a prefix that is no
    // language code. Both must fail to load.
    EXPECT_FALSE(game::LanguageAsset::Load("Languages/FR_Nowhere"));
    EXPECT_FALSE(game::LanguageAsset::Load("Languages/XX_Interface"));
}

TEST_F(LangFixture, ABadRowCostsOnlyItselfAndTheFirstRowOfAKeyWins) {
    Write("languages/Interface.tsv",
          "key\tEN\tDE\n"
          "TITLE\tHello\tHallo\n"
          "\tno key\tkein Schlüssel\n"
          "TITLE\tHi\tServus\n"
          "BYE\tBye\tTschüss\n");
    engine::AssetDatabase::Get().Clear();
    RunOnDevice("de_DE");
    EXPECT_EQ(Lang::Get("TITLE"), "Hallo");
    EXPECT_EQ(Lang::Get("BYE"), "Tschüss");
    EXPECT_TRUE(engine::Log::Contains("languages/Interface.tsv: line 3: a row without a key is skipped"));
    EXPECT_TRUE(engine::Log::Contains(
        "languages/Interface.tsv: line 4: key 'TITLE' is given twice, the row of line 2 is kept"));
}

// Counts the calls as well as storing the text, because a reload of the same language leaves the
// text unchanged and only the count reveals it.
class CountingText : public game::ILocalizable {
public:
    void Localize() override {
        ++calls;
        text = Lang::Get("TITLE");
    }
    int calls = 0;
    std::string text;
};

TEST_F(LangFixture, SwitchingReturnsWhetherItSwitchedAndRelocalisesOnlyThen) {
    CountingText label;
    Lang::AddLocalizable(&label);
    ASSERT_EQ(Lang::CurrLanguage(), LanguageCode::EN);
    EXPECT_EQ(label.calls, 1);  // localised when registered
    EXPECT_EQ(label.text, "Hello");
    int switches = 0;
    auto token = Lang::OnSuccessSwitch().Add([&] { ++switches; });

    // The steps build on each other: every row starts in the language the row before left behind,
    // and `calls` is a running total. Their order cannot be changed without recomputing the
    // expected values.
    struct Step {
        LanguageCode code;
        bool ignoreCurrent;
        bool switched;
        LanguageCode after;
        int calls;
        const char* text;
    };
    const Step steps[] = {
        {LanguageCode::EN, false, false, LanguageCode::EN, 1, "Hello"},  // already current
        {LanguageCode::EN, true, true, LanguageCode::EN, 2, "Hello"},    // reloaded anyway
        {LanguageCode::DE, false, true, LanguageCode::DE, 3, "Hallo"},
        {LanguageCode::N, false, false, LanguageCode::DE, 3, "Hallo"},   // not offered: stays
        {LanguageCode::FR, false, true, LanguageCode::FR, 4, "Bonjour"},
    };
    int expectedSwitches = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(Name(s.code));
        EXPECT_EQ(Lang::SwitchLanguage(s.code, s.ignoreCurrent), s.switched);
        if (s.switched) ++expectedSwitches;
        EXPECT_EQ(Lang::CurrLanguage(), s.after);
        EXPECT_EQ(label.calls, s.calls);
        EXPECT_EQ(label.text, s.text);
        EXPECT_EQ(switches, expectedSwitches);
    }
    EXPECT_TRUE(Lang::SwitchLanguage("de"));
    EXPECT_TRUE(Lang::SwitchLanguage("klingon"));  // unknown names mean English
    EXPECT_EQ(Lang::CurrLanguage(), LanguageCode::EN);

    // A language taken off the offered list is refused.
    auto& filter = Lang::LanguageFilter();
    // The filter is a reference to the service's own list, so erasing here changes what can be
    // switched to from now on.
    filter.erase(std::remove(filter.begin(), filter.end(), LanguageCode::DE), filter.end());
    EXPECT_FALSE(Lang::SwitchLanguage(LanguageCode::DE, false));
    EXPECT_EQ(Lang::CurrLanguage(), LanguageCode::EN);

    // The label lives on the stack and was registered by pointer, so it has to be taken off before
    // the test returns.
    Lang::RemoveLocalizable(&label);
    Lang::SwitchLanguage(LanguageCode::FR, false);
    // The table leaves the count at 4, and the switches to "de" and "klingon" make it 6. The
    // refused German switch adds nothing, nor does the French one after the removal.
    EXPECT_EQ(label.calls, 6);
    Lang::OnSuccessSwitch().Remove(token);
}

TEST_F(LangFixture, NoLanguageAtAllStillEndsInTheFirstOfferedOne) {
    // The device language is turned off and the default is `N`, so neither source names a language
    // to use.
    Write("languages/LocalizationSettings.json",
          R"({ "type": "LocalizationSettings", "sheetTitles": ["Interface"], "useSystemLanguagePerDefault": false,
               "defaultLangCode": "N" })");
    engine::AssetDatabase::Get().Clear();
    RunOnDevice("de_DE");
    EXPECT_EQ(Lang::CurrLanguage(), LanguageCode::EN);
    EXPECT_EQ(Lang::Get("TITLE"), "Hello");
}

// Rules are patterns separated by semicolons and tried from the left, and the position of the
// first match becomes the number after "pf". The position counts every rule, even one that does
// not compile, so a broken rule does not shift the later forms.
TEST(PluralisationFormsTest, FirstMatchingRulePicksTheForm) {
    engine::Log::SetEcho(false);
    struct Case {
        const char* rules;
        long long number;
        const char* expected;
    };
    // For 21 the first rule takes "2" as the part before the final 1, giving pf0. For 11 that part
    // would end in 1, which `[^1]` forbids, so the number falls through to `.*` and gets pf2. 12
    // fails the second rule the same way.
    const char* russian = "^(.*[^1])?1$;^(.*[^1])?[234]$;.*";
    const Case cases[] = {
        {"^1$;.*", 1, "apples.pf0"},   {"^1$;.*", 5, "apples.pf1"},  {"^1$;.*", 11, "apples.pf1"},
        {russian, 1, "apples.pf0"},    {russian, 21, "apples.pf0"},  {russian, 11, "apples.pf2"},
        {russian, 3, "apples.pf1"},    {russian, 24, "apples.pf1"},  {russian, 12, "apples.pf2"},
        {"^1$;^2$", 7, "apples.pf2"},  // none matches: the number of rules
        {"^1$;(;.*", 5, "apples.pf2"},  // "(" does not compile and never matches; ".*" stays third
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::PluralisationForms(c.rules).GetPluralizedKey("apples", c.number), c.expected)
            << c.rules << " / " << c.number;
    // The echo setting is global, so it is turned on again for the tests that follow.
    engine::Log::SetEcho(true);
}

// Key and number stay the same, so the change from pf1 to pf0 can only come from the rules of the
// new language.
TEST_F(LangFixture, PluralRulesComeFromTheCommonSheetOfTheLanguage) {
    EXPECT_EQ(Lang::CurrPlForm().GetPluralizedKey("gems", 0), "gems.pf1");
    Lang::SwitchLanguage(LanguageCode::FR, false);
    EXPECT_EQ(Lang::CurrPlForm().GetPluralizedKey("gems", 0), "gems.pf0");
}

TEST(LanguageTableTest, BadTablesNameTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"", "empty"},
        {"name\tEN\n", "line 1: the header"},
    };
    for (const Case& c : cases) {
        game::LanguageTable table;
        std::string error;
        EXPECT_FALSE(game::LanguageTable::Parse(c.text, table, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    game::LanguageTable table;
    std::string error;
    // One input covers a byte order mark, mixed line endings, an escaped backslash and short rows.
    // Row A has one cell for two languages and row B has none, yet both end up with two cells, the
    // absent ones empty. Code that indexes `cells` by column relies on this padding.
    ASSERT_TRUE(game::LanguageTable::Parse("\xEF\xBB\xBFkey\tEN\tDE\r\nA\ta \\\\ b\r\nB\n", table, error)) << error;
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0].cells, (std::vector<std::string>{"a \\ b", ""}));
    EXPECT_EQ(table.rows[1].cells, (std::vector<std::string>{"", ""}));
}

}  // namespace
