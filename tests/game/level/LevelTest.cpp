// The level: the focus stack and the back button, tutorials and the focus, completion with its
// achievements, stored progress and the advert that may follow, and leaving.
#include "LevelFixture.h"

#include "game/level/LevelCheck.h"
#include "game/level/SceneItem.h"
#include "game/persistence/PrefKeys.h"
#include "GateStep.h"

using namespace engine;
using namespace game;
using V = std::vector<std::string>;

namespace {

// An advert service whose outcome the test picks (or never gives).
class ScriptedAdverts final : public ILevelAdverts {
public:
    // Showing only counts and raises no outcome. A test invokes the outcome events itself, or
    // leaves them silent to play an advert that never answers.
    int shown = 0;
    void ShowRewardedVideo() override { ++shown; }
};

// Only the type name sets this step apart from a GateStep, so the name is what makes the level
// treat it as a camera move.
class CameraMoveStep : public GateStep {
public:
    const char* TypeName() const override { return "TutorialStepCameraMovement"; }
};

// Tells whether a target's tap surface is on. The target must carry a Clickable, as the pointer is
// not checked; the targets passed here are made with the third MakeTarget argument set.
bool On(CameraFocusTarget* t) {
    return t->GetComponent<Clickable>()->Enabled;
}

}  // namespace

TEST_F(LevelFixture, NestedFocusAndBackPresses) {
    MakeCamera();
    auto* level = MakeLevel();
    auto* a = MakeTarget("A", false, true);
    // The second argument is what lets B nest inside A. A target made with false there is ignored
    // while another one is focused, as the next test shows.
    auto* b = MakeTarget("B", true, true);
    // Take hands over the journal and empties it, so later comparisons see only what happened
    // after this point.
    Take();

    level->Focus(a);
    EXPECT_EQ(level->CurrentCameraFocusTarget(), a);
    EXPECT_TRUE(a->GetCamera()->Enabled());
    EXPECT_FALSE(On(a));
    level->Focus(b);
    EXPECT_EQ(level->CamerasFocusTarget().size(), 2u);
    EXPECT_FALSE(a->GetCamera()->Enabled()) << "an outer target's camera goes off while it waits";
    EXPECT_FALSE(On(a));
    EXPECT_FALSE(On(b));
    // Each focus reports the back button on, even the second one, when it is already showing.
    EXPECT_EQ(Take(), (V{"back:on", "back:on"}));

    // One press pops only the innermost target: the stack goes from A, B to A.
    level->OnBackButtonClick();
    EXPECT_EQ(level->CurrentCameraFocusTarget(), a);
    EXPECT_TRUE(a->GetCamera()->Enabled());
    EXPECT_FALSE(On(a)) << "A is current again, so its tap surface is off";
    EXPECT_TRUE(On(b));
    EXPECT_EQ(Take(), V{}) << "the back button stays";

    level->OnBackButtonClick();
    EXPECT_FALSE(level->IsFocused());
    EXPECT_TRUE(On(a));
    EXPECT_EQ(Take(), (V{"back:off", "inventoryButton"}));

    // With an empty stack the press has no focus to leave and opens the options instead.
    level->OnBackButtonClick();
    EXPECT_EQ(Take(), V{"open:GameOptions"});
    level->EndFocus();
    level->EndFocusCompletely();
    EXPECT_EQ(Take(), V{}) << "ending focus on an empty stack does nothing";
}

TEST_F(LevelFixture, FocusThatDoesNotNestIsIgnored) {
    auto* level = MakeLevel();
    auto* a = MakeTarget("A", false);
    auto* c = MakeTarget("C", false);
    level->Focus(a);
    // The whole call is dropped: C is not pushed, A is not replaced, and C's camera stays off.
    level->Focus(c);
    EXPECT_EQ(level->CamerasFocusTarget().size(), 1u);
    EXPECT_EQ(level->CurrentCameraFocusTarget(), a);
    EXPECT_FALSE(c->GetCamera()->Enabled());
}

