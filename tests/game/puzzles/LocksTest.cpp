// The state-pattern lock: the pattern freezes the pieces, the lock's own event fires at once and
// the activator hears 0.3 s later; a restart puts the lock pieces in state 1; the lesson lets
// only the first wrong piece move and gives the other colliders back at its end.
#include "PuzzleFixture.h"

#include "engine/physics/BoxCollider.h"
#include "game/level/Tutorial.h"
#include "game/level/TutorialManager.h"
#include "game/puzzles/locks/LockPuzzle.h"
#include "game/puzzles/locks/LockTutorialStep.h"

using namespace engine;
using namespace game;
using namespace Puzzles::Common;

// Builds a lock of three-state pieces in code and plays it by setting their states directly. Build
// puts the pieces, their start states and the wanted pattern into one LockPuzzle and opens it
// through an activator. Two counters follow a win: lockEvents rises with the lock's own event,
// while the inherited completes rises when the win is told after the pause. The cases tell these
// two moments apart, restart between them, and run a lesson that switches the pieces' colliders.
class LockPlay : public PuzzleFixture {
protected:
    LockPuzzle* lock = nullptr;
    PuzzleActivator* act = nullptr;
    std::vector<PuzzleItem*> pieces;
    std::vector<BoxCollider*> colliders;
    int lockEvents = 0;

    void SetUp() override {
        PuzzleFixture::SetUp();
        RegisterLockTypes();
    }

    /// Pieces of three states each: lock pieces, and a plain piece where `plain` says so.
    void Build(const std::vector<int32_t>& start, const std::vector<int32_t>& valid, const std::vector<bool>& plain = {}) {
        MakeCamera();
        level = MakeLevel();
        auto* root = GameObject::Create("Lock");
        root->SetActive(false);
        lock = root->AddComponent<LockPuzzle>();
        auto& items = FieldOf<std::vector<Ref<PuzzleItem>>>(lock, "LockPuzzle", "_puzzleItems");
        for (size_t i = 0; i < start.size(); ++i) {
            auto* go = GameObject::Create("Piece" + std::to_string(i), root->transform());
            // The plain list may be shorter than start: a piece without an entry becomes a
            // LockPuzzleItem. The cast gives both branches of the conditional one type.
            PuzzleItem* piece = i < plain.size() && plain[i] ? go->AddComponent<PuzzleItem>()
                                                             : static_cast<PuzzleItem*>(go->AddComponent<LockPuzzleItem>());
            FieldOf<int32_t>(piece, "PuzzleItem", "_statesLimit") = 3;
            FieldOf<int32_t>(piece, "PuzzleItem", "_state") = start[i];
            colliders.push_back(go->AddComponent<BoxCollider>());
            items.emplace_back(piece);
            pieces.push_back(piece);
        }
        // Entry i is the state wanted of piece i, so valid has to keep the order of the pieces.
        FieldOf<std::vector<int32_t>>(lock, "LockPuzzle", "_validItemStates") = valid;
        lock->_onComplete.AddListener([this] { ++lockEvents; });
        act = MakeActivator(lock);
        level->StartPuzzle(act);
    }
};

TEST_F(LockPlay, ThePatternFreezesTheLockAndIsToldAfterAPause) {
    Build({0, 0}, {2, 1});
    pieces[0]->SetState(2);
    EXPECT_EQ(lock->State(), PuzzleState::Undefined);
    pieces[1]->SetState(1);
    EXPECT_EQ(lock->State(), PuzzleState::Completed);
    EXPECT_EQ(lockEvents, 1) << "the lock's own event fires at once";
    EXPECT_EQ(completes, 0);
    pieces[0]->SetState(0);
    EXPECT_EQ(pieces[0]->State(), 2) << "a solved lock's pieces do not move";
    Seconds(0.2f);
    EXPECT_EQ(completes, 0);
    // The two waits end at 0.2 s and 0.4 s, on either side of the 0.3 s pause.
    Seconds(0.2f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(lockEvents, 1);
}

TEST_F(LockPlay, RestartPutsLockPiecesInStateOneAndAnUntoldWinPlaysAgain) {
    // Pieces 1 and 2 start as the pattern wants them, so one move wins. The restart sets pieces 0
    // and 1 to state 1 while the plain piece still holds its wanted 0, so two moves are needed to
    // win again.
    Build({0, 2, 0}, {2, 2, 0}, {false, false, true});
    pieces[0]->SetState(2);
    ASSERT_EQ(lock->State(), PuzzleState::Completed);
    act->RestartPuzzle();
    EXPECT_EQ(lock->State(), PuzzleState::Undefined);
    EXPECT_EQ(pieces[0]->State(), 1);
    EXPECT_EQ(pieces[1]->State(), 1);
    EXPECT_EQ(pieces[2]->State(), 0) << "a plain piece keeps its state";
    Seconds(0.5f);
    EXPECT_EQ(completes, 0) << "the restart undid the pending win";
    pieces[0]->SetState(2);
    pieces[1]->SetState(2);
    EXPECT_EQ(lock->State(), PuzzleState::Completed) << "the thawed pieces play and win again";
    Seconds(0.4f);
    EXPECT_EQ(completes, 1);
}

TEST_F(LockPlay, TheLessonLetsOnlyTheFirstWrongPieceMoveAndGivesTheCollidersBack) {
    // Against the pattern {1, 2, 0} piece 0 is right and pieces 1 and 2 are wrong. The lesson
    // therefore goes to piece 1 first, stays with it through state 1, and turns to piece 2 once
    // piece 1 reaches 2.
    Build({1, 0, 1}, {1, 2, 0});
    auto* lessonRoot = GameObject::Create("Lesson");
    auto* step = GameObject::Create("Lock", lessonRoot->transform())->AddComponent<TutorialStepLockMinigame>();
    step->_lockMinigame.Reset(act);
    TutorialManager::Instance()->StartTutorial(lessonRoot->AddComponent<Tutorial>());
    auto* tm = TutorialManager::Instance();
    EXPECT_FALSE(tm->CanClickPuzzleItem(pieces[1])) << "nothing moves in the first second";
    Seconds(1.1f);
    EXPECT_EQ(step->Current(), pieces[1]) << "piece 0 is right already";
    EXPECT_TRUE(tm->CanClickPuzzleItem(pieces[1]));
    EXPECT_FALSE(tm->CanClickPuzzleItem(pieces[2]));
    EXPECT_TRUE(colliders[1]->Enabled());
    EXPECT_FALSE(colliders[0]->Enabled() || colliders[2]->Enabled());
    pieces[1]->SetState(1);
    EXPECT_EQ(step->Current(), pieces[1]) << "still wrong: the hand stays";
    pieces[1]->SetState(2);
    EXPECT_EQ(step->Current(), pieces[2]);
    EXPECT_TRUE(colliders[2]->Enabled() && !colliders[1]->Enabled());
    pieces[2]->SetState(0);
    // Outlasts the 0.3 s pause, so the win has been told before the lesson's end and the colliders
    // are checked.
    Seconds(0.4f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(tm->IsTutorialActive()) << "the lock's completion ends the lesson";
    for (auto* c : colliders) EXPECT_TRUE(c->Enabled());
}
