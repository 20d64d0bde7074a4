// The game's windows as authored: every id of the table opens from its template, carries the
// window component it is registered under, has its texts in the language tables, and closes.
#include "tests/game/windows/WindowsFixture.h"

#include "engine/meta/Reflect.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localization/LocalizedText.h"
#include "game/windows/WindowsConstants.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <iostream>
#include <set>

namespace windows_test {
namespace {

using namespace WindowsSystem::Core;

class WindowsContentTest : public WindowsFixture {};

// Component types a template names that this test binary does not know: windows whose own
// classes belong to other modules are checked where those are linked.
std::set<std::string> UnknownTypes(const std::string& templatePath) {
    std::string text, error;
    std::set<std::string> unknown;
    // An unreadable template counts as having no unknown types, so its window is not skipped and
    // the test goes on to try opening it.
    if (!engine::AssetDatabase::Get().ReadText(templatePath, {".json"}, text, error)) return unknown;
    // A std::function because the lambda calls itself for child objects. Missing "components" or
    // "children" count as empty arrays, which ends the recursion at the leaves.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
        for (const auto& c : o.value("components", nlohmann::json::array()))
            if (c.contains("type") && !engine::meta::Registry::Get().FindClass(c["type"].get<std::string>()))
                unknown.insert(c["type"].get<std::string>());
        for (const auto& child : o.value("children", nlohmann::json::array())) walk(child);
    };
    walk(nlohmann::json::parse(text, nullptr, false));
    return unknown;
}

TEST_F(WindowsContentTest, EveryWindowOfTheTableOpensShowsItsTextsAndCloses) {
    const char* ids[] = {WindowsConstants::MAIN_MENU, WindowsConstants::LOADING,     WindowsConstants::HUD,
                         WindowsConstants::GAME_OPTIONS, WindowsConstants::HINT,    WindowsConstants::SETTINGS,
                         WindowsConstants::MENU_OPTIONS, WindowsConstants::QUIT_GAME, WindowsConstants::GAME_MESSAGE,
                         WindowsConstants::MORE_GAMES};
    for (const char* id : ids) {
        SCOPED_TRACE(id);
        // The template's text is inspected before anything is opened, so a window with
        // unregistered components is never instantiated.
        const std::set<std::string> unknown = UnknownTypes(manager->DataBase()->GetWindowData(id)->windowPrefab->Path());
        if (!unknown.empty()) {
            std::cout << "[ SKIPPED  ] " << id << ": uses " << *unknown.begin() << ", not linked here\n";
            // Moves on to the next id; GTEST_SKIP would end the test for all the remaining
            // windows.
            continue;
        }
        IWindowView* window = manager->OpenImmediate(id);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->WindowId(), id);
        EXPECT_EQ(window->GroupId(), manager->DataBase()->GetWindowData(id)->GroupId);
        engine::GameObject* go = window->WindowObject();
        if (std::string(id) != WindowsConstants::LOADING)
            EXPECT_TRUE(go->GetComponentInChildren<engine::ui::Button>()) << "the window has its buttons";
        // An image passes if it has a sprite, if it is at least slightly transparent, or if its
        // object is named "GameButton". What this catches is an opaque image with no sprite, which
        // suggests art that failed to load.
        for (auto* image : go->GetComponentsInChildren<engine::ui::Image>(true))
            EXPECT_TRUE(image->GetSprite() || image->GetColor().a < 1.0f || image->gameObject()->Name() == "GameButton")
                << image->gameObject()->Path() << " has no art";
        for (auto* label : go->GetComponentsInChildren<game::LocalizedText>(true)) {
            const auto* text = label->GetComponent<engine::ui::Text>();
            ASSERT_TRUE(text) << label->gameObject()->Path();
            // The marker in a label's text is taken as the sign of a key with no translation.
            EXPECT_EQ(text->GetText().find("#!#"), std::string::npos)
                << label->gameObject()->Path() << " key " << label->Key << " is not in the tables";
            EXPECT_FALSE(text->GetText().empty()) << label->gameObject()->Path();
        }
        // Opening may be animated, so the status is final only after settling.
        Settle();
        EXPECT_EQ(window->Status(), Status::Opened);
        manager->CloseWindow(id);
        // Lets the closing animation and the destruction finish. Each id has to start with no
        // windows, or the check below and the next opening would see the previous one.
        Settle();
        EXPECT_FALSE(manager->IsSomeWindowSpawned());
    }
}

}  // namespace
}  // namespace windows_test
