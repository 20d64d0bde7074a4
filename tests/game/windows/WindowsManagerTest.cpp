// The window manager's rules: stacking and duplicates, focus, the waiting queue, closing
// everything but some, verdicts, parents, and closing animations that overlap a reopen.
#include "tests/game/windows/WindowsFixture.h"

#include "engine/core/Log.h"
#include "game/windows/WindowsConstants.h"

#include <string>
#include <vector>

namespace windows_test {
namespace {

using namespace WindowsSystem::Core;

// Records which callbacks of one IncomingData ran, in order.
struct CallbackLog {
    std::vector<std::string> calls;
    // The callbacks keep a pointer to this log, so it must outlive the windows that hold them.
    // Each entry is tag and event, such as "first:open".
    IncomingDataPtr Data(const std::string& tag) {
        auto add = [this, tag](const char* what) {
            return [this, tag, what](IWindowView*) { calls.push_back(tag + ":" + what); };
        };
        return std::make_shared<IncomingData>(add("open"), add("close"), add("openAnim"), add("closeAnim"));
    }
};

class WindowsManagerTest : public WindowsFixture {};

TEST_F(WindowsManagerTest, OpeningAnOpenWindowAgainMakesNoSecondInstanceAndDropsItsCallbacks) {
    CallbackLog log;
    BaseWindow* first = Open(WindowsConstants::SETTINGS, log.Data("first"));
    ASSERT_TRUE(first);
    // The id is already open, so the call returns null and its data is discarded: no "second"
    // entry may show up in the log.
    EXPECT_EQ(Open(WindowsConstants::SETTINGS, log.Data("second")), nullptr);
    Settle();
    EXPECT_EQ(Count("Settings"), 1u);
    EXPECT_EQ(first->Status(), Status::Opened);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"first:open", "first:openAnim"}));
    EXPECT_EQ(first->WindowObject()->transform()->Parent(), windowsRoot);
}

TEST_F(WindowsManagerTest, UnknownIdLogsOneErrorAndOpensNothing) {
    int errors = 0;
    // Counts only error lines that mention the id. The listener refers to a local, so it has to be
    // removed before the test ends.
    const uint64_t token = engine::Log::AddListener([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error && line.find("Nowhere") != std::string_view::npos) ++errors;
    });
    EXPECT_EQ(manager->OpenImmediate("Nowhere"), nullptr);
    EXPECT_EQ(manager->Open("Nowhere"), nullptr);  // nothing open: goes the immediate way
    engine::Log::RemoveListener(token);
    // One error for each of the two attempts.
    EXPECT_EQ(errors, 2);
    EXPECT_FALSE(manager->IsSomeWindowOpened());
    EXPECT_FALSE(manager->IsSomeWindowSpawned());
    // The failed opens left nothing behind that would block the id later.
    EXPECT_TRUE(Open(WindowsConstants::HINT));
}

TEST_F(WindowsManagerTest, AWindowOnTopTakesFocusAndGivesItBackWhenItsCloseStarts) {
    BaseWindow* menu = Open(WindowsConstants::MAIN_MENU);
    ASSERT_TRUE(menu);
    // This child's active state is how the test sees whether the menu has focus.
    engine::GameObject* sparkles = Child(menu, "Sparkles");
    ASSERT_TRUE(sparkles);
    Settle();
    BaseWindow* options = Open(WindowsConstants::MENU_OPTIONS);
    ASSERT_TRUE(options);
    // Checked with no frame in between: the menu loses focus within the call that opens the other
    // window.
    EXPECT_FALSE(sparkles->ActiveSelf());
    Settle();
    options->OnDecline();
    EXPECT_EQ(options->Status(), Status::Closing);
    EXPECT_TRUE(sparkles->ActiveSelf()) << "focus returns when the close animation starts";
    Settle();
    EXPECT_EQ(Count("MenuOptions"), 0u);
}

TEST_F(WindowsManagerTest, ThirdWindowTakesFocusFromTheOldestOnlyAndClosingItFocusesTheOneBelow) {
    UseTestDataBase();
    BaseWindow* a = Open("PlainA");
    BaseWindow* b = Open("PlainB");
    ASSERT_TRUE(a && b);
    // The two marks are set to opposite values on purpose: A's is on, so losing focus shows, and
    // B's is off, so gaining it shows.
    Child(a, "Glow")->SetActive(true);
    Child(b, "Glow")->SetActive(false);  // marks whether B gets a focus call
    BaseWindow* c = Open("AnimatedA");
    ASSERT_TRUE(c);
    EXPECT_FALSE(Child(a, "Glow")->ActiveSelf());
    EXPECT_FALSE(Child(b, "Glow")->ActiveSelf()) << "B was not told anything by C's opening";
    Settle();
    c->OnDecline();
    // Focus goes to B, the window directly below, and not to A.
    EXPECT_TRUE(Child(b, "Glow")->ActiveSelf());
}