TEST_F(LevelFixture, BackPressReachesEveryHandlerOnce) {
    auto* level = MakeLevel();
    int first = 0, second = 0;
    auto* i1 = GameObject::Create("Note")->AddComponent<SceneItem>();
    auto* i2 = GameObject::Create("Map")->AddComponent<SceneItem>();
    i1->onBackButtonClick.AddListener([&] { ++first; });
    i2->onBackButtonClick.AddListener([&] { ++second; });
    i1->EnableOnBackButtonClick();
    // The repeated registration is deliberate; it must not lead to a second call on the same
    // press.
    i1->EnableOnBackButtonClick();
    i2->EnableOnBackButtonClick();
    Take();

    level->OnBackButtonClick();
    // Items listening for the press do not use it up; with nothing focused the options still open.
    EXPECT_EQ(Take(), V{"open:GameOptions"});
    EXPECT_EQ(first, 1) << "registering twice still calls once";
    EXPECT_EQ(second, 1) << "the first item unregistering itself must not skip the second";
    level->OnBackButtonClick();
    EXPECT_EQ(first + second, 2) << "each item reacts to one press only";

    i2->EnableOnBackButtonClick();
    // The item is destroyed while still registered, so the next press must find it gone from the
    // handlers.
    DestroyImmediate(i2->gameObject());
    level->OnBackButtonClick();
    EXPECT_EQ(second, 1);
}

TEST_F(LevelFixture, BackPressDuringTutorialOrPuzzleEnd) {
    auto* level = MakeLevel();
    auto* a = MakeTarget("A", false);
    level->Focus(a);
    Take();

    bool completing = true;
    // The hook reads the local by reference, so changing the variable below changes the answer
    // without installing a new hook.
    Hooks().isPuzzleCompleting = [&] { return completing; };
    level->OnBackButtonClick();
    EXPECT_TRUE(level->IsFocused()) << "a puzzle finishing swallows the press";

    completing = false;
    auto* tutorial = MakeGateTutorial("Tutorial");
    // The tutorial is started through its manager and not through the level, because the level
    // would end the focus for a tutorial that A does not list. The focus has to be there for the
    // press to leave it alone.
    TutorialManager::Instance()->StartTutorial(tutorial);
    Take();
    level->OnBackButtonClick();
    EXPECT_TRUE(level->IsFocused());
    EXPECT_EQ(GateAt(tutorial, 0)->backPresses, 1) << "during a tutorial the press goes only to it";
    EXPECT_EQ(Take(), V{});
}

TEST_F(LevelFixture, TutorialKeepsFocusOnlyWhenTheTargetListsIt) {
    auto* level = MakeLevel();
    // The listed tutorial opens with a camera move, which the focus has already made.
    auto* listedRoot = GameObject::Create("Listed");
    // The steps are built by hand because MakeGateTutorial gives every step the same kind, and
    // here step 0 is a camera move and step 1 a plain gate.
    for (int i = 0; i < 2; ++i) {
        auto* child = GameObject::Create("step");
        child->transform()->SetParent(listedRoot->transform(), false);
        i == 0 ? static_cast<TutorialStep*>(child->AddComponent<CameraMoveStep>()) : child->AddComponent<GateStep>();
    }
    // The tutorial is added last because it collects its child steps as it is added.
    auto* listed = listedRoot->AddComponent<Tutorial>();
    auto* other = MakeGateTutorial("Other", 2);
    auto* a = MakeTarget("A", false);
    // This entry is what makes the focus on A survive the start of the tutorial.
    a->tutorials.emplace_back(listed);
    level->Focus(a);
    Take();

    level->StartTutorial(listed);
    EXPECT_EQ(level->CurrentCameraFocusTarget(), a);
    EXPECT_TRUE(a->GetCamera()->Enabled());
    EXPECT_EQ(TutorialManager::Instance()->CurrentTutorial(), listed);
    EXPECT_EQ(listed->StartStepIndex(), 0);
    // Only the current step moves past the camera move; the start index still reads 0.
    EXPECT_EQ(listed->StepIndex(), 1) << "the camera move is passed over";
    Take();

    // A does not list this one, so its focus ends and its camera goes off. The tutorial also takes
    // over from the one still running.
    level->StartTutorial(other);
    EXPECT_FALSE(level->IsFocused());
    EXPECT_FALSE(a->GetCamera()->Enabled());
    EXPECT_EQ(TutorialManager::Instance()->CurrentTutorial(), other);
    EXPECT_EQ(other->StepIndex(), 0) << "any other tutorial runs from its first step";
}

