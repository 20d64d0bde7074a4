// Piece states, the delayed completion and its mends, the activator and the controller cache.
#include "PuzzleFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "game/audio/SoundManager.h"
#include "game/puzzles/common/MultiStagePuzzleHelper.h"
#include "game/puzzles/common/PuzzleHintManager.h"

using namespace engine;
using namespace Puzzles::Common;

namespace {
// Covers the shared puzzle framework from the smallest part up: piece states, a puzzle's
// completion and restart, input blocks, hints, stages and the HUD. Small test types such as Piece,
// Flag and Peg stand in for real pieces and conditions. Most puzzle cases start from
// CompletionTest, where an activator opens the puzzle through the level and the fixture's counters
// record what is announced. A delayed completion waits in game time, so those cases compare the
// counters shortly before and after the delay runs out.
struct Piece : PuzzleItem {
    // Writes the field directly with no check, which lets a case plant a limit that is not
    // allowed.
    void Limit(int n) { _statesLimit = n; }
    void SetTarget(int t) { _targetState = t; }
};
}  // namespace

TEST_F(PuzzleFixture, StateWritesWrapAndAnnounceOnce) {
    struct Case {
        int limit, start, write, expect, events;
    };
    // States run from 0 to limit - 1. With a limit of 6, writing -1 gives 5; with a limit of 4,
    // writing 4 gives 0. An event is due only when the wrapped value differs from the current one.
    const Case cases[] = {
        {2, 1, 2, 0, 1},   // two states toggle
        {6, 0, -1, 5, 1},  // a negative write wraps
        {4, 1, 4, 0, 1},   // 4 wraps to 0
        {4, 2, 2, 2, 0},   // same value: ignored
    };
    for (const auto& c : cases) {
        auto* p = GameObject::Create("P")->AddComponent<Piece>();
        p->Limit(c.limit);
        // The start state is written before the listener is added, so only the write under test is
        // counted.
        p->SetState(c.start);
        int events = 0;
        p->OnChangeState.Add([&events](IPuzzleItem*) { ++events; });
        p->SetState(c.write);
        EXPECT_EQ(p->State(), c.expect) << c.limit << " " << c.write;
        EXPECT_EQ(events, c.events) << c.limit << " " << c.write;
    }
    auto* inactive = GameObject::Create("I")->AddComponent<Piece>();
    inactive->SetActive(false);
    inactive->SetState(1);
    EXPECT_EQ(inactive->State(), 0) << "an inactive piece ignores writes";

    auto* locked = GameObject::Create("L")->AddComponent<Piece>();
    locked->Limit(3);
    int events = 0;
    locked->OnChangeState.Add([&events](IPuzzleItem*) { ++events; });
    locked->SetLocked(true);
    locked->SetState(7);
    EXPECT_EQ(locked->State(), 7) << "locked: stored as written";
    EXPECT_EQ(events, 0);
    locked->SetLocked(false);
    // Unlocking brings the stored value into range: 7 with 3 states becomes 1. The change held
    // back by the lock is announced now, and once.
    EXPECT_EQ(locked->State(), 1);
    EXPECT_EQ(events, 1);
}

TEST_F(PuzzleFixture, ZeroStatesLimitIsRejectedAtLoad) {
    auto* go = GameObject::Create("Bad");
    // The limit is checked when the object is switched on, so it is switched off first to let the
    // bad 0 in.
    go->SetActive(false);
    auto* p = go->AddComponent<Piece>();
    p->Limit(0);
    Log::ClearHistory();
    go->SetActive(true);
    // A limit of 0 could not be wrapped by. It becomes 1, which leaves 0 as the only state, so the
    // write of 3 below ends at 0.
    EXPECT_EQ(p->StatesLimit(), 1);
    EXPECT_TRUE(Log::Contains("Bad: _statesLimit must be at least 1"));
    p->SetState(3);
    EXPECT_EQ(p->State(), 0);
}

class CompletionTest : public PuzzleFixture {
protected:
    // Reaches a designer field through its registered name. The reference is to the puzzle's own
    // list, so resizing it changes the puzzle itself.
    static std::vector<PuzzleTutorialSet>& FieldOfPuzzle(Puzzle* p) {
        const auto* info = meta::Registry::Get().FindClass("Puzzle");
        return *static_cast<std::vector<PuzzleTutorialSet>*>(info->FindField("_tutorialSets")->access(p));
    }
    Puzzle* puzzle = nullptr;
    PuzzleActivator* act = nullptr;
    void SetUp() override {
        PuzzleFixture::SetUp();
        level = MakeLevel();
        auto* go = GameObject::Create("Puzzle");
        puzzle = go->AddComponent<Puzzle>();
        // The puzzle needs a piece among its children for the input cases; it is the one Items()
        // gives at index 0.
        GameObject::Create("Piece", go->transform())->AddComponent<Piece>();
        act = MakeActivator(puzzle);
    }
};

