// A hint inside a puzzle plays the authored solution back: every piece but the one to move is
// frozen, placed pieces are passed over, and the freezes go when the step ends.
#include "PuzzleFixture.h"

#include "game/level/TutorialManager.h"
#include "game/puzzles/common/PuzzleHintManager.h"
#include "game/tutorial/PuzzleSteps.h"

using namespace engine;
using namespace Puzzles::Common;

namespace {

// Sets up three pieces and a list of three hints, hint i moving piece i. The puzzle is left
// unopened, so each test opens it and chooses the state the lesson starts from. Tests invoke
// onPlaced by hand in place of a real drop.
class HintPlayback : public PuzzleFixture {
protected:
    void SetUp() override {
        PuzzleFixture::SetUp();
        level = MakeLevel();
        auto* root = GameObject::Create("Puzzle");
        root->SetActive(false);
        for (int i = 0; i < 3; ++i)
            pieces.push_back(GameObject::Create("Piece" + std::to_string(i), root->transform())->AddComponent<PuzzleItem>());
        auto* list = GameObject::Create("Hints", root->transform());
        for (int i = 0; i < 3; ++i) {
            auto* hint = GameObject::Create("Hint" + std::to_string(i), list->transform())->AddComponent<PuzzlePlaceHint>();
            hint->target.Reset(pieces[static_cast<size_t>(i)]);
        }
        // Added after the hints, so they are already children of its object when it arrives.
        manager = list->AddComponent<PuzzleHintManager>();
        puzzle = root->AddComponent<Puzzle>();
        root->SetActive(true);
        act = MakeActivator(puzzle);
    }

    // The step's activator and flags must be set before StartTutorial, which may read them at
    // once. The frame afterwards lets the step settle on a hint or finish, so callers can check
    // the result straight away.
    game::TutorialStepPuzzlePlace* StartLesson(bool skipIfPlaced, bool forceComplete) {
        auto* root = GameObject::Create("Hint");
        auto* step = GameObject::Create("Place", root->transform())->AddComponent<game::TutorialStepPuzzlePlace>();
        step->_puzzleActivator.Reset(act);
        step->_skipIfPlaced = skipIfPlaced;
        step->_forceComplete = forceComplete;
        game::TutorialManager::Instance()->StartTutorial(root->AddComponent<game::Tutorial>());
        Frame();
        return step;
    }
    bool Running() { return game::TutorialManager::Instance()->IsTutorialActive(); }