// One level to complete: whether a hint was shown first, the achievements expected in order, and
// whether an advert comes before the menu.
struct CompletionCase {
    const char* id;
    bool hint;
    V achievements;
    bool advert;
};

TEST_F(LevelFixture, CompletionAchievementsAndTiming) {
    // Genius appears in just the rows without a hint and comes first there. The other achievements
    // go with the level id, so Level4 earns its own even with a hint, while Level2 with a hint
    // earns none.
    const CompletionCase cases[] = {
        {"Level1", false, {"achievement:Genius", "achievement:NoviceSaviour"}, false},
        {"Level2", true, {}, false},
        {"Level4", true, {"achievement:LifeSavingSafari"}, true},
        {"Level9", false, {"achievement:Genius", "achievement:NaturesHelper"}, true},
        {"Level13",
         false,
         {"achievement:Genius", "achievement:ExperiencedRanger", "achievement:WorldSaviour"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Each row gets a new runtime, scene and in-memory store, so progress kept by an earlier
        // row cannot satisfy this row's checks.
        Runtime::Get().Reset();
        Runtime::Get().SetActiveScene(Runtime::Get().CreateScene("LevelTest"));
        PlayerPrefs::OpenInMemory();
        auto ads = std::make_shared<ScriptedAdverts>();
        Hooks().adverts = ads;
        auto* level = MakeLevel(c.id);
        if (c.hint) level->ShowHints();
        Take();

        level->CompleteLevel();
        // The order is part of the check: achievements, then the HUD, then the menu request if no
        // advert is due. All of it is written during CompleteLevel, as no time has passed yet.
        V expected = c.achievements;
        expected.push_back("hudCompleted");
        if (!c.advert) expected.push_back("menu:30");
        EXPECT_EQ(Take(), expected);
        EXPECT_TRUE(level->IsCompleted());
        // Progress is kept from the moment of completion, before any wait or advert.
        EXPECT_EQ(PlayerPrefs::GetInt(c.id), 1);
        EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::LAST_COMPLETED_LEVEL_ID), c.id);
        EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::LAST_LEVEL_IS_COMPLETED), 1);
        if (!c.advert) continue;

        // Two waits close in on 7.4 s from both sides: nothing is shown at 7.3 s and one advert is
        // shown by 7.5 s. A single long wait would not catch an advert that came too early.
        Seconds(7.3f);
        EXPECT_EQ(ads->shown, 0);
        Seconds(0.2f);
        EXPECT_EQ(ads->shown, 1) << "the advert follows 7.4 s after completion";
        EXPECT_EQ(Take(), V{});
        ads->OnAdsSkipped.Invoke();
        EXPECT_EQ(Take(), V{"menu:0"});
        ads->OnAdsFinished.Invoke();
        EXPECT_EQ(Take(), V{}) << "the first outcome unsubscribes them all";
        // The advert has already been shown and answered, so a repeat must not award, store or
        // open the menu again.
        level->CompleteLevel();
        EXPECT_EQ(Take(), V{}) << "a second completion changes nothing";
    }
}

// The menu grants a level's reward from what completion stored: a kill between those writes
// must leave all of them or none.
TEST_F(LevelFixture, CompletionStoresItsProgressInOneCommit) {
    PlayerPrefs::OpenInMemory();
    auto* level = MakeLevel("Level3");
    const std::vector<std::string> keys = {
        std::string(PrefKeys::LevelKey("Level3")), std::string(PrefKeys::CAME_FROM_LEVEL),
        std::string(PrefKeys::LAST_LEVEL_IS_COMPLETED), std::string(PrefKeys::LAST_COMPLETED_LEVEL_ID)};
    // Collects how many of the four keys were present at each commit that left only some of them.
    // Writes committed one at a time would put 1, 2 and 3 here.
    std::vector<size_t> torn;
    PlayerPrefs::SetCommitListener([&] {
        size_t stored = 0;
        // HasKey adds 0 or 1 for each key, so a sum of 0 or 4 is a whole state and anything
        // between is a torn one.
        for (const auto& k : keys) stored += PlayerPrefs::HasKey(k);
        if (stored != 0 && stored != keys.size()) torn.push_back(stored);
    });
    level->CompleteLevel();
    // The listener refers to locals of this test, so it has to be removed before they go out of
    // scope.
    PlayerPrefs::SetCommitListener(nullptr);
    EXPECT_TRUE(torn.empty()) << "a kill could keep " << (torn.empty() ? 0 : torn[0]) << " of the four";
    // A completion that stored nothing would also leave the torn list empty; this check rules that
    // out.
    EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::LAST_COMPLETED_LEVEL_ID), "Level3");
}