TEST_F(CompletionTest, DelayedCompletionAnnouncesOnceAndBlocksBackAndHint) {
    puzzle->completePuzzleDelay = 1.5f;
    level->StartPuzzle(act);
    EXPECT_EQ(controller->ActivePuzzle(), puzzle);
    EXPECT_EQ(starts, 1);
    puzzle->CompletePuzzle();
    EXPECT_TRUE(puzzle->IsCompleting());
    EXPECT_TRUE(game::Hooks().isPuzzleCompleting());
    // The checks sit on both sides of the 1.5 second delay: 1.4 seconds is too early, and 0.2 more
    // brings it to 1.6.
    Seconds(1.4f);
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(puzzle->gameObject()->ActiveSelf()) << "visible until announced";
    Seconds(0.2f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(puzzle->IsCompleting());
    EXPECT_TRUE(act->IsFinished());
    EXPECT_FALSE(puzzle->gameObject()->ActiveSelf());
    // The activator is finished after a real win, so this call must not count another start.
    level->StartPuzzle(act);
    EXPECT_EQ(starts, 1) << "a completed puzzle does not reopen";
}

TEST_F(CompletionTest, SolvedAndFailedPuzzlesAreHeard) {
    // Nothing is played aloud. The sounds are followed through the PlaySound lines in the log,
    // which is why the log is cleared after the puzzle has opened.
    AudioSystem::Init(AudioDriver::Silent);
    game::SoundManager* sound = game::SoundManager::CreateInstance(false);
    for (const char* name : {"success", "failure"})
        sound->_persistentSounds.push_back(AudioClip::Create(name, std::vector<float>(441, 0.1f)));
    Frame();
    level->StartPuzzle(act);
    Log::ClearHistory();
    puzzle->SetState(PuzzleState::Failed);
    // The failure is announced by this call and not taken from the new state alone, so both lines
    // are needed for the fail count and the sound.
    puzzle->InvokeChangeStateEvent();
    EXPECT_EQ(fails, 1);
    EXPECT_TRUE(Log::Contains("PlaySound: failure"));
    EXPECT_FALSE(Log::Contains("PlaySound: success"));
    puzzle->CompletePuzzle();
    Seconds(0.1f);
    EXPECT_TRUE(Log::Contains("PlaySound: success"));
}

TEST_F(CompletionTest, HidingDuringTheDelayKeepsTheWinAndRestartCancelsIt) {
    puzzle->completePuzzleDelay = 1.0f;
    level->StartPuzzle(act);
    puzzle->CompletePuzzle();
    level->StopActivePuzzle();  // hidden mid-delay
    Seconds(1.1f);
    EXPECT_EQ(completes, 1) << "the wait runs on the controller; hiding cannot cut it";

    // A second puzzle: its restart button, pressed during the delay, undoes the win: the puzzle
    // takes input again, closes and reopens, and a later win is announced.
    auto* go = GameObject::Create("Puzzle2");
    auto* p2 = go->AddComponent<Puzzle>();
    auto* piece = GameObject::Create("Piece", go->transform())->AddComponent<Piece>();
    p2->completePuzzleDelay = 1.0f;
    auto* act2 = MakeActivator(p2);
    level->StartPuzzle(act2);
    p2->CompletePuzzle();
    // The restart has to undo all that completing set up: the pending wait, the Completed state
    // and the block on input. Any one left behind would leave the puzzle stuck, as the checks
    // below show one by one.
    act2->RestartPuzzle();
    EXPECT_FALSE(p2->IsCompleting());
    EXPECT_EQ(p2->State(), PuzzleState::Undefined);
    EXPECT_FALSE(p2->globalInputBlock);
    EXPECT_TRUE(piece->InputAllowed());
    // Longer than the 1 second delay that was cut off, so a wait still running would have fired by
    // now.
    Seconds(1.2f);
    EXPECT_EQ(completes, 1) << "the cancelled win is not announced";
    level->StopActivePuzzle();
    // Opening the earlier puzzles has already been counted, so the reopening is measured against
    // the count at this point.
    const int startsBefore = starts;
    level->StartPuzzle(act2);
    EXPECT_EQ(starts, startsBefore + 1) << "a restarted puzzle opens again";
    p2->CompletePuzzle();
    Seconds(1.1f);
    EXPECT_EQ(completes, 2) << "no soft-lock after a cancelled delay";
}

TEST_F(CompletionTest, ForceCompleteAllowsReopeningAndSharedTemplatesShareOneLivePuzzle) {
    level->StartPuzzle(act);
    // Announces a completion like a win but leaves the activator unfinished, so the puzzle can be
    // opened again.
    act->ForceComplete();
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(act->IsFinished());
    auto* other = MakeActivator(puzzle);
    level->StartPuzzle(other);
    EXPECT_EQ(controller->ActivePuzzle(), puzzle);
    // Both activators name the same puzzle, and the controller keeps one entry for it and not one
    // for each activator.
    EXPECT_EQ(controller->CachedCount(), 1u);
    EXPECT_EQ(other->PuzzleInstance(), nullptr) << "only the first activator is bound";
    puzzle->CompletePuzzle();
    EXPECT_EQ(completes, 2) << "announced to the first activator";
    // A Ref is used here because it can be asked after the object is gone. The frame after Clear
    // gives a destruction put off to a later point time to show.
    const engine::Ref<Puzzle> standing(puzzle);
    controller->Clear();
    Frame();
    EXPECT_EQ(controller->CachedCount(), 0u);
    EXPECT_NE(standing.Get(), nullptr) << "a puzzle standing in the level stays in view when the level ends";
}

TEST_F(CompletionTest, InputBlocksSpareTheException) {
    level->StartPuzzle(act);
    auto* a = puzzle->Items().at(0).Get();
    auto* b = GameObject::Create("B", puzzle->transform())->AddComponent<Piece>();
    auto* p3 = GameObject::Create("P3")->AddComponent<Puzzle>();
    GameObject::Create("x", p3->transform())->AddComponent<Piece>();
    (void)b;
    // The second argument names the piece that the hint block leaves free.
    puzzle->SetHintInputBlock(true, a);
    EXPECT_FALSE(a->hintInputBlock);
    EXPECT_TRUE(a->InputAllowed());
    puzzle->SetGlobalInputBlock(true);
    // The exception holds for the hint block alone. The global block stops the same piece that was
    // allowed two lines earlier.
    EXPECT_FALSE(a->InputAllowed());
}

TEST_F(PuzzleFixture, HintManagerCursorAndRecording) {
    auto* go = GameObject::Create("Hints");
    auto* manager = go->AddComponent<PuzzleHintManager>();
    for (int i = 0; i < 3; ++i) manager->RecordPlaceHint(nullptr, nullptr);
    // The first recorded hint has the bare name and later ones add their index, so the third is
    // "Hint (2)".
    EXPECT_EQ(go->transform()->GetChild(0)->gameObject()->Name(), "Hint");
    EXPECT_EQ(go->transform()->GetChild(2)->gameObject()->Name(), "Hint (2)");
    for (int i = 0; i < 3; ++i) {
        auto* h = manager->NextHint();
        ASSERT_EQ(h, manager->GetHint(i));
        // Showing a hint hides the one before it, so exactly one child is active at each step.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(go->transform()->GetChild(k)->gameObject()->ActiveSelf(), k == i);
    }
    EXPECT_EQ(manager->NextHint(), nullptr);
    // Running past the end gives null but does not move the cursor: the last hint stays the
    // current one until ResetHints.
    EXPECT_EQ(manager->CurrentHint(), manager->GetHint(2));
    manager->ResetHints();
    EXPECT_EQ(manager->NextHint(), manager->GetHint(0));

    // A hint snapped to a piece follows it when shown; without a pivot, the piece itself.
    auto* piece = GameObject::Create("Piece")->AddComponent<Piece>();
    piece->transform()->SetPosition({4, 5, 6});
    auto* hint = manager->GetHint(1);
    hint->snapItem.Reset(piece);
    // After the reset, one NextHint has already shown hint 0, so this call shows hint 1, the one
    // tied to the piece.
    manager->NextHint();
    EXPECT_EQ(hint->transform()->Position(), Vector3(4, 5, 6));
    auto* pivot = GameObject::Create("Pivot", piece->transform());
    pivot->transform()->SetLocalPosition({0, 1, 0});
    piece->hintPivot.Reset(pivot->transform());
    // The position is taken when a hint is shown, so the cursor goes back and steps twice to show
    // hint 1 again. The pivot sits 1 above the piece, which turns (4, 5, 6) into (4, 6, 6).
    manager->ResetHints();
    manager->NextHint();
    manager->NextHint();
    EXPECT_EQ(hint->transform()->Position(), Vector3(4, 6, 6));
}

namespace {
// A condition the case switches by hand, so a stage can be held back and let through at a chosen
// moment.
struct Flag : StageCondition {
    bool value = false;
    bool CheckCondition(Puzzle*) const override { return value; }
};
}  // namespace

TEST_F(PuzzleFixture, StagesCompleteOnceInOrder) {
    auto* helper = GameObject::Create("Stages")->AddComponent<MultiStagePuzzleHelper>();
    auto flag = std::make_shared<Flag>();
    // Stage 0 gets no conditions and stage 1 waits for the flag, so one update can complete only
    // the first.
    helper->Stages().resize(2);
    helper->Stages()[1]._conditions.push_back(flag);
    std::vector<int> done;
    helper->Stages()[0]._completeEvent.AddListener([&done] { done.push_back(0); });
    helper->Stages()[1]._completeEvent.AddListener([&done] { done.push_back(1); });
    int announced = 0;
    helper->OnStageComplete.Add([&announced](MultiStagePuzzleHelper::Stage*) { ++announced; });
    EXPECT_FALSE(helper->HasCompletedStages());
    EXPECT_TRUE(helper->HasNotCompletedStages());
    helper->UpdateStages();
    EXPECT_EQ(done, std::vector<int>{0}) << "no conditions: completes at once";
    flag->value = true;
    helper->UpdateStages();
    // The repeated call finds both stages done and must fire neither event again.
    helper->UpdateStages();
    EXPECT_EQ(done, (std::vector<int>{0, 1}));
    EXPECT_EQ(announced, 2);
    EXPECT_FALSE(helper->HasNotCompletedStages());
}

namespace {
// A piece the player puts in place; the designer wires its onPlaced to the stage helper.
struct Peg : PuzzleItem {
    // The flag is set before the event because a listener may check the stages at once, and
    // GroupPlaced reads isPlaced. The other way round, the last peg would still count as missing.
    void Put() {
        isPlaced = true;
        onPlaced.Invoke();
    }
    // A restart brings a piece back to its start values through this override, which here takes
    // the peg out of its place.
    void SetStartValues() override { isPlaced = false; }
};
// Every piece of a group is in place.
struct GroupPlaced : StageCondition {
    Ref<PuzzleItemGroup> group;
    // True when no item is out of place, so a group without items would pass at once. The case
    // checks the size of the gear group first, so that a missed peg cannot pass unnoticed.
    bool CheckCondition(Puzzle*) const override {
        for (auto& item : group->Items())
            if (!item->isPlaced) return false;
        return true;
    }
};
}  // namespace

TEST_F(CompletionTest, APuzzleWonInTwoStagesKeepsTheFirstThroughARestart) {
    // Gears first (two pegs, one of them switched off until needed), then the crank, whose
    // stage wins the puzzle. A restart between them sends the pegs back; the first stage stays
    // done and does not fire again.
    auto group = [&](const char* name, int pegs) {
        auto* go = GameObject::Create(name, puzzle->transform());
        // The group stays off while its pegs are added and is switched on when they are all there.
        go->SetActive(false);
        auto* g = go->AddComponent<PuzzleItemGroup>();
        for (int i = 0; i < pegs; ++i) {
            auto* peg = GameObject::Create("Peg", go->transform());
            peg->AddComponent<Peg>();
            // Only the second peg of a group is switched off, so this touches the gears and leaves
            // the crank's single peg on.
            if (i == 1) peg->SetActive(false);
        }
        go->SetActive(true);
        return g;
    };
    auto* gears = group("Gears", 2);
    auto* crank = group("Crank", 1);
    ASSERT_EQ(gears->Items().size(), 2u) << "pieces switched off belong to the group too";
    auto* helper = puzzle->gameObject()->AddComponent<MultiStagePuzzleHelper>();
    helper->Stages().resize(2);
    for (auto [stage, g] : {std::pair{0, gears}, std::pair{1, crank}}) {
        auto c = std::make_shared<GroupPlaced>();
        c->group.Reset(g);
        helper->Stages()[static_cast<size_t>(stage)]._conditions.push_back(c);
        // Each placed peg asks the helper to check its stages again; nothing else in this case
        // calls UpdateStages.
        for (auto& item : g->Items()) item->onPlaced.AddListener([helper] { helper->UpdateStages(); });
    }
    helper->Stages()[1]._completeEvent.AddListener([this] { puzzle->CompletePuzzle(); });
    std::vector<int> stagesDone;
    helper->OnStageComplete.Add([&](MultiStagePuzzleHelper::Stage* s) {
        // The stage is told apart by its address. That works because the list is resized once,
        // before any listener is added, and does not grow afterwards.
        stagesDone.push_back(s == &helper->Stages()[0] ? 0 : 1);
    });
    // The cast is sound because the group lambda adds nothing but Peg components.
    auto peg = [](PuzzleItemGroup* g, size_t i) { return static_cast<Peg*>(g->Items()[i].Get()); };

    level->StartPuzzle(act);
    peg(gears, 0)->Put();
    // One of two gear pegs is in place, so the first stage must still wait for the one that is
    // switched off.
    EXPECT_TRUE(stagesDone.empty());
    peg(gears, 1)->Put();
    EXPECT_EQ(stagesDone, std::vector<int>{0});
    EXPECT_EQ(completes, 0);

    act->RestartPuzzle();
    EXPECT_FALSE(peg(gears, 0)->isPlaced) << "the restart sent the pegs back";
    EXPECT_TRUE(helper->Stages()[0].IsCompleted());
    // Both gears are put back, so the condition of stage 0 holds a second time. The stage is
    // already marked done, and that mark is what stops a second announcement.
    peg(gears, 0)->Put();
    peg(gears, 1)->Put();
    EXPECT_EQ(stagesDone, std::vector<int>{0}) << "the first stage fires once";

    // One peg fills the crank group. Its event runs UpdateStages, which completes stage 1, whose
    // own event completes the puzzle; the checks below see the whole chain without a frame
    // passing.
    peg(crank, 0)->Put();
    EXPECT_EQ(stagesDone, (std::vector<int>{0, 1}));
    EXPECT_EQ(puzzle->State(), PuzzleState::Completed);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(helper->HasNotCompletedStages());
}

TEST_F(CompletionTest, InventoryBarAndTutorialTextWhileOpen) {
    MakeCamera();
    Frame();
    bool barOpen = true, buttonOn = true;
    std::vector<std::string> texts;
    // These hooks hold references to locals of this test, so they must not be called after it
    // returns. PuzzleFixture resets the HUD at the start of its teardown, before the level is
    // taken down.
    auto& hud = PuzzleHud();
    hud.isInventoryBarOpen = [&] { return barOpen; };
    hud.showInventoryBar = [&](bool open) { barOpen = open; };
    hud.enableInventoryButton = [&](bool on) { buttonOn = on; };
    hud.changeText = [&](const std::string& text, CharacterMood, bool, Vector2) { texts.push_back(text); };
    hud.isTutorialActive = [] { return false; };

    auto& sets = FieldOfPuzzle(puzzle);
    sets.resize(2);
    sets[0].tutorialText = "FIRST";
    sets[1].tutorialText = "SECOND";

    level->StartPuzzle(act);
    EXPECT_FALSE(barOpen);
    EXPECT_FALSE(buttonOn);
    ASSERT_EQ(texts.size(), 1u);
    Tap(centre);  // the first tap anywhere clears the text, the next does nothing more
    Tap(centre);
    // One text from opening the puzzle and one empty text from the first tap. A third entry would
    // mean that the second tap cleared the text again.
    EXPECT_EQ(texts.size(), 2u);
    EXPECT_TRUE(texts.back().empty());
    level->StopActivePuzzle();
    // The bar goes back to what it was before the puzzle opened and is not simply opened. The
    // second round below starts with it closed and expects it closed.
    EXPECT_TRUE(barOpen) << "reopened: it was open when the puzzle opened";
    EXPECT_TRUE(buttonOn);

    barOpen = false;
    level->StartPuzzle(act);  // the same text again until NextTutorial
    level->StopActivePuzzle();
    EXPECT_FALSE(barOpen) << "opened closed, left closed";
    puzzle->NextTutorial();
    // With two sets, the first call moves from FIRST to SECOND and this one moves past the end.
    // The count taken next must then stay the same when the puzzle opens again.
    puzzle->NextTutorial();  // past the last set: nothing more is shown
    const size_t shown = texts.size();
    level->StartPuzzle(act);
    EXPECT_EQ(texts.size(), shown);
}
