// The water vessels: the pour and tap rules on plain numbers, the search that proves a layout,
// and the game: units move at once, the win waits for the last pour to play out, and a restart
// puts the water back as the file has it, so a wrong tap never strands the player.
#include "PuzzleFixture.h"

#include "engine/physics/BoxCollider.h"
#include "game/puzzles/vessels/Bucket.h"
#include "game/puzzles/common/PuzzleHintManager.h"
#include "game/puzzles/common/PuzzlePlace.h"
#include "game/puzzles/vessels/VesselsPuzzle.h"
#include "game/level/Tutorial.h"
#include "game/level/TutorialManager.h"
#include "game/tutorial/PuzzleSteps.h"

using namespace engine;
using namespace game;
using namespace Puzzles::Common;

// Checks the water vessels at three levels: the pour and tap rules on bare numbers, the search
// built on them, and the playable puzzle. The first two need no scene; VesselsPlay builds a jug of
// 5 and a cup of 3 and drives them through Tap and PourInto. All three share one worked puzzle:
// measure 4 in the jug with the cup full. In play the amounts change at once while the animation
// runs on, so a test must wait for a vessel to settle before its next move.
TEST(VesselsRules, PoursTapsAndStates) {
    using namespace game::vessels;
    // Each rule holds the capacity, the target amount and whether the vessel is a source.
    const std::vector<VesselRule> jugAndCup{{5, 4, true}, {3, 0, false}};
    struct Case {
        std::vector<int32_t> before;
        // A move names the vessel acted on and the receiver by index; -1 as receiver makes it a
        // tap.
        Move move;
        bool moves;
        std::vector<int32_t> after;
    } cases[] = {
        {{5, 0}, {0, 1}, true, {2, 3}},   // a full five into an empty three moves three, leaves two
        {{2, 3}, {0, 1}, false, {2, 3}},  // into a full vessel: nothing moves
        {{0, 2}, {0, 1}, false, {0, 2}},  // from an empty one: nothing
        {{5, 1}, {0, -1}, false, {5, 1}}, // a full source ignores a tap
        {{3, 1}, {0, -1}, true, {5, 1}},  // a source is filled to its brim
        {{3, 2}, {1, -1}, true, {3, 0}},  // any other vessel is emptied
        {{0, 0}, {1, -1}, false, {0, 0}},
    };
    for (const auto& c : cases) {
        std::vector<int32_t> fills = c.before;
        EXPECT_EQ(Apply(jugAndCup, c.move, fills), c.moves) << c.before[0] << "," << c.before[1];
        // The amounts are compared for refused moves too, since a refusal must leave them
        // untouched.
        EXPECT_EQ(fills, c.after) << c.before[0] << "," << c.before[1];
    }
    // The arguments are amount, target and capacity, while a VesselRule puts capacity first. State
    // 1 means at the target, 2 full, 0 neither; a target of 0 makes an empty vessel state 1.
    EXPECT_EQ(StateOf(3, 3, 3), 1) << "at its target and full: the target wins";
    EXPECT_EQ(StateOf(3, 1, 3), 2);
    EXPECT_EQ(StateOf(0, 0, 3), 1);
    EXPECT_EQ(StateOf(0, 2, 3), 0);
}

TEST(VesselsRules, TheSearchFindsTheShortestWayOrProvesThereIsNone) {
    using namespace game::vessels;
    // The wanted states are jug at its target and cup full. The six moves: fill (5, 0), pour (2,
    // 3), empty the cup (2, 0), pour (0, 2), fill (5, 2), pour (4, 3).
    const auto four = Solve({{5, 4, true}, {3, 0, false}}, {0, 0}, {1, 2});
    ASSERT_TRUE(four.searched && four.moves);
    EXPECT_EQ(four.moves->size(), 6u);
    // With capacities 4 and 2, fills, pours and emptyings shift only even amounts, so the target 3
    // is out of reach.
    const auto odd = Solve({{4, 3, true}, {2, 0, false}}, {0, 0}, {1, 1});
    EXPECT_TRUE(odd.searched);
    EXPECT_FALSE(odd.moves) << "even vessels never measure an odd amount";
    // Read searched before moves: missing moves prove a layout unsolvable only if the search ran
    // to its end.
    const auto huge = Solve({{100000, 1, true}, {100000, 0, false}}, {0, 0}, {1, 1});
    EXPECT_FALSE(huge.searched) << "past the bound the search says nothing";
}

