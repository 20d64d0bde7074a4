// Animation controllers, the typed window and tabs.
#include "tests/game/windows/WindowsFixture.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "game/windows/BaseTab.h"
#include "game/windows/BaseWindowT.h"
#include "engine/meta/Reflect.h"
#include "engine/ui/ScrollRect.h"
#include "game/windows/WindowAnimationController.h"
#include "game/windows/WindowAnimatorController.h"

#include <string>
#include <vector>

namespace windows_test {
namespace {

using namespace WindowsSystem::Core;
using Animations::WindowAnimationController;

class WindowAnimationTest : public WindowsFixture {};

TEST_F(WindowAnimationTest, HandlersOfAClipThePlayerLacksRunOnTheNextFrame) {
    // A player with no clips at all: the handlers must still run, or whoever waits for the
    // animation would wait forever. They run a frame later rather than inside Play, so the caller
    // can finish its own work first.
    engine::GameObject* go = engine::GameObject::CreateUI("Animated", windowsRoot);
    go->AddComponent<engine::Animation>();
    auto* controller = go->AddComponent<WindowAnimationController>();
    int ran = 0;
    controller->OnPlayed([&] { ++ran; });
    controller->Play("no_such_clip");
    EXPECT_EQ(ran, 0);
    Frames(1);
    EXPECT_EQ(ran, 1);
    Frames(2);
    EXPECT_EQ(ran, 1) << "the list is emptied once run";
}

TEST_F(WindowAnimationTest, StopKeepsOrRunsTheHandlers) {
    engine::GameObject* go = engine::GameObject::CreateUI("Animated", windowsRoot);
    auto* animation = go->AddComponent<engine::Animation>();
    // Keeps the clip from starting by itself, so that Play is what starts it.
    animation->SetPlayAutomatically(false);
    animation->AddClip(engine::AnimationClip::Load("windows/anim/fade_open"));
    auto* controller = go->AddComponent<WindowAnimationController>();
    int ran = 0;
    controller->OnPlayed([&] { ++ran; });
    controller->Play("fade_open");
    EXPECT_TRUE(controller->IsPlaying());
    controller->Stop(false);
    // Half a second of frames shows that a stopped animation does not run its handlers late.
    Frames(30);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(controller->OnPlayedAction.size(), 1u);
    // The handler kept by Stop(false) is still in the list, and Stop(true) runs it inside the
    // call, with no frame needed.
    controller->Stop(true);
    EXPECT_EQ(ran, 1);
}

// States named like the triggers that enter them; "open" lasts 0.5 s and then goes to "idle".
TEST_F(WindowAnimationTest, AnimatorControllerFinishesWhenTheTriggeredStateIsLeft) {
    // The only way into "open" is from "closed", by the trigger. An exit time of 1.0 means the
    // whole 0.5 s clip plays, about 30 frames, before the machine moves on to "idle".
    const char* machine = R"({ "name": "Window",
        "parameters": [ { "name": "open", "type": "Trigger" } ],
        "clips": { "pop": { "name": "pop", "length": 0.5,
            "curves": [ { "path": "", "property": "localScale", "keys": [[0, 0.5, 0.5, 1], [0.5, 1, 1, 1]] } ] } },
        "default": "closed",
        "states": [ { "name": "closed" }, { "name": "open", "clip": "pop" }, { "name": "idle" } ],
        "transitions": [
            { "from": "closed", "to": "open", "conditions": [ { "param": "open" } ] },
            { "from": "open", "to": "idle", "exitTime": 1.0 } ] })";
    engine::GameObject* go = engine::GameObject::CreateUI("Animated", windowsRoot);
    go->AddComponent<engine::Animator>()->SetController(engine::AnimatorController::FromJson(machine));
    auto* controller = go->AddComponent<Animations::WindowAnimatorController>();
    // Lets the animator settle in its default state before the trigger is raised.
    Frames(1);
    int ran = 0;
    controller->OnPlayed([&] { ++ran; });
    controller->Play("open");
    // Enough to enter "open" and well short of its 30 frames, so the controller has to report
    // playing.
    Frames(2);
    EXPECT_TRUE(controller->IsPlaying());
    EXPECT_EQ(ran, 0);
    // 42 frames in all, past the end of the clip and the move to "idle".
    Frames(40);
    EXPECT_FALSE(controller->IsPlaying());
    EXPECT_EQ(ran, 1) << "the two watchers run the handlers once";
}