TEST_F(LevelFixture, EveryAdvertOutcomeGoesToTheMenu) {
    // A level completes only once, so each of the four outcomes needs a level of its own, built in
    // a new runtime.
    for (int outcome = 0; outcome < 4; ++outcome) {
        SCOPED_TRACE(outcome);
        Runtime::Get().Reset();
        Runtime::Get().SetActiveScene(Runtime::Get().CreateScene("LevelTest"));
        auto ads = std::make_shared<ScriptedAdverts>();
        Hooks().adverts = ads;
        auto* level = MakeLevel("Level7");
        level->CompleteLevel();
        // This is just past the 7.4 s mark, so the advert is showing and the level is listening
        // for its outcome.
        Seconds(7.5f);
        Take();
        if (outcome == 0) ads->OnAdsFailed.Invoke();
        if (outcome == 1) ads->OnAdsSkipped.Invoke();
        if (outcome == 2) ads->OnAdsFinished.Invoke();
        if (outcome == 3) ads->OnAdsDidError.Invoke("no fill");
        EXPECT_EQ(Take(), V{"menu:0"});
    }
}

TEST_F(LevelFixture, DesktopAdvertIsNeverReadyAndTheLevelGoesOn) {
    auto* level = MakeLevel("Level6");
    level->CompleteLevel();
    Take();
    Seconds(7.5f);
    EXPECT_EQ(Take(), V{"menu:0"});
}

TEST_F(LevelFixture, SilentAdvertTimesOutAndLateOutcomesAreIgnored) {
    auto ads = std::make_shared<ScriptedAdverts>();
    Hooks().adverts = ads;
    Hooks().advertTimeout = 5.0f;
    auto* level = MakeLevel("Level8");
    level->CompleteLevel();
    Take();
    // The timeout runs from the advert and not from completion: 7.4 s plus 5 s ends at 12.4 s.
    // This wait stops at 12.3 s, and the next one reaches 12.7 s.
    Seconds(7.5f + 4.8f);
    EXPECT_EQ(Take(), V{});
    Seconds(0.4f);
    EXPECT_EQ(Take(), V{"menu:0"});
    ads->OnAdsFinished.Invoke();
    EXPECT_EQ(Take(), V{});
}

TEST_F(LevelFixture, LevelGoneBeforeTheAdvertLeavesNoHandlers) {
    auto ads = std::make_shared<ScriptedAdverts>();
    Hooks().adverts = ads;
    auto* level = MakeLevel("Level8");
    level->CompleteLevel();
    Seconds(7.5f);
    // Without this count of 1, the zeros after the destruction could simply mean that the level
    // never subscribed.
    EXPECT_EQ(ads->OnAdsFinished.ListenerCount(), 1u);
    // The test still holds the service, which therefore outlives the level. A handler left behind
    // would be called on a destroyed object by the Invoke below.
    DestroyImmediate(level->gameObject());
    EXPECT_EQ(ads->OnAdsFinished.ListenerCount(), 0u);
    EXPECT_EQ(ads->OnAdsDidError.ListenerCount(), 0u);
    Take();
    ads->OnAdsFinished.Invoke();
    EXPECT_EQ(Take(), V{});
}

TEST_F(LevelFixture, ExitLeavesWithoutCompletionAndNotAfterIt) {
    auto* level = MakeLevel("Level3");
    Take();
    level->Exit();
    EXPECT_EQ(Take(), V{"exit"});
    EXPECT_FALSE(PlayerPrefs::HasKey("Level3"));

    // Leaving did not mark the level as completed, so the same level can still be completed here
    // to try the opposite order.
    level->CompleteLevel();
    Take();
    level->Exit();
    EXPECT_EQ(Take(), V{}) << "a completed level is already on its way to the menu";
}

