// The rotating plates: the snap waits until a plate is past its goal by the offset, the
// dependency lists gate the snap, the search tells whether every plate can reach its goal, and
// play: a plate follows the finger, snaps, a bump sends plates back, a restart turns the plates
// back and leaves static ones, the puzzle opens in front of the camera and holds it still.
#include "PuzzleFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/level/InputManager.h"
#include "game/puzzles/plates/Plates9Puzzle.h"
#include "game/puzzles/plates/Plates9Rules.h"

using namespace engine;
using namespace game;
using namespace Puzzles::Common;

// Checks the plates at two levels: the pure rules on angles and bit sets, then whole puzzles built
// in code and turned by a simulated finger. The play cases call Build, change plate fields while
// the puzzle is still switched off, call Start, and then use Hold and Release. Hold drives the
// plate directly without running engine frames, so a case must let Seconds pass before it reads a
// turn that plays out over time, such as the turn back onto the goal.
TEST(Plates9Rules, APlateSnapsOnlyPastItsGoal) {
    struct Case {
        float current, target;
        bool rightDir;
        bool snaps;
    };
    // With an offset of 3, a right-turning plate with its goal at 90 snaps from 93 on: 92.9 is too
    // little and 93 itself counts. A left-turning plate with its goal at -90 needs -93 or less.
    // The last row has a left-turning plate at 95, which is on the wrong side of 87.
    const Case cases[] = {
        {90.0f, 90.0f, true, false},    {92.9f, 90.0f, true, false},   {93.0f, 90.0f, true, true},
        {-90.0f, -90.0f, false, false}, {-93.0f, -90.0f, false, true}, {95.0f, 90.0f, false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Plates9Rules::PastTarget(c.current, c.target, c.rightDir, 3.0f), c.snaps) << c.current << " towards " << c.target;
    EXPECT_FLOAT_EQ(Plates9Rules::WrapAngle(270.0f), -90.0f);
    // The range is open at -180 and closed at 180, so a half turn has just one value whichever way
    // it is reached; 540 lands on it too.
    EXPECT_FLOAT_EQ(Plates9Rules::WrapAngle(-180.0f), 180.0f);
    EXPECT_FLOAT_EQ(Plates9Rules::WrapAngle(540.0f), 180.0f);
}

TEST(Plates9Rules, DependenciesDecideWhetherEveryPlateCanSnap) {
    using N = Plates9Rules::Needs;
    struct Case {
        const char* name;
        std::vector<N> plates;
        // Bit sets with bit i for plate i: start holds the plates on their goals at the beginning,
        // fixed the static ones. A value of 2u means plate 1 alone.
        uint32_t start, fixed;
        bool solvable;
    };
    // The first number of a plate's needs is the set that must be on, the second the set that must
    // be off, the third the blockers that hold it still. In the second row, whichever plate snaps
    // first is on and so bars the other for good. In the third, plate 0 snaps while 1 is still
    // off, and that is just what plate 1 waits for.
    const Case cases[] = {
        {"plate 1 needs plate 0 on: 0 first, then 1", {N{}, N{1u, 0u}}, 0, 0, true},
        {"each needs the other off, both must end on", {N{0u, 2u}, N{0u, 1u}}, 0, 0, false},
        {"0 needs 1 off, 1 needs 0 on: 0 first, then 1", {N{0u, 2u}, N{1u, 0u}}, 0, 0, true},
        {"a static plate off its goal never gets there", {N{}, N{}}, 0, 2u, false},
        {"a static plate already on its goal", {N{}, N{}}, 2u, 2u, true},
        // plate 1 sits on its goal, held still by plate 0 once 0 is on; 1 needs 0 off to snap
        {"a plate held by a blocker it must wait for", {N{}, N{0u, 1u, 1u}}, 1u, 0, true},
        {"held still for good by a static blocker", {N{}, N{0u, 0u, 1u}}, 1u | 2u, 1u, true},
    };
    for (const auto& c : cases) EXPECT_EQ(Plates9Rules::AllCanSnap(c.plates, c.start, c.fixed), c.solvable) << c.name;
    // The arguments are the plate's needs, the plates now on their goals, and the plate's own bit.
    // Plate 1 is held only when both it and its blocker, plate 0, are on; the next check takes its
    // own bit out and it is free.
    EXPECT_FALSE(Plates9Rules::CanGrab(N{0u, 0u, 1u}, 1u | 2u, 2u)) << "on its goal beside its blocker on its own";
    EXPECT_TRUE(Plates9Rules::CanGrab(N{0u, 0u, 1u}, 1u, 2u)) << "off its goal: free";
}

class Plates9Play : public PuzzleFixture {
protected:
    Plates9Puzzle* puzzle = nullptr;
    std::vector<Plates9Item*> plates;

    void SetUp() override {
        PuzzleFixture::SetUp();
        RegisterPlates9Types();
    }
    /// Plates side by side, or each nested in the one before; every goal at 90 degrees.
    void Build(int count, bool nested = false) {
        MakeCamera();
        level = MakeLevel();
        auto* root = GameObject::Create("Plates");
        // Switched off until Start, so that cases can still set static flags, dependency lists and
        // start poses after Build.
        root->SetActive(false);
        puzzle = root->AddComponent<Plates9Puzzle>();
        puzzle->completePuzzleDelay = 0.5f;  // the last snap is seen before the puzzle closes
        Transform* parent = root->transform();
        for (int i = 0; i < count; ++i) {
            auto* go = GameObject::Create("Plate" + std::to_string(i), parent);
            // Side by side the centres are 3 units apart, so plate 2 sits at x = 6. Nested plates
            // all share one centre.
            if (!nested) go->transform()->SetLocalPosition({3.0f * i, 0.0f, 0.0f});
            auto* plate = go->AddComponent<Plates9Item>();
            plate->_targetRot = {0.0f, 90.0f, 0.0f};
            plate->_directionAngle = 0.0f;
            plates.push_back(plate);
            if (nested) parent = go->transform();
        }
    }
    void Start() { level->StartPuzzle(MakeActivator(puzzle)); }
    /// Grabs the plate and holds the finger at `yaw` degrees round it (in its parent's frame)
    /// for a second of frames, or until it snaps.
    void Hold(Plates9Item* plate, float yaw) {
        // The result is not checked. A plate that refuses the grab is not draggable, so the loop
        // below does not move it.
        plate->Grab();
        const Transform* parent = plate->transform()->Parent();
        // Yaw 0 points along +z and yaw 90 along +x, the same convention Yaw reads back with
        // atan2(x, z).
        const Vector3 local(std::sin(glm::radians(yaw)), 0.0f, std::cos(glm::radians(yaw)));
        const Vector3 at = plate->transform()->Position() + parent->Rotation() * local;
        // At most 60 steps of a 60th of a second. A snap ends the drag, so the finger may never
        // reach the asked angle: a hold at 100 stops soon after 93.
        for (int f = 0; f < 60 && plate->draggable; ++f) plate->Follow(at, 1.0f / 60.0f);
    }
    /// The turn about the axis, read from where the plate points (locally, or in the world).
    static float Yaw(const Plates9Item* p, bool world = false) {
        const Vector3 f = (world ? p->transform()->Rotation() : p->transform()->LocalRotation()) * Vector3(0, 0, 1);
        return Plates9Rules::WrapAngle(glm::degrees(std::atan2(f.x, f.z)));
    }
};

TEST_F(Plates9Play, APlateFollowsTheFingerAndSnapsOnlyPastItsGoal) {
    Build(1);
    Start();
    Hold(plates[0], 91.0f);
    EXPECT_FALSE(plates[0]->isOnTarget) << "at its goal but not past it";
    EXPECT_NEAR(plates[0]->currentYRot, 91.0f, 1.0f);
    Hold(plates[0], 100.0f);
    EXPECT_TRUE(plates[0]->isOnTarget);
    EXPECT_LT(plates[0]->currentYRot, 100.0f) << "it snaps the moment it passes 93";
    Seconds(0.3f);
    EXPECT_NEAR(Yaw(plates[0]), 90.0f, 0.5f) << "and turns back onto its goal";
    // The state changes with the last snap. Only 0.3 of the 0.5 second closing delay has passed,
    // so the puzzle is still open while its plate is read.
    EXPECT_EQ(puzzle->State(), PuzzleState::Completed);
    EXPECT_FALSE(plates[0]->Grab()) << "a finished puzzle holds its plates";
}

TEST_F(Plates9Play, APlateComingTheOtherWaySnapsOnlyBelowItsGoal) {
    Build(1);
    // Both fields change before Start. With the direction reversed the snap lies at -93, so -89
    // falls short and -100 goes past.
    plates[0]->rightDir = false;
    plates[0]->_targetRot = {0.0f, -90.0f, 0.0f};
    Start();
    Hold(plates[0], -89.0f);
    EXPECT_FALSE(plates[0]->isOnTarget);
    Hold(plates[0], -100.0f);
    EXPECT_TRUE(plates[0]->isOnTarget);
}

// None of the holds here reaches 93, so every snap comes from Release. Letting go 2 degrees short
// settles the plate, 30 degrees short does not, and a plate whose needs are unmet stays off even 1
// degree short.
TEST_F(Plates9Play, LetGoOnItsGoalAPlateSettlesWhicheverSideItCameFrom) {
    Build(2);
    plates[0]->_needToBeOnTarget.emplace_back(plates[1]);
    Start();
    Hold(plates[0], 89.0f);
    plates[0]->Release();
    EXPECT_FALSE(plates[0]->isOnTarget) << "the plate it needs is off its goal";
    Hold(plates[1], 60.0f);
    plates[1]->Release();
    EXPECT_FALSE(plates[1]->isOnTarget) << "30 degrees short";
    Hold(plates[1], 88.0f);
    plates[1]->Release();
    EXPECT_TRUE(plates[1]->isOnTarget);
    Seconds(0.3f);
    // The same hold as at the start now succeeds, because plate 1 is on its goal.
    Hold(plates[0], 89.0f);
    plates[0]->Release();
    EXPECT_TRUE(plates[0]->isOnTarget);
}

TEST_F(Plates9Play, APlateThatNeedsAnotherOffItsGoalTurnsFreelyPastIt) {
    Build(2);
    plates[0]->_needToBeOffTarget.emplace_back(plates[1]);
    plates[1]->isOnTarget = true;
    // Static and on its goal, plate 1 can never move off it, so the need of plate 0 stays unmet
    // for the whole case.
    plates[1]->isStatic = true;
    Start();
    Hold(plates[0], 120.0f);
    EXPECT_FALSE(plates[0]->isOnTarget);
    EXPECT_GT(plates[0]->currentYRot, 93.0f);
}

TEST_F(Plates9Play, NestedPlatesSnapInsideOutAndTurnTogether) {
    Build(2, true);  // plate 1 turns inside plate 0
    // Nesting the transforms alone does not gate the outer plate; this list does.
    plates[0]->_childItems.emplace_back(plates[1]);
    Start();
    Hold(plates[0], 120.0f);
    EXPECT_FALSE(plates[0]->isOnTarget) << "its nested plate is off its goal";
    plates[0]->Release();
    // Takes the outer plate back from 120, so that it comes up to its goal from below again once
    // the inner plate is on.
    puzzle->Restart();
    Hold(plates[1], 100.0f);
    ASSERT_TRUE(plates[1]->isOnTarget);
    Seconds(0.3f);
    Hold(plates[0], 100.0f);
    EXPECT_TRUE(plates[0]->isOnTarget);
    Seconds(0.3f);
    // Yaw reads the local turn here. The outer plate has carried the inner one round by another 90
    // degrees in the world, which must not count as a move off its goal.
    EXPECT_NEAR(Yaw(plates[1]), 90.0f, 0.5f) << "the nested plate keeps its own turn";
    EXPECT_EQ(puzzle->State(), PuzzleState::Completed);
}

TEST_F(Plates9Play, ABumpSendsMovingPlatesBackButNotOnesOnTheirGoals) {
    Build(3);
    auto* trigger = GameObject::Create("Reset", plates[1]->transform())->AddComponent<Plates9ResetCollider>();
    // The collider only stands for the plate that touches the trigger. The case calls
    // OnTriggerEnter itself and needs no physics step.
    auto* touch = plates[0]->gameObject()->AddComponent<BoxCollider>();
    Start();
    // The trigger was only placed under the plate and never assigned; the plate has found it by
    // itself.
    ASSERT_EQ(plates[1]->_resetCollider.Get(), trigger);

    trigger->OnTriggerEnter(touch);
    EXPECT_FALSE(plates[0]->Turning()) << "plates standing still at the start do not bump";

    Hold(plates[1], 100.0f);
    ASSERT_TRUE(plates[1]->isOnTarget);
    Seconds(0.3f);
    Hold(plates[0], 60.0f);
    trigger->OnTriggerEnter(touch);
    EXPECT_FALSE(trigger->On()) << "a plate on its goal switches its bump trigger off";
    // Switched on again by hand to reach the second rule: even with a live trigger, the plate on
    // its goal does not fall back, only the moving one does.
    trigger->SetOn(true);
    trigger->OnTriggerEnter(touch);
    EXPECT_TRUE(plates[0]->Turning() && plates[0]->tempBlock) << "the moving plate falls back";
    EXPECT_FALSE(plates[1]->Turning()) << "the plate on its goal stays";
    EXPECT_FALSE(plates[0]->Grab()) << "no grab while it falls back";
    Seconds(0.8f);
    EXPECT_NEAR(Yaw(plates[0]), 0.0f, 0.5f);
    // The block on grabbing lasts only as long as the fall back.
    EXPECT_TRUE(plates[0]->Grab());
}

TEST_F(Plates9Play, ABumpTakesTheOuterPlateBackFirst) {
    Build(2, true);
    Start();
    Hold(plates[0], 40.0f);
    plates[0]->Release();
    Hold(plates[1], 50.0f);
    // Only the inner plate is told to go back; the outer one must follow through its parent link.
    plates[1]->ResetToInititalPosition();
    EXPECT_TRUE(plates[0]->Turning()) << "the plate it turns in falls back with it";
    Seconds(0.8f);
    EXPECT_NEAR(Yaw(plates[0]), 0.0f, 0.5f);
    EXPECT_NEAR(Yaw(plates[1]), 0.0f, 0.5f);
}

TEST_F(Plates9Play, ARestartTurnsPlatesBackButNotStaticOnes) {
    Build(2);
    plates[1]->isStatic = true;
    plates[1]->transform()->SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
    plates[0]->_childItems.emplace_back(plates[1]);  // never on its goal, so plate 0 never snaps
    Start();
    Hold(plates[0], 150.0f);
    EXPECT_FALSE(plates[0]->isOnTarget);
    // Moved after Start, so that a restart which wrongly included static plates would show: the
    // plate would go from 45 back to its opening 30.
    plates[1]->transform()->SetLocalEulerAngles({0.0f, 45.0f, 0.0f});
    puzzle->Restart();
    EXPECT_NEAR(Yaw(plates[0]), 0.0f, 0.01f);
    EXPECT_NEAR(Yaw(plates[1]), 45.0f, 0.01f) << "a static plate ignores restarts";
    EXPECT_FALSE(plates[1]->Grab()) << "nor can it be turned";
}

TEST_F(Plates9Play, OpensInFrontOfTheCameraAndHoldsItStill) {
    Build(1);
    // The start pose is given in the camera's frame: 3 units along its forward axis, turned with
    // the camera and added to its position, as the expected value below works out.
    puzzle->_startPos = {0.0f, 0.0f, 3.0f};
    puzzle->_startRot = {-60.0f, 0.0f, 0.0f};
    puzzle->_startScale = {2.0f, 2.0f, 2.0f};
    auto* input = InputManager::Instance();
    ASSERT_NE(input, nullptr);
    Start();
    EXPECT_EQ(puzzle->transform()->Parent(), nullptr) << "it stays where it opened when the camera moves on";
    const Vector3 expected = Camera::main()->transform()->Position() + Camera::main()->transform()->Rotation() * Vector3(0, 0, 3);
    EXPECT_NEAR(glm::distance(puzzle->transform()->Position(), expected), 0.0f, 1e-4f);
    EXPECT_NEAR(puzzle->transform()->LossyScale().x, 2.0f, 1e-4f);
    EXPECT_TRUE(input->IsInputLocked());
    level->StopActivePuzzle();
    // The lock belongs to the open puzzle, so closing it without a win must release the input as
    // well.
    EXPECT_FALSE(input->IsInputLocked());
}