TEST_F(WindowAnimationTest, ClosingDuringTheOpenAnimationPassesThroughOpened) {
    UseTestDataBase();
    std::vector<std::string> seen;
    // The callbacks read the status at the moment they run, so the recorded strings show the order
    // of events and also the state the window was in at each.
    auto data = std::make_shared<IncomingData>(
        nullptr, nullptr, [&](IWindowView* w) { seen.push_back(std::string("openAnim:") + StatusName(w->Status())); },
        [&](IWindowView* w) { seen.push_back(std::string("closeAnim:") + StatusName(w->Status())); });
    BaseWindow* w = Open("AnimatedA", data);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Status(), Status::Opening);
    // Only two frames, so the decline arrives while the open animation is still under way.
    Frames(2);
    w->OnDecline();
    EXPECT_EQ(w->Status(), Status::Closing);
    Settle();
    // The interrupted opening still reports its end, with status Opened, before the close reports
    // its own. Code waiting for the open callback is therefore not left hanging.
    EXPECT_EQ(seen, (std::vector<std::string>{"openAnim:Opened", "closeAnim:Closed"}));
    EXPECT_EQ(Count("AnimatedA"), 0u);
}

// A distinct data type, so that a plain IncomingData can be told apart from the one the window
// expects.
struct Reward : IncomingData {
    int gems = 0;
};

class RewardWindow : public BaseWindowT<Reward> {
public:
    using BaseWindowT<Reward>::OnOpen;
    // The base runs first and the result is then read from _incomingData, not from the argument,
    // so the test sees what the base class stored. The using-declaration above keeps the other
    // inherited OnOpen overloads visible, which this override would otherwise hide.
    void OnOpen(std::shared_ptr<Reward> data) override {
        BaseWindowT<Reward>::OnOpen(data);
        got = _incomingData;
        ++opens;
    }
    std::shared_ptr<Reward> got;
    int opens = 0;
};

TEST_F(WindowAnimationTest, TypedWindowGetsItsOwnDataOrNothing) {
    auto* w = engine::GameObject::CreateUI("Reward", windowsRoot)->AddComponent<RewardWindow>();
    auto reward = std::make_shared<Reward>();
    // Opened directly, without the manager; it reaches Opened within the call, with no frame run.
    w->Open(reward);
    EXPECT_EQ(w->got, reward);
    EXPECT_EQ(w->Status(), Status::Opened);
    auto* other = engine::GameObject::CreateUI("Reward2", windowsRoot)->AddComponent<RewardWindow>();
    // Data of the wrong type does not stop the window from opening: the typed OnOpen still runs
    // once, but with null. Overrides must therefore cope with missing data.
    other->Open(std::make_shared<IncomingData>());
    EXPECT_EQ(other->opens, 1);
    EXPECT_EQ(other->got, nullptr);
}

// Tabs: three pages, the middle one closable.
class TabsTest : public WindowsFixture {
protected:
    struct TestTab : BaseTab {
        // Fills the protected fields that normally come from designer data. Must be called before
        // the controller wakes and starts using the tab.
        void Setup(int index, bool closable, engine::RectTransform* page, engine::GameObject* on, engine::GameObject* off) {
            _tabIndex = index;
            _isClosable = closable;
            _tabRoot.Reset(page);
            _tabButtonEnabledView.Reset(on);
            _tabButtonDisabledView.Reset(off);
        }
    };
};