class VesselsPlay : public PuzzleFixture {
protected:
    VesselsPuzzle* puzzle = nullptr;
    PuzzleActivator* act = nullptr;
    VesselsPuzzleItem *jug = nullptr, *cup = nullptr;
    PuzzleHintManager* manager = nullptr;

    void SetUp() override {
        PuzzleFixture::SetUp();
        RegisterLockTypes();
        RegisterVesselsTypes();
        MakeCamera();
        level = MakeLevel();
        auto* root = GameObject::Create("Vessels");
        root->SetActive(false);
        puzzle = root->AddComponent<VesselsPuzzle>();
        jug = MakeVessel(root, "Jug", -2.0f, 5, 4, 0, true);
        cup = MakeVessel(root, "Cup", 2.0f, 3, 0, 0, false);
        // The order of this list gives _validItemStates its meaning: entry 0 is the jug, at its
        // target of 4, and entry 1 the cup, full. An empty cup would be in state 1, because its
        // target is 0, and would not count.
        FieldOf<std::vector<Ref<PuzzleItem>>>(puzzle, "LockPuzzle", "_puzzleItems") = {Ref<PuzzleItem>(jug), Ref<PuzzleItem>(cup)};
        FieldOf<std::vector<int32_t>>(puzzle, "LockPuzzle", "_validItemStates") = {1, 2};
        // The authored solution's first two moves: fill the jug, pour it into the cup.
        auto* mouth = GameObject::Create("Mouth", cup->transform())->AddComponent<PuzzlePlace>();
        auto* jugMouth = GameObject::Create("Mouth", jug->transform())->AddComponent<PuzzlePlace>();
        auto* hints = GameObject::Create("Hints", root->transform());
        auto* fill = GameObject::Create("Hint0", hints->transform())->AddComponent<PuzzlePlaceHint>();
        fill->target.Reset(jug);
        fill->place.Reset(jugMouth);  // its own mouth: a tap
        auto* pour = GameObject::Create("Hint1", hints->transform())->AddComponent<PuzzlePlaceHint>();
        pour->target.Reset(jug);
        pour->place.Reset(mouth);
        // Added once both hints exist under the same object; the tests rely on Hint0 being hint 0
        // and Hint1 being hint 1.
        manager = hints->AddComponent<PuzzleHintManager>();
        act = MakeActivator(puzzle);
        level->StartPuzzle(act);
    }

    // The amounts are fields of the item, but whether a tap fills or empties is set on its Bucket.
    VesselsPuzzleItem* MakeVessel(GameObject* root, const std::string& name, float x, int32_t max, int32_t target, int32_t filled, bool source) {
        auto* go = GameObject::Create(name, root->transform());
        go->transform()->SetPosition({x, 0, 0});
        go->AddComponent<BoxCollider>();
        auto* v = go->AddComponent<VesselsPuzzleItem>();
        FieldOf<int32_t>(v, "VesselsPuzzleItem", "_maxAmount") = max;
        FieldOf<int32_t>(v, "VesselsPuzzleItem", "_targetAmount") = target;
        FieldOf<int32_t>(v, "VesselsPuzzleItem", "_filled") = filled;
        auto* bucket = go->AddComponent<Bucket>();
        FieldOf<bool>(bucket, "Bucket", "_fillOnClick") = source;
        return v;
    }
    Bucket* Of(VesselsPuzzleItem* v) { return v->GetBucket(); }
};