TEST_F(LevelFixture, StartedFlagAndCameraBinding) {
    // The second argument leaves the level unplayed, so the state before Play can be checked and
    // Play called by hand.
    auto* level = MakeLevel("Level3", false);
    EXPECT_FALSE(Level::Started());
    auto* rigGo = GameObject::Create("Rig", level->transform());
    // The rig is inactive when Play runs, so the binding has to reach inactive cameras under the
    // level as well.
    rigGo->SetActive(false);
    auto* rig = rigGo->AddComponent<OrbitalCamera>();
    // An arbitrary marker, used to show that binding writes the input name and inversion and
    // leaves the speed alone.
    rig->HorizontalAxis().MaxSpeed = 42.0f;
    level->Play();
    EXPECT_TRUE(Level::Started());
    EXPECT_EQ(rig->HorizontalAxis().InputAxisName, "X");
    EXPECT_FALSE(rig->HorizontalAxis().InvertInput);
    EXPECT_EQ(rig->VerticalAxis().InputAxisName, "Y");
    EXPECT_TRUE(rig->VerticalAxis().InvertInput);
    EXPECT_EQ(rig->HorizontalAxis().MaxSpeed, 42.0f) << "the scene's other axis settings stay";
}

TEST_F(LevelFixture, LevelCheckFiresOnTheLastTaskOnly) {
    auto* check = GameObject::Create("Check")->AddComponent<LevelCheck>();
    check->TasksCount = 3;
    int fired = 0;
    check->OnTrigger.AddListener([&] { ++fired; });
    // Calls 1 and 2 leave the count at 0, call 3 fires, and calls 4 and 5 go past the task count
    // without firing again.
    for (int i = 1; i <= 5; ++i) {
        check->SendValue();
        EXPECT_EQ(fired, i >= 3 ? 1 : 0) << "after call " << i;
    }
}

TEST_F(LevelFixture, InventoryAddGoesToTheLevelsInventory) {
    auto* level = MakeLevel();
    auto rope = std::make_shared<DataAsset>();
    // Keys start at 0, so -1 means that nothing was added. The two adds take keys 0 and 1, and the
    // last one is kept.
    int added = -1;
    level->Inventory().OnAddItem.Add([&](int slot, const LevelInventory::Item&) { added = slot; });
    level->InventoryAdd(rope);
    level->InventoryAdd(rope);  // the same kind of item may be held twice, under a new key
    EXPECT_EQ(added, 1);
    EXPECT_EQ(level->Inventory().Items().size(), 2u);
    // Each call removes a single entry, so two are needed before the inventory no longer contains
    // the rope.
    level->InventoryRemove(rope);
    level->InventoryRemove(rope);
    EXPECT_FALSE(level->Inventory().Contains(rope.get()));
}

TEST_F(LevelFixture, InventoryBarFollowsTheModelOncePlaying) {
    std::vector<int> bar;
    Hooks().inventoryBarAdd = [&](int slot, const LevelInventory::Item&) { bar.push_back(slot); };
    // Removals are logged as negative numbers so that key 0 can be told from an add: key 0 becomes
    // -1 and key 1 becomes -2.
    Hooks().inventoryBarRemove = [&](int slot, const LevelInventory::Item&) { bar.push_back(-1 - slot); };
    auto* level = MakeLevel("Level3", false);
    auto rope = std::make_shared<DataAsset>(), key = std::make_shared<DataAsset>();
    level->InventoryAdd(rope);
    EXPECT_TRUE(bar.empty()) << "the bar is attached by Play";
    level->Play();
    level->InventoryAdd(key);
    level->InventoryRemove(rope);
    // The rope took key 0 before Play, so its add is missing from the bar. The list holds the add
    // of key 1 and then the removal of key 0, written as -1.
    EXPECT_EQ(bar, (std::vector<int>{1, -1}));
    level->Play();
    level->InventoryRemove(key);
    // One more removal brings the two entries to three; a bar attached twice would have logged it
    // twice and given four.
    EXPECT_EQ(bar.size(), 3u) << "playing again does not attach the bar twice";
}
