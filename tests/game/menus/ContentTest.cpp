// The authored countries and the menu windows in every language the game ships: each country
// is on the map once with its label clear of the other lands, every level from 1 to 14 belongs
// to exactly one country, every text of the menu's windows has a translation, and every button
// of every window is heard.
#include "tests/game/menus/MenusFixture.h"

#include "engine/core/RectTransform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/ClickSound.h"
#include "game/localization/Lang.h"
#include "game/localization/LocalizedText.h"
#include "game/menus/CountryDataSO.h"
#include "game/menus/CountryView.h"
#include "game/menus/MainMenuWindow.h"
#include "game/menus/UICountrySelectScreen.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <map>
#include <set>

namespace menus_test {
namespace {

// Holds the authored content to rules that no compiler checks, by loading the assets and opening
// the windows themselves. The label test reads the land outlines out of the map picture with
// MapLands, turns world corners into picture pixels and tests sample points with Inside. The
// button test finds its templates by walking the content folders and instantiates them directly,
// while the other tests open windows through the fixture. The class adds no state of its own to
// the fixture.
class ContentTest : public MenusFixture {};

using Polygon = std::vector<engine::Vector2>;

// The land of the world map picture (its "M x y C ... Z" paths), curves sampled, in the
// picture's pixels with y down.
std::vector<Polygon> MapLands() {
    std::string path;
    std::string error;
    path = engine::AssetDatabase::Get().Resolve("ui/world_map", {".svg"}, error);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    const std::string svg = text.str();
    // The land group is found by its fill colour, so the picture must keep this exact attribute
    // first in the tag. The cut ends at the first closing tag, so a group nested inside would drop
    // the paths after it.
    const size_t group = svg.find("<g fill=\"#F4D58D\"");
    const std::string land = svg.substr(group, svg.find("</g>", group) - group);
    std::vector<Polygon> lands;
    const std::regex pathRe("d=\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(land.begin(), land.end(), pathRe); it != std::sregex_iterator(); ++it) {
        // Commands stand apart from their numbers ("M470 200" reads as "M 470 200").
        std::istringstream d(std::regex_replace((*it)[1].str(), std::regex("([A-Za-z])"), " $1 "));
        Polygon poly;
        // The pen position: the end of one curve is the start of the next.
        engine::Vector2 at(0.0f);
        std::string op;
        while (d >> op) {
            // Only absolute M and C are understood, and each curve needs its own letter. Z falls
            // through without effect, since Inside joins the last point to the first anyway.
            if (op == "M") {
                d >> at.x >> at.y;
                poly.push_back(at);
            } else if (op == "C") {
                engine::Vector2 c1, c2, end;
                d >> c1.x >> c1.y >> c2.x >> c2.y >> end.x >> end.y;
                // Starts at 1 because the curve's start point is already in the polygon; i = 16
                // gives t = 1, which lands on the end point. Halfway, at i = 8, the four weights
                // are 1/8, 3/8, 3/8 and 1/8.
                for (int i = 1; i <= 16; ++i) {
                    const float t = float(i) / 16.0f, u = 1.0f - t;
                    poly.push_back(u * u * u * at + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * end);
                }
                at = end;
            }
        }
        // One M and one sampled curve make 17 points, so a path with 16 or fewer had no curve that
        // could be read.
        EXPECT_GT(poly.size(), 16u) << (*it)[1].str();
        lands.push_back(poly);
    }
    return lands;
}

// Even-odd test: counts the edges crossed by a ray going right from p, and an odd count means
// inside. Comparing both ends with the same strict > counts a shared corner once and skips level
// edges, which would otherwise divide by zero. An empty polygon gives false, as the loop never
// runs.
bool Inside(const Polygon& poly, engine::Vector2 p) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            in = !in;
    return in;
}

TEST_F(ContentTest, CountryLabelsSitOnTheirOwnLandOrTheSea) {
    engine::PlayerPrefs::SetInt("Level1", 1);  // past the tutorial: play shows the map
    auto* menu = Open<game::MainMenuWindow>("MainMenu");
    ASSERT_TRUE(menu);
    menu->GoToChooseCountry();
    Settle();
    const std::vector<Polygon> lands = MapLands();
    // Pins the number of outlines, so that a map read only in part can't pass by having fewer
    // lands to collide with.
    ASSERT_EQ(lands.size(), 6u);
    auto* map = dynamic_cast<engine::RectTransform*>(Child(menu->gameObject(), "WorldMap/Map")->transform());
    engine::Vector3 m[4];
    map->GetWorldCorners(m);  // bottom left, top left, top right, bottom right
    // World to picture pixels (the picture fills the map's rectangle).
    auto toPicture = [&](engine::Vector3 w) {
        // The picture is 1100 by 520 pixels. World y grows upwards and picture y downwards, so y
        // is measured from the top edge: the top left corner becomes (0, 0) and the bottom right
        // (1100, 520).
        return engine::Vector2((w.x - m[0].x) / (m[2].x - m[0].x) * 1100.0f,
                               (m[2].y - w.y) / (m[2].y - m[0].y) * 520.0f);
    };
    for (game::CountryView* view : menu->CountrySelectScreen()->Countries()) {
        SCOPED_TRACE(view->LevelsID);
        engine::Vector3 pin[4], label[4];
        dynamic_cast<engine::RectTransform*>(view->transform())->GetWorldCorners(pin);
        dynamic_cast<engine::RectTransform*>(Child(view->gameObject(), "Name")->transform())->GetWorldCorners(label);
        const engine::Vector2 pinCentre = toPicture((pin[0] + pin[2]) * 0.5f);
        // Corner 1 is the top left and corner 3 the bottom right, so after the flip lo holds the
        // smaller x and y and hi the larger.
        const engine::Vector2 lo = toPicture(label[1]), hi = toPicture(label[3]);
        // Every point of the label's box and of the other lands' outlines, against each other.
        std::vector<engine::Vector2> box;
        // A grid of points 4 pixels apart stands for the box, so an overlap narrower than that can
        // fall between them.
        for (float x = lo.x; x <= hi.x; x += 4.0f)
            for (float y = lo.y; y <= hi.y; y += 4.0f) box.emplace_back(x, y);
        for (const Polygon& land : lands) {
            // A country's land is recognised by holding the centre of its pin, not by a name. A
            // pin out at sea has no land of its own, so its label must avoid all six.
            if (Inside(land, pinCentre)) continue;  // its own land
            for (engine::Vector2 p : box) ASSERT_FALSE(Inside(land, p)) << "label over another land at " << p.x << "," << p.y;
        }
    }
}

TEST_F(ContentTest, EveryButtonOfEveryWindowClicksAudibly) {
    // Every window and puzzle template in the content folder that has a button, so a new one
    // is checked without being listed here.
    auto& assets = engine::AssetDatabase::Get();
    std::string error;
    // A template known to exist leads to the content root: from windows/menu/MainMenu.json the
    // three steps up give menu, windows and then the root.
    const std::filesystem::path content =
        std::filesystem::path(assets.Resolve("windows/menu/MainMenu", {".json"}, error)).parent_path().parent_path().parent_path();
    std::vector<std::string> templates;
    for (const char* folder : {"windows", "puzzles"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(content / folder)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            if (text.str().find("\"Button\"") == std::string::npos) continue;
            // Turned into the form Load takes: relative to the root, forward slashes, no
            // extension, as in "windows/menu/MainMenu".
            templates.push_back(std::filesystem::relative(entry.path(), content).replace_extension().generic_string());
        }
    // With no templates the loop below would pass without checking anything.
    ASSERT_FALSE(templates.empty()) << content;
    for (const std::string& path : templates) {
        SCOPED_TRACE(path);
        auto prefab = assets.Load<engine::Prefab>(path);
        ASSERT_TRUE(prefab);
        engine::GameObject* window = engine::Instantiate(*prefab, windowsRoot);
        ASSERT_TRUE(window);
        for (auto* button : window->GetComponentsInChildren<engine::ui::Button>(true))
            EXPECT_TRUE(button->GetComponent<game::ClickSound>()) << button->gameObject()->Path();
        engine::DestroyImmediate(window);
    }
}

TEST_F(ContentTest, CountriesCoverEveryLevelOnceWithAfricaFirst) {
    auto* menu = Open<game::MainMenuWindow>("MainMenu");
    ASSERT_TRUE(menu);
    std::vector<game::CountryView*> countries = menu->CountrySelectScreen()->Countries();
    ASSERT_GE(countries.size(), 5u);
    // The first country is also the one the menu falls back to when the stored id is unknown.
    EXPECT_EQ(countries.front()->LevelsID, "africa");
    // Maps a level to its country. emplace refuses a key that is already there, so a level claimed
    // twice fails in the loop, and a level nobody claimed fails in the count from 1 to 14.
    std::map<int, std::string> owner;
    std::set<std::string> ids;
    int bonus = 0;
    for (game::CountryView* view : countries) {
        ASSERT_TRUE(view->data) << view->LevelsID;
        EXPECT_EQ(view->data->ID, view->LevelsID);
        EXPECT_TRUE(ids.insert(view->data->ID).second) << view->data->ID;
        EXPECT_TRUE(game::Lang::Has(view->data->countryName, "Interface")) << view->data->countryName;
        bonus += dynamic_cast<game::UIBonusCountryButton*>(view) != nullptr;
        for (int level : view->data->levels)
            EXPECT_TRUE(owner.emplace(level, view->LevelsID).second)
                << "Level" << level << " is in two countries";
        // The level panel is looked up by a name built from the country's id, such as
        // LevelScreen/Levels_africa, so the two must be renamed together.
        EXPECT_TRUE(menu->gameObject()->transform()->Find("LevelScreen/Levels_" + view->LevelsID))
            << view->LevelsID;
    }
    EXPECT_EQ(bonus, 1);
    for (int level = 1; level <= 14; ++level)
        EXPECT_TRUE(owner.count(level)) << "Level" << level << " is on no map";
}

TEST_F(ContentTest, MenuWindowsHaveTheirTextsInEveryLanguage) {
    const char* ids[] = {"MainMenu",    "HUD",      "GameOptions", "Settings",
                         "MenuOptions", "ExitGame", "GameMessage"};
    for (const char* lang : {"EN", "RU", "DE", "JA", "ZH", "KO"}) {
        game::Lang::SwitchLanguage(lang);
        for (const char* id : ids) {
            SCOPED_TRACE(std::string(lang) + " " + id);
            auto* window = Open(id);
            ASSERT_TRUE(window);
            for (auto* label : window->gameObject()->GetComponentsInChildren<game::LocalizedText>(true)) {
                const auto* text = label->GetComponent<engine::ui::Text>();
                ASSERT_TRUE(text);
                // A label whose text contains this marker counts as untranslated.
                EXPECT_EQ(text->GetText().find("#!#"), std::string::npos) << label->gameObject()->Path();
            }
            // Closed and settled before the next id, so the next language doesn't meet a window
            // filled in this one.
            manager->CloseWindow(id);
            Settle();
        }
    }
}

}  // namespace
}  // namespace menus_test