    std::vector<PuzzleItem*> pieces;
    PuzzleHintManager* manager = nullptr;
    Puzzle* puzzle = nullptr;
    PuzzleActivator* act = nullptr;
};

TEST_F(HintPlayback, PlacedPiecesArePassedOverAndOnlyTheNextPieceMoves) {
    level->StartPuzzle(act);
    // Marked before the lesson starts, so skipping has two finished moves to pass over and must
    // land on hint 2.
    pieces[0]->isPlaced = true;
    pieces[1]->isPlaced = true;
    StartLesson(true, true);
    EXPECT_EQ(manager->CurrentHint(), manager->GetHint(2)) << "the first open move";
    // Placed pieces are frozen as well: the freeze covers everything but the current target, not
    // just the open moves.
    EXPECT_TRUE(pieces[0]->hintInputBlock);
    EXPECT_TRUE(pieces[1]->hintInputBlock);
    EXPECT_FALSE(pieces[2]->hintInputBlock);

    // This was the last open move, so the list runs out here, and with force complete on, the step
    // ends without the puzzle being solved.
    pieces[2]->onPlaced.Invoke();
    EXPECT_FALSE(Running()) << "the list is done and the step completes when it must";
    for (auto* p : pieces) EXPECT_FALSE(p->hintInputBlock) << "freezes released at the end";
}

TEST_F(HintPlayback, WithoutForceCompleteTheStepWaitsForThePuzzleAndAClosedPuzzleEndsIt) {
    level->StartPuzzle(act);
    StartLesson(false, false);
    // Invoked in the order of the hints, so each call answers the current move and the list is
    // used up after the third.
    for (auto* p : pieces) p->onPlaced.Invoke();
    EXPECT_TRUE(Running()) << "waits for the puzzle's own completion";
    puzzle->CompletePuzzle();
    // Completion is told only after the puzzle's own delay; the extra tenth of a second carries
    // the wait past it.
    Seconds(puzzle->completePuzzleDelay + 0.1f);
    EXPECT_FALSE(Running());

    // The puzzle is still solved from above, so the lesson is over by the end of the one frame
    // StartLesson runs.
    StartLesson(false, false);
    EXPECT_FALSE(Running()) << "a solved puzzle completes the step at once";
}

// A dragged piece enters its hint's volume before it comes to rest: the next move waits for it,
// so the hand starts where the piece stops, and a second entry on the way does not skip a move.
class DragPlayback : public PuzzleFixture {
protected:
    void SetUp() override {
        PuzzleFixture::SetUp();
        level = MakeLevel();
        auto* root = GameObject::Create("Puzzle");
        root->SetActive(false);
        for (int i = 0; i < 2; ++i)
            pieces.push_back(GameObject::Create("Piece" + std::to_string(i), root->transform())->AddComponent<PuzzleItem>());
        auto* list = GameObject::Create("Hints", root->transform());
        // The first two hints move the same piece and the third another. A skipped move would
        // therefore show twice, in the current hint and in which piece is frozen.
        for (int i : {0, 0, 1}) {
            auto* hint = GameObject::Create("Hint", list->transform())->AddComponent<PuzzleDragHint>();
            hint->target.Reset(pieces[static_cast<size_t>(i)]);
            hints.push_back(hint);
        }
        manager = list->AddComponent<PuzzleHintManager>();
        puzzle = root->AddComponent<Puzzle>();
        root->SetActive(true);
        act = MakeActivator(puzzle);
        // Unlike the fixture above, this one opens the puzzle and starts the lesson itself, so a
        // test begins with the first hint current.
        level->StartPuzzle(act);
        auto* lesson = GameObject::Create("Hint");
        step = GameObject::Create("Drag", lesson->transform())->AddComponent<game::TutorialStepPuzzleDrag>();
        step->_puzzleActivator.Reset(act);
        game::TutorialManager::Instance()->StartTutorial(lesson->AddComponent<game::Tutorial>());
        Frame();
    }

    std::vector<PuzzleItem*> pieces;
    std::vector<PuzzleDragHint*> hints;
    PuzzleHintManager* manager = nullptr;
    Puzzle* puzzle = nullptr;
    PuzzleActivator* act = nullptr;
    game::TutorialStepPuzzleDrag* step = nullptr;
};

TEST_F(DragPlayback, TheNextMoveWaitsUntilTheDraggedPieceRests) {
    ASSERT_EQ(step->CurrentHint(), hints[0]);
    // Set before the trigger, so the piece is already moving when it enters the volume.
    pieces[0]->SetIsAnimating(true);
    hints[0]->OnTriggered.Invoke();
    // The second entry comes while the first still waits. Counted separately, it would carry the
    // lesson to hints[2] once the piece stops.
    hints[0]->OnTriggered.Invoke();
    Frame(3);
    EXPECT_EQ(step->CurrentHint(), hints[0]) << "still sliding";
    pieces[0]->SetIsAnimating(false);
    Frame();
    EXPECT_EQ(step->CurrentHint(), hints[1]) << "one move on, not two";
    // hints[1] has piece 0 as its target again, so that piece stays free and piece 1 stays frozen
    // although the lesson has moved on.
    EXPECT_FALSE(pieces[0]->hintInputBlock);
    EXPECT_TRUE(pieces[1]->hintInputBlock);
    // Piece 1 has the third move, and piece 0 is no longer animating, so a single frame is enough.
    hints[1]->OnTriggered.Invoke();
    Frame();
    EXPECT_EQ(step->CurrentHint(), hints[2]) << "a piece at rest moves the lesson on at once";
}

}  // namespace