TEST_F(TabsTest, SwitchTabRules) {
    // The controller's tab list is designer data: build it from a scene-like object tree.
    engine::GameObject* host = engine::GameObject::CreateUI("Tabs", windowsRoot);
    // Kept inactive while it is built, so the controller wakes only once its tab list is filled.
    // Waking earlier, it would find no tabs to close.
    host->SetActive(false);
    std::vector<TestTab*> tabs;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* page = engine::GameObject::CreateUI("Page" + std::to_string(i), host->transform());
        engine::GameObject* on = engine::GameObject::CreateUI("On", page->transform());
        engine::GameObject* off = engine::GameObject::CreateUI("Off", page->transform());
        auto* tab = page->AddComponent<TestTab>();
        tab->Setup(i, i == 1, static_cast<engine::RectTransform*>(page->transform()), on, off);
        tabs.push_back(tab);
    }
    auto* controller = host->AddComponent<TabsController>();
    // Designer fields are set through the registry, as a scene file would.
    const auto* info = engine::meta::Registry::Get().FindClass("TabsController");
    ASSERT_TRUE(info);
    const auto* field = info->FindField("_tabs");
    ASSERT_TRUE(field);
    // The registry hands back an untyped pointer, so the cast must name the exact type of the
    // field; a changed declaration of _tabs would not be caught by the compiler here.
    auto* list = static_cast<std::vector<engine::Ref<BaseTab>>*>(field->access(static_cast<engine::Object*>(controller)));
    for (TestTab* t : tabs) list->emplace_back(t);
    host->SetActive(true);  // wakes: every tab closes
    for (TestTab* t : tabs) EXPECT_FALSE(t->gameObject()->ActiveSelf());

    std::vector<std::pair<int, bool>> events;
    controller->onTabChanged.Add([&](int i, bool opened) { events.emplace_back(i, opened); });
    // The steps share one controller, so each starts from the state the previous one left and
    // their order matters.
    struct Step {
        int index;
        int expectCurrent;  // -1: none
        std::vector<std::pair<int, bool>> expectEvents;
    };
    // Moving from tab 0 to tab 1 raises just {1, true}: the replaced tab closes without an event
    // of its own, and although it is not closable. Only closing the open tab by selecting it again
    // raises an event with false.
    const std::vector<Step> steps = {
        {0, 0, {{0, true}}},
        {0, 0, {}},           // the open tab is not closable: nothing
        {1, 1, {{1, true}}},  // another tab: the open one closes
        {1, -1, {{1, false}}},  // the open, closable tab closes
        {5, -1, {}},          // out of range
        {2, 2, {{2, true}}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE("SwitchTab(" + std::to_string(s.index) + ")");
        events.clear();
        controller->SwitchTab(s.index);
        EXPECT_EQ(events, s.expectEvents);
        BaseTab* current = controller->CurrentOpenedTab();
        // No open tab is mapped to -1 so that both outcomes fit one comparison.
        EXPECT_EQ(current ? current->Index() : -1, s.expectCurrent);
        for (TestTab* t : tabs) {
            const bool shown = t == current;
            EXPECT_EQ(t->gameObject()->ActiveSelf(), shown) << "page " << t->Index();
        }
    }
    EXPECT_EQ(controller->LastOpenedTabIndex(), 2);
    // Tab 2 was set up as not closable, so this call closes what SwitchTab(2) would leave open.
    controller->CloseCurrentOpenedTabSilently();
    EXPECT_EQ(controller->CurrentOpenedTab(), nullptr);
    EXPECT_FALSE(tabs[2]->gameObject()->ActiveSelf());
}

// A horizontal list three times as wide as its viewport, stepped by the arrow buttons.
TEST_F(TabsTest, ScrollArrowsStepAndClamp) {
    // Opens up the protected scroll reference, which the test sets by hand.
    struct TestScrollTab : BaseScrollRectTab {
        void Use(engine::ui::ScrollRect* scroll) { _scrollController.Reset(scroll); }
    };
    engine::GameObject* view = engine::GameObject::CreateUI("View", windowsRoot);
    auto* viewRect = static_cast<engine::RectTransform*>(view->transform());
    viewRect->SetSizeDelta({300, 100});
    auto* content = static_cast<engine::RectTransform*>(engine::GameObject::CreateUI("Content", viewRect)->transform());
    // Anchored to the left edge and stretched to the viewport's height; with the pivot on the left
    // too, the width of 900 extends to the right. That leaves 600 units to scroll, so a normalized
    // step of 0.3 is 180 units.
    content->SetAnchorMin({0, 0});
    content->SetAnchorMax({0, 1});
    content->SetPivot({0, 0.5f});
    content->SetSizeDelta({900, 0});
    auto* scroll = view->AddComponent<engine::ui::ScrollRect>();
    scroll->SetContent(content);
    scroll->SetVertical(false);
    scroll->SetMovementType(engine::ui::MovementType::Clamped);
    auto* tab = view->AddComponent<TestScrollTab>();
    tab->Use(scroll);
    tab->SetArrowScrollStep(0.3f);

    struct Step {
        float from;
        void (BaseScrollRectTab::*arrow)();
        float expect;
    };
    // The outer rows overshoot and must clamp: 0.9 + 0.3 gives 1.0 and 0.1 - 0.3 gives 0.0. The
    // inner rows move by the full step.
    const Step steps[] = {{0.9f, &BaseScrollRectTab::OnRightArrowClick, 1.0f},
                          {0.5f, &BaseScrollRectTab::OnRightArrowClick, 0.8f},
                          {0.5f, &BaseScrollRectTab::OnLeftArrowClick, 0.2f},
                          {0.1f, &BaseScrollRectTab::OnLeftArrowClick, 0.0f}};
    for (const Step& s : steps) {
        // Each row sets its own starting position, so the rows do not depend on one another.
        scroll->SetHorizontalNormalizedPosition(s.from);
        (tab->*s.arrow)();
        EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), s.expect, 1e-4f) << "from " << s.from;
    }
    tab->ResetScrollToStart();
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace windows_test
