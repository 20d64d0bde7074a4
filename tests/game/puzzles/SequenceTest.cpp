// The press sequences: the window of the last presses (starting as zeros) wins when it equals the
// sequence and waits for the pieces to settle before telling the activator; the bells' pause breaks
// the run; the remote's buttons flash and take presses through their Clickable, and the lesson
// step ends on the button's press.
#include "PuzzleFixture.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/Clickable.h"
#include "game/level/Tutorial.h"
#include "game/level/TutorialManager.h"
#include "game/puzzles/sequence/RemotePuzzle.h"
#include "game/puzzles/sequence/RemoteTutorialStep.h"
#include "game/puzzles/sequence/SequencePuzzle.h"

using namespace engine;
using namespace game;
using namespace Puzzles::Common;

namespace {

// One row of the table below: a code, the presses made in order, and the press that should win.
struct PressCase {
    const char* name;
    std::vector<int32_t> sequence;
    std::vector<int32_t> presses;
    int completesOnPress;  // 1-based; 0: never
};

}  // namespace

// Builds any puzzle of the SequencePuzzle family with a row of pieces and plays it by raising
// piece states.
class SequencePlay : public PuzzleFixture {
protected:
    SequencePuzzle* puzzle = nullptr;
    PuzzleActivator* act = nullptr;
    std::vector<PuzzleItem*> pieces;
    // puzzleEvents counts the puzzle's own completion event, which fires at once. The fixture's
    // completes counts what arrives later, after the pieces have settled. failEvents moves just in
    // the tests that add a listener for it.
    int puzzleEvents = 0, failEvents = 0;

    void SetUp() override {
        PuzzleFixture::SetUp();
        RegisterSequenceTypes();
    }

    // Creates count pieces with indices 0 to count - 1, wires them to the puzzle and starts it.
    // TPuzzle must derive from SequencePuzzle, because the result is also kept in puzzle. Pieces
    // are appended to the member list, so a test that builds twice has to clear it in between.
    template <class TPuzzle, class TPiece>
    TPuzzle* Build(const std::vector<int32_t>& sequence, int count = 3) {
        MakeCamera();
        level = MakeLevel();
        auto* root = GameObject::Create("Sequence");
        root->SetActive(false);
        auto* p = root->AddComponent<TPuzzle>();
        puzzle = p;
        // Looked up under SequencePuzzle for the bells and the remote as well, since the field
        // belongs to the base class.
        auto& items = FieldOf<std::vector<Ref<PuzzleItem>>>(p, "SequencePuzzle", "_puzzleItems");
        for (int i = 0; i < count; ++i) {
            auto* go = GameObject::Create("Piece" + std::to_string(i), root->transform());
            auto* piece = go->AddComponent<TPiece>();
            // The index is the number a press puts into the window, and so the number the sequence
            // is written in.
            piece->SetIndex(i);
            items.emplace_back(piece);
            pieces.push_back(piece);
        }
        FieldOf<std::vector<int32_t>>(p, "SequencePuzzle", "_validSequence") = sequence;
        p->_onComplete.AddListener([this] { ++puzzleEvents; });
        act = MakeActivator(p);
        level->StartPuzzle(act);
        return p;
    }

    // A press is a state raised by one, so pressing the same piece twice in a row still makes two
    // changes and two entries in the window.
    void Press(int i) { pieces[static_cast<size_t>(i)]->SetState(pieces[static_cast<size_t>(i)]->State() + 1); }
};