TEST_F(WindowsManagerTest, QueuedOpenWaitsUntilTheLastOpenWindowIsRemoved) {
    BaseWindow* settings = Open(WindowsConstants::SETTINGS);
    Settle();
    EXPECT_EQ(manager->Open(WindowsConstants::HINT), nullptr);
    EXPECT_EQ(manager->Open(WindowsConstants::HINT), nullptr);  // waits once
    EXPECT_EQ(manager->PendingCount(), 1u);
    EXPECT_EQ(Count("Hint"), 0u);
    // No frame runs between this call and the checks below: the queue is served within OnDecline,
    // so Hint is spawned while Settings is still animating out.
    settings->OnDecline();  // animated: removed from the open list as its close starts
    EXPECT_EQ(manager->PendingCount(), 0u);
    EXPECT_EQ(Count("Hint"), 1u);
    Settle();
    EXPECT_TRUE(manager->IsOpenedInList("Hint"));
    EXPECT_EQ(Count("Settings"), 0u);
}

TEST_F(WindowsManagerTest, QueueFallsBackToTheFirstWaitingGroup) {
    UseTestDataBase();
    BaseWindow* a = Open("PlainA");
    manager->Open("EventPlain");
    // The manager looks for a waiting window in the closed one's group first; finding none, it
    // takes the first group that has one. Without this fallback EventPlain would wait forever.
    a->OnDecline();  // a Default window closed; only Events waits
    EXPECT_EQ(Count("EventPlain"), 1u);
    EXPECT_TRUE(manager->IsOpenedInList("EventPlain"));
}

TEST_F(WindowsManagerTest, CloseAllSpawnedWindowsKeepsTheExceptionsAndWindowsItsClosingsOpen) {
    Open(WindowsConstants::HUD);
    BaseWindow* settings = Open(WindowsConstants::SETTINGS);
    Open(WindowsConstants::HINT);
    // Closing Settings will now open GameOptions as its parent.
    settings->SetParentData(ParentWindowData{WindowsConstants::GAME_OPTIONS, nullptr});
    Settle();
    // Hint and Settings close. GameOptions is not among the exceptions, yet it survives because it
    // opens as a result of Settings closing, after the set of windows to close was settled.
    manager->CloseAllSpawnedWindows({WindowsConstants::HUD});
    Settle();
    std::vector<std::string> ids;
    for (IWindowView* w : manager->SpawnedWindows()) ids.push_back(w->WindowId());
    EXPECT_EQ(ids, (std::vector<std::string>{"HUD", "GameOptions"}));
    EXPECT_TRUE(manager->IsOpenedInList("GameOptions"));
    EXPECT_FALSE(manager->IsOpenedInList("Settings"));

    // No window has a parent to bring back now, so this call leaves nothing.
    manager->CloseAllSpawnedWindows();
    Settle();
    EXPECT_FALSE(manager->IsSomeWindowSpawned());
    EXPECT_FALSE(manager->IsSomeWindowOpened());
}

TEST_F(WindowsManagerTest, TheFirstVerdictStays) {
    struct Case {
        const char* id;
        bool acceptFirst;
    };
    UseTestDataBase();
    // Each verdict comes first once on a Plain window and once on an Animated one, since the two
    // kinds may finish closing at different moments.
    for (const Case& c : {Case{"PlainA", true}, Case{"AnimatedA", true}, Case{"PlainB", false}, Case{"AnimatedB", false}}) {
        SCOPED_TRACE(std::string(c.id) + (c.acceptFirst ? " accept first" : " decline first"));
        int closeEvents = 0;
        // Refers to a counter local to this pass, so it is removed again before the pass ends.
        const auto token = manager->onWindowClose.Add([&](IWindowView*) { ++closeEvents; });
        std::vector<bool> results;
        BaseWindow* w = Open(c.id);
        ASSERT_TRUE(w);
        Settle();
        if (c.acceptFirst) w->OnAccept(); else w->OnDecline();
        // The opposite verdict arrives second and must not overwrite the first.
        if (c.acceptFirst) w->OnDecline(); else w->OnAccept();
        w->Close([&](const CloseCallbackParams* p) { results.push_back(p && p->result); });
        // No frame has run since the close began, so the window still exists and can be read;
        // after Settle it must not be touched.
        ASSERT_TRUE(w->CloseParams());
        EXPECT_EQ(w->CloseParams()->result, c.acceptFirst);
        EXPECT_TRUE(results.empty()) << "a window already closing ignores further closes";
        EXPECT_LE(closeEvents, 1);
        manager->onWindowClose.Remove(token);
        Settle();
        EXPECT_EQ(Count(c.id), 0u);
    }
}

