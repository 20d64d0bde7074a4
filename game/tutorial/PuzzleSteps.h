#pragma once
// The step kinds that play a puzzle's authored solution back, one move at a time: a hint
// inside a puzzle freezes every piece but the one to move, points at it, and waits for the
// move. The hint lists are the puzzle's PuzzleHintManagers (one per list, in child order).
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "game/level/TutorialStep.h"
#include "game/puzzles/common/PuzzleActivator.h"
#include "game/puzzles/common/PuzzleHintManager.h"
#include "game/tutorial/StepSupport.h"

#include <vector>

namespace Puzzles::Common {
class Puzzle;
class PuzzleItem;
class PuzzlePlace;
}  // namespace Puzzles::Common

namespace game {

class TutorialStepPuzzle : public TutorialStep {
public:
    /// Registers the whole playback family.
    static void RegisterType();
    void StartStep() override;
    /// The playback freezes every piece but the one to move (their hint input blocks), so the
    /// gate lets pieces through and the freeze decides.
    bool CanClickPuzzleItem(const Puzzles::Common::BasePuzzleItem*) const override { return true; }
    /// The hint being played back, or null: each one is a move of its own.
    Puzzles::Common::PuzzleHint* CurrentHint() const { return _currHint.Get(); }

    engine::Ref<Puzzles::Common::PuzzleActivator> _puzzleActivator;
    bool _forceComplete = false;
    bool _waitForPuzzle = false;
    float _waitBeforeStart = 0.0f;
    int _hintIndex = 0;

protected:
    /// Points at the next move; called again when the player has made it.
    virtual void ShowHint() {}
    void OnEndStep() override;

    void OnPuzzleStart();
    engine::Routine ShowFirstHintLater();
    Puzzles::Common::PuzzleHintManager* Manager() const;
    /// The next hint of the list, or null past its end (the hand then hides, and the step
    /// completes when it must).
    Puzzles::Common::PuzzleHint* TakeNextHint();
    /// Where a piece or place is on the hand's canvas: canvas puzzles use positions directly,
    /// 3D puzzles project them to the screen.
    engine::Vector3 HandPosition(const engine::Transform* t) const;
    engine::Vector3 PivotOf(Puzzles::Common::PuzzleItem* item) const;
    engine::Vector3 PivotOf(Puzzles::Common::PuzzlePlace* place) const;
    void FreezeAllBut(Puzzles::Common::PuzzleItem* item);

    Puzzles::Common::Puzzle* _puzzle = nullptr;
    std::vector<engine::Ref<Puzzles::Common::PuzzleHintManager>> _hintManagers;
    engine::Ref<Puzzles::Common::PuzzleHint> _currHint;
    bool _uIPuzzle = false;
    TutorialSteps::SceneListener _completed;
    TutorialSteps::SceneListener _opened;
    TutorialSteps::SceneListener _moveDone;
};

/// Points at the button a hint names until it is tapped.
class TutorialStepPuzzleClick : public TutorialStepPuzzle {
public:
    const char* TypeName() const override { return "TutorialStepPuzzleClick"; }

protected:
    void ShowHint() override;
};

/// Points at a piece to tap until it reports itself placed; the hand follows it in 3D.
class TutorialStepPuzzleConstClick : public TutorialStepPuzzle {
public:
    const char* TypeName() const override { return "TutorialStepPuzzleConstClick"; }

protected:
    void ShowHint() override;
    void Update() override;

    engine::Ref<Puzzles::Common::PuzzleItem> _target;
};

/// Sweeps the hand from a piece to the volume it must be dragged into.
class TutorialStepPuzzleDrag : public TutorialStepPuzzle {
public:
    const char* TypeName() const override { return "TutorialStepPuzzleDrag"; }
    void StartStep() override;

    float _speed = 100.0f;
    float _fingerWaitTime = 0.0f;

protected:
    void ShowHint() override;
    engine::Routine SweepLater(engine::Vector3 from, engine::Vector3 to);
    /// A piece enters its volume while still moving: the next move is shown from where it
    /// comes to rest, so the hand starts on the piece.
    engine::Routine NextWhenSettled(engine::Ref<Puzzles::Common::PuzzleItem> piece);

    float _currSpeed = 0.0f;
    bool _settling = false;
};

/// Sweeps the hand from a piece to the place it must go.
class TutorialStepPuzzlePlace : public TutorialStepPuzzle {
public:
    const char* TypeName() const override { return "TutorialStepPuzzlePlace"; }
    void StartStep() override;

    float _speed = 100.0f;
    bool _skipIfPlaced = false;

protected:
    void ShowHint() override;
    void OnEndStep() override;
    /// Points from the piece to its destination (selects the piece first for checkers).
    virtual void Point(Puzzles::Common::PuzzleItem* target, engine::Vector3 from, engine::Vector3 to);

    float _currSpeed = 0.0f;
    engine::Ref<Puzzles::Common::PuzzlePlace> _litPlace;
};

/// As the place step, but the piece is selected for the player and the hand taps the
/// destination.
class TutorialStepPuzzlePlaceCheckers : public TutorialStepPuzzlePlace {
public:
    const char* TypeName() const override { return "TutorialStepPuzzlePlaceCheckers"; }

protected:
    void Point(Puzzles::Common::PuzzleItem* target, engine::Vector3 from, engine::Vector3 to) override;
};

/// Turns a piece around the hint list's centre: the hand sweeps the shorter way round.
class TutorialStepPuzzleCircle : public TutorialStepPuzzle {
public:
    const char* TypeName() const override { return "TutorialStepPuzzleCircle"; }
    void StartStep() override;

    float _speed = 100.0f;

protected:
    void ShowHint() override;
    void OnEndStep() override;

    float _currSpeed = 0.0f;
    float _radius = 0.0f;
    engine::Ref<Puzzles::Common::PuzzleItem> _lit;
};

/// Traces the whole hint list as one line, over and over, until the puzzle is solved.
class TutorialStepPuzzleLine : public TutorialStepPuzzle {
public:
    const char* TypeName() const override { return "TutorialStepPuzzleLine"; }

    float _time = 2.0f;

protected:
    void ShowHint() override;
};

}  // namespace game
