// The authored countries and the menu windows in every language the game ships: each country
// is on the map once, every level from 1 to 14 belongs to exactly one country, and every text of
// the menu's windows has a translation.
#include "tests/game/menus/MenusFixture.h"

#include "engine/scene/AssetDatabase.h"
#include "engine/ui/Text.h"
#include "game/localization/Lang.h"
#include "game/localization/LocalizedText.h"
#include "game/menus/CountryDataSO.h"
#include "game/menus/CountryView.h"
#include "game/menus/MainMenuWindow.h"
#include "game/menus/UICountrySelectScreen.h"

#include <map>
#include <set>

namespace menus_test {
namespace {

class ContentTest : public MenusFixture {};

TEST_F(ContentTest, CountriesCoverEveryLevelOnceWithAfricaFirst) {
    auto* menu = Open<game::MainMenuWindow>("MainMenu");
    ASSERT_TRUE(menu);
    // The list order is part of the content: africa must come first.
    std::vector<game::CountryView*> countries = menu->CountrySelectScreen()->Countries();
    ASSERT_GE(countries.size(), 5u);
    EXPECT_EQ(countries.front()->LevelsID, "africa");
    // Maps each level to the country that claimed it. emplace reports false when the level is
    // already taken, which is how the loop below finds a level in two countries.
    std::map<int, std::string> owner;
    std::set<std::string> ids;
    int bonus = 0;
    for (game::CountryView* view : countries) {
        // An ASSERT because data is dereferenced in the lines that follow.
        ASSERT_TRUE(view->data) << view->LevelsID;
        EXPECT_EQ(view->data->ID, view->LevelsID);
        EXPECT_TRUE(ids.insert(view->data->ID).second) << view->data->ID;
        EXPECT_TRUE(game::Lang::Has(view->data->countryName, "Interface")) << view->data->countryName;
        // Adds 1 when the cast succeeds; exactly one bonus country is expected in the end.
        bonus += dynamic_cast<game::UIBonusCountryButton*>(view) != nullptr;
        for (int level : view->data->levels)
            EXPECT_TRUE(owner.emplace(level, view->LevelsID).second)
                << "Level" << level << " is in two countries";
        // The level screen finds a country's panel by this name, so each country ID needs a
        // matching "Levels_" object in the menu.
        EXPECT_TRUE(menu->gameObject()->transform()->Find("LevelScreen/Levels_" + view->LevelsID))
            << view->LevelsID;
    }
    EXPECT_EQ(bonus, 1);
    // The loop above rules out doubles, this one rules out gaps; together each level from 1 to 14
    // has one owner.
    for (int level = 1; level <= 14; ++level)
        EXPECT_TRUE(owner.count(level)) << "Level" << level << " is on no map";
}

TEST_F(ContentTest, MenuWindowsHaveTheirTextsInEveryLanguage) {
    const char* ids[] = {"MainMenu",    "HUD",      "GameOptions", "Settings",
                         "MenuOptions", "ExitGame", "GameMessage"};
    for (const char* lang : {"EN", "RU", "DE", "JA", "ZH", "KO"}) {
        // Switched before the windows open, so their labels wake in this language.
        game::Lang::SwitchLanguage(lang);
        for (const char* id : ids) {
            SCOPED_TRACE(std::string(lang) + " " + id);
            auto* window = Open(id);
            ASSERT_TRUE(window);
            for (auto* label : window->gameObject()->GetComponentsInChildren<game::LocalizedText>(true)) {
                const auto* text = label->GetComponent<engine::ui::Text>();
                ASSERT_TRUE(text);
                // "#!#" surrounds a key that Lang::Get could not resolve, so finding it in a label
                // means that its text is missing in this language.
                EXPECT_EQ(text->GetText().find("#!#"), std::string::npos) << label->gameObject()->Path();
            }
            // Closed and settled before the next round, so each language opens the window anew
            // instead of meeting one left over.
            manager->CloseWindow(id);
            Settle();
        }
    }
}

}  // namespace
}  // namespace menus_test