TEST_F(SequencePlay, TheLastPressesMustEqualTheSequence) {
    // The window is as long as the sequence. First case: 000, 001, 012, 120, 201, a win on the
    // fourth press. Second: 00, 01. Third: 00, 01, 11, 12. Last: 00, 02, 21, 10, 02, which never
    // equals 12.
    const PressCase cases[] = {
        {"completes on the fourth press", {2, 0, 1}, {1, 2, 0, 1}, 4},
        {"the window starts as zeros, so one press can win", {0, 1}, {1}, 1},
        {"a wrong press only shifts the window", {1, 2}, {1, 1, 2}, 3},
        {"the order matters", {1, 2}, {2, 1, 0, 2}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build<SequencePuzzle, PuzzleItem>(c.sequence);
        int completedAt = 0;
        // Stops at the first win, so completedAt holds the earliest winning press and stays 0 if
        // there is none.
        for (size_t k = 0; k < c.presses.size() && completedAt == 0; ++k) {
            Press(c.presses[k]);
            if (puzzle->State() == PuzzleState::Completed) completedAt = static_cast<int>(k) + 1;
        }
        EXPECT_EQ(completedAt, c.completesOnPress);
        EXPECT_EQ(puzzleEvents, c.completesOnPress ? 1 : 0) << "the puzzle's own event fires at once";
        // Each case needs a fresh world, so the fixture is torn down and set up by hand. Ending on
        // SetUp leaves something for the framework's own TearDown after the test.
        TearDown();
        SetUp();
        // These pointers belong to the world just torn down. Left in place, they would sit in
        // front of the new pieces and Press would reach the old ones.
        pieces.clear();
        puzzleEvents = 0;
    }
}

TEST_F(SequencePlay, TheWinFreezesThePiecesAndWaitsForThemToSettle) {
    Build<SequencePuzzle, PuzzleItem>({1, 2});
    // Piece 2 is marked as animating before the presses, so the win finds a piece that has not
    // settled.
    pieces[2]->SetIsAnimating(true);
    Press(1);
    Press(2);
    ASSERT_EQ(puzzle->State(), PuzzleState::Completed);
    EXPECT_TRUE(puzzle->IsCompleting());
    for (auto* piece : pieces) EXPECT_FALSE(piece->Active());
    Seconds(1.0f);
    EXPECT_EQ(completes, 0) << "a piece still animates";
    pieces[2]->SetIsAnimating(false);
    // The announcement follows with a delay once the last piece is still: not yet after 0.2 s, but
    // within 0.5 s.
    Seconds(0.2f);
    EXPECT_EQ(completes, 0);
    Seconds(0.3f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(puzzleEvents, 1);
}

TEST_F(SequencePlay, RestartEmptiesTheWindowAndWakesThePieces) {
    Build<SequencePuzzle, PuzzleItem>({0, 1});
    Press(1);
    ASSERT_EQ(puzzle->State(), PuzzleState::Completed);
    act->RestartPuzzle();
    EXPECT_EQ(puzzle->State(), PuzzleState::Undefined);
    EXPECT_EQ(puzzle->CurrentSequence(), (std::vector<int32_t>{0, 0}));
    for (auto* piece : pieces) EXPECT_TRUE(piece->Active());
    // With nothing animating, half a second is long enough for a pending announcement to arrive,
    // as the settling test shows.
    Seconds(0.5f);
    EXPECT_EQ(completes, 0) << "the restart cancelled the pending announcement";
    // From the emptied window 00 these presses give 02 and 21, then 10 and 01, so the win comes on
    // the fourth press.
    Press(2);
    Press(1);
    EXPECT_EQ(puzzle->State(), PuzzleState::Undefined);
    Press(0);
    Press(1);
    EXPECT_EQ(puzzle->State(), PuzzleState::Completed);
}

TEST_F(SequencePlay, ABellsPauseBreaksTheRunAndTheTuneIsRungAgain) {
    auto* bells = Build<BellsPuzzle, BellsPuzzleBell>({0, 1, 2});
    bells->_onFail.AddListener([this] { ++failEvents; });
    Press(0);
    Seconds(0.6f);
    EXPECT_EQ(failEvents, 1);
    // The press of 0 leaves 0, 0, 0, and the pause then pushes in -1, which matches no piece.
    // Without that mark, pressing 1 and 2 next would make 0, 1, 2 and win; with it the window is
    // -1, 1, 2.
    EXPECT_EQ(puzzle->CurrentSequence(), (std::vector<int32_t>{0, 0, -1}));
    Press(1);
    Press(2);
    EXPECT_EQ(puzzle->State(), PuzzleState::Undefined) << "the gap broke the run";
    Press(0);
    // 0.3 s is short enough to keep the run, while 0.6 s broke it above. The window goes 1, 2, 0,
    // then 2, 0, 1, then 0, 1, 2.
    Seconds(0.3f);
    Press(1);
    Seconds(0.3f);
    Press(2);
    EXPECT_EQ(puzzle->State(), PuzzleState::Completed);
    Seconds(1.0f);
    EXPECT_EQ(failEvents, 1) << "short gaps and the time after the win break nothing";
    EXPECT_EQ(completes, 1);
}

TEST_F(SequencePlay, BellsKeepNoRhythmWhileALessonShowsThemOneByOne) {
    auto* bells = Build<BellsPuzzle, BellsPuzzleBell>({0, 1, 2});
    bells->_onFail.AddListener([this] { ++failEvents; });
    // Stands in for a running lesson without starting one; the bells ask this hook before they
    // break a run.
    PuzzleHud().isTutorialActive = [] { return true; };
    for (int i = 0; i < 3; ++i) {
        Press(i);
        // A full second is longer than the 0.6 s pause that breaks a run without a lesson.
        Seconds(1.0f);
    }
    EXPECT_EQ(failEvents, 0);
    EXPECT_EQ(puzzle->State(), PuzzleState::Completed);
}

TEST_F(SequencePlay, ARemoteButtonFlashesWhiteAndRestsOnItsOwnColour) {
    Build<RemotePuzzle, RemotePuzzleItem>({1, 2});
    auto* button = static_cast<RemotePuzzleItem*>(pieces[1]);
    auto* renderer = button->gameObject()->AddComponent<MeshRenderer>();
    auto material = std::make_shared<Material>();
    material->SetColor("_BaseColor", Color(0.8f, 0.2f, 0.2f, 1.0f));
    renderer->SetSharedMaterial(material);
    // Reads the colour from the renderer's property block, since the flash shows there and the
    // shared material keeps its own colour.
    auto shown = [renderer] {
        MaterialPropertyBlock block;
        renderer->GetPropertyBlock(block);
        return block.GetColor("_BaseColor");
    };
    button->Click();
    EXPECT_TRUE(button->Flashing());
    EXPECT_EQ(shown(), Color(1.0f));
    Seconds(0.2f);
    button->Click();  // a second press restarts the flash
    // 0.4 s after the first click but 0.2 s after the second: the button is still white because
    // the second click began the flash anew. Another 0.2 s later it is over.
    Seconds(0.2f);
    EXPECT_TRUE(button->Flashing());
    EXPECT_EQ(shown(), Color(1.0f));
    Seconds(0.2f);
    EXPECT_FALSE(button->Flashing());
    EXPECT_EQ(shown(), Color(0.8f, 0.2f, 0.2f, 1.0f));
    // Both clicks counted, even the one made during a flash: 00, 01, 11. The sequence 1, 2 is not
    // met, so the button stays in play throughout.
    EXPECT_EQ(puzzle->CurrentSequence(), (std::vector<int32_t>{1, 1}));
}

TEST_F(SequencePlay, AButtonPressedThroughItsClickableCountsOnceAndEndsTheLesson) {
    // The window starts as 0, 0, so a single press of button 2 makes 0, 2 and wins.
    Build<RemotePuzzle, RemotePuzzleItem>({0, 2});
    auto* button = static_cast<RemotePuzzleItem*>(pieces[2]);
    auto* other = static_cast<RemotePuzzleItem*>(pieces[1]);
    // Both buttons are wired the same way, so the other one's refusal below comes from the lesson
    // and not from a missing Clickable.
    for (auto* b : {button, other}) {
        // Set before SetActive, because the button decides there whether to listen to its
        // Clickable.
        b->useClickable = true;
        b->gameObject()->AddComponent<Clickable>();
        b->SetActive(true);  // the button listens to its Clickable once active
    }
    auto* lessonRoot = GameObject::Create("Lesson");
    auto* step = GameObject::Create("Press", lessonRoot->transform())->AddComponent<TutorialStepRemotePuzzleItemClick>();
    step->Item.Reset(button);
    TutorialManager::Instance()->StartTutorial(lessonRoot->AddComponent<Tutorial>());
    auto* tm = TutorialManager::Instance();
    ASSERT_TRUE(tm->IsTutorialActive());
    EXPECT_FALSE(tm->CanClick(other->gameObject()->GetComponent<Clickable>()));
    other->gameObject()->GetComponent<Clickable>()->OnClick.Invoke();
    EXPECT_EQ(other->State(), 0) << "the lesson refuses the other button";
    button->Click();  // the tap as the interaction manager sees it: the Clickable takes the press
    EXPECT_EQ(button->State(), 0);
    button->gameObject()->GetComponent<Clickable>()->OnClick.Invoke();
    // Exactly 1: the direct Click added nothing and the Clickable's event was counted once.
    EXPECT_EQ(button->State(), 1);
    EXPECT_FALSE(tm->IsTutorialActive()) << "the press ended the lesson";
    EXPECT_EQ(puzzle->State(), PuzzleState::Completed);
}