TEST_F(WindowsManagerTest, CloseCallbackReceivesTheVerdictOrNothing) {
    UseTestDataBase();
    std::vector<std::string> got;
    auto record = [&](const CloseCallbackParams* p) { got.push_back(!p ? "none" : p->result ? "true" : "false"); };
    // Closed without accept or decline, so there is no verdict and the callback gets null.
    // Callbacks must check the pointer before reading result.
    Open("PlainA")->Close(record);
    Settle();
    BaseWindow* b = Open("PlainB");
    // An empty parent means nothing is opened in its place.
    b->SetParentData(std::nullopt);
    manager->CloseWindow("PlainB");
    Settle();
    EXPECT_EQ(Count("PlainB"), 0u);
    EXPECT_EQ(got, (std::vector<std::string>{"none"}));
    manager->CloseWindow("PlainB");  // none left: nothing happens
}

TEST_F(WindowsManagerTest, ReopeningDuringTheCloseAnimationKeepsOneOpenEntry) {
    BaseWindow* first = Open(WindowsConstants::SETTINGS);
    Settle();
    first->OnDecline();
    // The entry goes as the close starts, which frees the id for a second instance while the first
    // is still on screen.
    EXPECT_FALSE(manager->IsOpenedInList("Settings"));
    BaseWindow* second = Open(WindowsConstants::SETTINGS);
    ASSERT_TRUE(second);
    EXPECT_EQ(manager->GetWindowById("Settings"), first) << "the closing one is found first";
    // When the first instance is destroyed, its removal must not take away the entry that now
    // belongs to the second under the same id.
    Settle();  // the first one's close ends and it is destroyed
    EXPECT_EQ(manager->SpawnedWindows(), (std::vector<IWindowView*>{second}));
    EXPECT_TRUE(manager->IsOpenedInList("Settings")) << "the new instance keeps its entry";
    // Proof that the entry still counts: a further open is refused.
    EXPECT_EQ(Open(WindowsConstants::SETTINGS), nullptr);
    EXPECT_EQ(Count("Settings"), 1u);
}

TEST_F(WindowsManagerTest, ParentIsReopenedWhenItsChildIsRemoved) {
    struct Case {
        const char* child;
    };
    UseTestDataBase();
    for (const Case& c : {Case{"PlainB"}, Case{"AnimatedB"}}) {
        SCOPED_TRACE(c.child);
        CallbackLog log;
        BaseWindow* child = Open(c.child);
        // The log travels with the parent data, so its entries show that the reopened parent
        // received it.
        child->SetParentData(ParentWindowData{"PlainA", log.Data("parent")});
        Settle();
        child->OnDecline();
        Settle();
        EXPECT_EQ(Count(c.child), 0u) << "the child is destroyed once its parent is back";
        ASSERT_EQ(Count("PlainA"), 1u);
        EXPECT_EQ(log.calls, (std::vector<std::string>{"parent:open"}));
        // Leaves nothing for the next case, and closes the parent while the log its callbacks
        // point to still exists.
        manager->CloseAllSpawnedWindows();
        Settle();
    }
}

TEST_F(WindowsManagerTest, LookupByIdPrefixAndType) {
    UseTestDataBase();
    Open("PlainA");
    BaseWindow* animated = Open("AnimatedA");
    // With true the id is matched as a prefix, so "Animated" finds "AnimatedA"; without it the
    // whole id must match.
    EXPECT_EQ(manager->GetWindowById("Animated", true), animated);
    EXPECT_EQ(manager->GetWindowById("Animated"), nullptr);
    EXPECT_EQ(manager->GetWindowById<BaseWindow>("AnimatedA"), animated);
    // The id matches but the requested type does not, so the result is null rather than a wrongly
    // cast pointer.
    EXPECT_EQ(manager->GetWindowById<engine::ui::Canvas>("AnimatedA"), nullptr);
}

TEST_F(WindowsManagerTest, WindowsDestroyedBehindTheManagersBackAreForgotten) {
    BaseWindow* settings = Open(WindowsConstants::SETTINGS);
    // Bypasses the manager's own closing, so it has to notice by itself that the window is gone
    // and also release the id, or the next open would be refused as a duplicate.
    engine::DestroyImmediate(settings->WindowObject());
    EXPECT_FALSE(manager->IsSomeWindowSpawned());
    EXPECT_TRUE(Open(WindowsConstants::SETTINGS)) << "the id is not stuck as open";
}

}  // namespace
}  // namespace windows_test