TEST_F(VesselsPlay, UnitsMoveAtOnceAndTheWinWaitsForTheLastPour) {
    Of(jug)->Tap();
    EXPECT_EQ(jug->Filled(), 5);
    EXPECT_TRUE(Of(jug)->IsAnimating());
    Of(jug)->Tap();  // taps while it fills are dropped
    // Outlasts the filling. Every wait in this test has to cover the running animation, because a
    // vessel in motion drops taps and refuses to pour.
    Seconds(2.1f);
    ASSERT_FALSE(Of(jug)->IsAnimating());
    EXPECT_FLOAT_EQ(Of(jug)->ShownRatio(), 1.0f);
    ASSERT_TRUE(Of(jug)->PourInto(cup));
    EXPECT_EQ(jug->Filled(), 2);
    EXPECT_EQ(cup->Filled(), 3);
    EXPECT_TRUE(Of(cup)->IsAnimating()) << "the receiver waits for the stream and cannot be carried off";
    EXPECT_FALSE(Of(jug)->PourInto(cup)) << "a vessel in flight pours nothing";
    Seconds(7.2f);
    // The cup is no source, so the tap empties it: (2, 3) becomes (2, 0), and the next pour leaves
    // (0, 2).
    Of(cup)->Tap();
    Seconds(4.2f);
    ASSERT_TRUE(Of(jug)->PourInto(cup));
    Seconds(7.2f);
    Of(jug)->Tap();
    Seconds(2.1f);
    // The cup holds 2 of 3, so only one unit fits: (5, 2) becomes (4, 3), which is the wanted
    // pattern.
    ASSERT_TRUE(Of(jug)->PourInto(cup));
    EXPECT_EQ(jug->Filled(), 4);
    // The state is decided with the units, ahead of the animation; only the completion report
    // waits for the stream.
    EXPECT_EQ(puzzle->State(), PuzzleState::Completed);
    // The two waits bracket the end of the pour: nothing is reported at 6.9 s, one completion by
    // 7.7 s.
    Seconds(6.9f);
    EXPECT_EQ(completes, 0) << "the jug is still pouring";
    Seconds(0.8f);
    EXPECT_EQ(completes, 1);
}

TEST_F(VesselsPlay, RestartPutsTheWaterBackEvenMidPour) {
    Of(jug)->Tap();
    Seconds(2.1f);
    Of(jug)->PourInto(cup);
    // Well inside the pour, when the amounts already read (2, 3) but the jug is still in flight.
    Seconds(1.0f);
    act->RestartPuzzle();
    EXPECT_EQ(jug->Filled(), 0);
    EXPECT_EQ(cup->Filled(), 0);
    EXPECT_FALSE(Of(jug)->IsAnimating() || Of(cup)->IsAnimating());
    // The drawn level is checked apart from the amount, since the two differ while water is
    // moving.
    EXPECT_FLOAT_EQ(Of(jug)->ShownRatio(), 0.0f);
    EXPECT_EQ(jug->transform()->Position().x, -2.0f) << "back at its rest spot";
    // Only a settled vessel takes a tap, so this also shows that the restart ended the animation.
    Of(jug)->Tap();
    EXPECT_EQ(jug->Filled(), 5) << "playable at once";
}

TEST_F(VesselsPlay, AHintPlaysTheAuthoredMovesAndRefusesOthers) {
    auto* lesson = GameObject::Create("Hint");
    auto* step = GameObject::Create("Place", lesson->transform())->AddComponent<TutorialStepPuzzlePlace>();
    // The step finds the puzzle through this reference, so it is set before the lesson starts.
    step->_puzzleActivator.Reset(act);
    TutorialManager::Instance()->StartTutorial(lesson->AddComponent<Tutorial>());
    Frame();
    ASSERT_EQ(manager->CurrentHint(), manager->GetHint(0));
    EXPECT_FALSE(Of(jug)->PourInto(cup)) << "the hint shows a tap, not a pour";
    Of(cup)->Tap();
    EXPECT_FALSE(Of(cup)->IsAnimating()) << "the cup is not the vessel the hint shows";
    Of(jug)->Tap();
    EXPECT_EQ(jug->Filled(), 5);
    EXPECT_EQ(manager->CurrentHint(), manager->GetHint(0)) << "the next hint waits for the water to settle";
    // The same wait as for any filling; the hint moves on when the water is still, not when the
    // units change.
    Seconds(2.1f);
    EXPECT_EQ(manager->CurrentHint(), manager->GetHint(1)) << "the tap was the move: the next hint";
    Of(jug)->Tap();
    EXPECT_EQ(manager->CurrentHint(), manager->GetHint(1));
    ASSERT_TRUE(Of(jug)->PourInto(cup));
    EXPECT_EQ(cup->Filled(), 3);
}
