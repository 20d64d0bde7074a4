// The shown/hidden rules of interface elements and the panel switcher's wrap-around.
#include "tests/game/menus/MenusFixture.h"

#include "game/menus/PanelsSwitcher.h"
#include "game/menus/UIElement.h"

namespace menus_test {
namespace {

class UIElementTest : public MenusFixture {};

TEST_F(UIElementTest, ShowAndHideChangeOnlyWhatIsNotAlreadySoUnlessForced) {
    auto* go = engine::GameObject::CreateUI("Element", windowsRoot);
    auto* e = go->AddComponent<game::UIElement>();
    ASSERT_FALSE(e->IsActive());

    // The return value tells whether the call changed anything, so a second plain Show gives
    // false.
    EXPECT_TRUE(e->Show());
    EXPECT_TRUE(go->ActiveSelf());
    EXPECT_FALSE(e->Show()) << "already shown";

    // Init switches the object off but keeps the element's own state: a plain Show then does
    // nothing, a forced one brings it back.
    e->Init();
    EXPECT_TRUE(e->IsActive());
    EXPECT_FALSE(go->ActiveSelf());
    EXPECT_EQ(e->RectTransform(), go->transform());
    EXPECT_FALSE(e->Show());
    EXPECT_FALSE(go->ActiveSelf());
    EXPECT_TRUE(e->ShowWithoutHeirs(true));
    EXPECT_TRUE(go->ActiveSelf());

    // The second Hide finds the element already hidden and gives false, while the forced one gives
    // true in the same state.
    EXPECT_TRUE(e->Hide());
    EXPECT_FALSE(e->Hide());
    EXPECT_TRUE(e->HideWithoutHeirs(true));
    int completed = 0;
    e->Hide([&] { ++completed; });
    EXPECT_EQ(completed, 1) << "the callback runs even when nothing changed";

    e->LockInput();
    EXPECT_TRUE(e->InputLocked());
    e->UnlockInput();
    EXPECT_FALSE(e->InputLocked());
}

// With three panels, stepping back from 0 leads to 2 and stepping forward from 2 leads to 0, so
// both ends of the wrap are covered.
TEST_F(UIElementTest, PanelsSwitcherShowsOnePanelAndWrapsBothWays) {
    auto* go = engine::GameObject::CreateUI("Switcher", windowsRoot);
    std::vector<engine::Ref<engine::GameObject>> panels;
    for (int i = 0; i < 3; ++i)
        panels.emplace_back(engine::GameObject::CreateUI("Panel" + std::to_string(i), go->transform()));
    auto* switcher = go->AddComponent<game::PanelsSwitcher>();
    switcher->SetPanels(panels, 0);
    Frames(1);  // Start
    // Writes one digit per panel in index order, so "001" means that only panel 2 is on. Comparing
    // the whole string also catches a panel that was left on.
    auto shown = [&] {
        std::string s;
        for (auto& p : panels) s += p->ActiveSelf() ? '1' : '0';
        return s;
    };
    EXPECT_EQ(shown(), "100");
    // False steps backwards and true steps forwards.
    switcher->SwitchPanel(false);
    EXPECT_EQ(switcher->CurrentId(), 2);
    EXPECT_EQ(shown(), "001");
    switcher->SwitchPanel(true);
    EXPECT_EQ(switcher->CurrentId(), 0);
    EXPECT_EQ(shown(), "100");
    switcher->SwitchPanel(true);
    EXPECT_EQ(shown(), "010");
}

}  // namespace
}  // namespace menus_test
