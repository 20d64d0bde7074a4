// The cage circuit: the rule on plain numbers (a switch powers the wire its state names, none
// while locked; a latch opens on any powered wire) and play through the pieces: a locked switch
// drops its wires and a latch fed elsewhere stays open, the cage opens when every latch does and
// stays won, a restart puts the switches back.
#include "PuzzleFixture.h"

#include "game/puzzles/cagelock/CageLockPuzzle.h"
#include "game/puzzles/cagelock/CageLockRules.h"

using namespace engine;
using namespace game;
using namespace Puzzles::Common;

namespace {
// Two switches over two latches: switch 0 feeds latch 0 (state 0) or latch 1 (state 1), switch 1
// feeds latch 1 (state 0) or nothing (state 1 names no wire).
CageLockCircuit TwoByTwo() {
    CageLockCircuit c;
    c.wires = 3;
    c.switches = {{{0, 1}, 2, false}, {{2}, 2, false}};
    c.latches = {{0}, {1, 2}};
    return c;
}
}  // namespace

TEST(CageLockRules, SwitchesPowerTheWireTheirStateNames) {
    const CageLockCircuit c = TwoByTwo();
    const struct {
        std::vector<int> states;
        std::vector<bool> powered;
        bool open;
    } cases[] = {
        {{0, 0}, {true, false, true}, true},
        {{1, 0}, {false, true, true}, false},
        {{0, 1}, {true, false, false}, false},  // a state past the switch's wires powers none
    };
    for (const auto& k : cases) {
        EXPECT_EQ(CageLockRules::PoweredWires(c, k.states), k.powered);
        EXPECT_EQ(CageLockRules::AllOpen(c, k.states), k.open);
    }
    CageLockCircuit locked = c;
    locked.switches[1].locked = true;
    EXPECT_FALSE(CageLockRules::AllOpen(locked, {0, 0})) << "a locked switch powers nothing";

    bool searched = false;
    EXPECT_EQ(CageLockRules::FindOpening(c, searched), (std::vector<int>{0, 0}));
    EXPECT_TRUE(searched);
    CageLockCircuit never = c;
    never.latches.push_back({});  // a latch without wires
    EXPECT_TRUE(CageLockRules::FindOpening(never, searched).empty());
    EXPECT_TRUE(searched);
}

class CageLockPlay : public PuzzleFixture {
protected:
    CageLockPuzzle* cage = nullptr;
    std::vector<CageLockSwitch*> switches;
    std::vector<CageLockLatch*> latches;

    void SetUp() override {
        PuzzleFixture::SetUp();
        RegisterCageLockTypes();
    }

    /// The TwoByTwo circuit as pieces, the switches starting at `start`.
    void Build(std::vector<int> start, bool open = true) {
        MakeCamera();
        level = MakeLevel();
        auto* root = GameObject::Create("Cage");
        root->SetActive(false);
        cage = root->AddComponent<CageLockPuzzle>();
        std::vector<CageLockWire*> wires;
        for (int i = 0; i < 3; ++i) wires.push_back(GameObject::Create("Wire", root->transform())->AddComponent<CageLockWire>());
        const std::vector<std::vector<int>> switchWires{{0, 1}, {2}}, latchWires{{0}, {1, 2}};
        for (size_t s = 0; s < 2; ++s) {
            auto* go = GameObject::Create("Switch", root->transform());
            FieldOf<int32_t>(go->AddComponent<CageLockSwitch>(), "PuzzleItem", "_state") = start[s];
            switches.push_back(go->GetComponent<CageLockSwitch>());
            for (int w : switchWires[s]) switches.back()->_wires.emplace_back(wires[static_cast<size_t>(w)]);
        }
        for (const auto& lw : latchWires) {
            auto* latch = GameObject::Create("Latch", root->transform())->AddComponent<CageLockLatch>();
            for (int w : lw) latch->_wires.emplace_back(wires[static_cast<size_t>(w)]);
            latches.push_back(latch);
        }
        if (open) level->StartPuzzle(MakeActivator(cage));
        else root->SetActive(true);
        Frame();
    }
};

TEST_F(CageLockPlay, ALockedSwitchDropsItsWiresAndALatchFedElsewhereStaysOpen) {
    Build({1, 0});
    EXPECT_EQ(latches[0]->State(), 0);
    EXPECT_EQ(latches[1]->State(), 1) << "fed by both switches";
    switches[1]->SetLocked(true);
    EXPECT_EQ(latches[1]->State(), 1) << "switch 0 still feeds latch 1";
    switches[0]->SetState(0);
    EXPECT_EQ(latches[1]->State(), 0) << "its other wire is dead while switch 1 is locked";
    EXPECT_EQ(latches[0]->State(), 1);
    EXPECT_EQ(cage->State(), PuzzleState::Undefined) << "never judged halfway through the throw";
    switches[1]->SetLocked(false);
    EXPECT_EQ(cage->State(), PuzzleState::Completed) << "unlocking powers the last latch";
    Seconds(1.0f);
    EXPECT_EQ(completes, 1);
    switches[0]->SetState(1);
    EXPECT_EQ(cage->State(), PuzzleState::Completed) << "a won cage stays won";
}

TEST_F(CageLockPlay, ARestartPutsTheSwitchesBackAndAClosedBoardTakesNoMoves) {
    Build({1, 0}, false);
    switches[0]->SetState(0);
    EXPECT_EQ(switches[0]->State(), 1) << "the board is not open yet: a throw would win unheard";
    auto* activator = MakeActivator(cage);
    level->StartPuzzle(activator);
    switches[0]->SetState(0);
    EXPECT_EQ(cage->State(), PuzzleState::Completed);
    cage->Restart();
    level->StartPuzzle(activator);
    EXPECT_EQ(cage->State(), PuzzleState::Undefined);
    EXPECT_EQ(switches[0]->State(), 1);
    EXPECT_EQ(latches[0]->State(), 0);
    switches[0]->SetState(0);
    EXPECT_EQ(cage->State(), PuzzleState::Completed) << "a restarted cage opens again";
}
