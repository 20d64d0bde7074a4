/*
 * Teaches the sliding tiles by pointing a hand at each tile of the puzzle's solution in turn and
 * accepting taps on that tile alone. StartStep copies the solution and, after a pause, NextMove
 * shows the first tile; each tap on the shown tile calls NextMove again. The step completes when
 * the activator reports completion, not when the list runs out.
 */
#include "game/puzzles/fifteen/FifteenTutorialStep.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/meta/Reflect.h"
#include "engine/routine/WaitInstruction.h"
#include "game/puzzles/fifteen/FifteenPuzzle.h"
#include "game/tutorial/UITutorialFingers.h"

namespace game {

using namespace TutorialSteps;

void TutorialStepFifteenMinigame::StartStep() {
    TutorialStep::StartStep();
    _started = false;
    _index = 0;
    _current.Reset();
    auto* activator = _fifteenMinigame.Get();
    auto* puzzle = activator ? dynamic_cast<FifteenPuzzle*>(activator->PuzzleInstance()) : nullptr;
    if (!puzzle) {
        engine::Log::Warning("Tutorial step {}: no sliding tiles to teach, skipped", gameObject()->Path());
        // With no puzzle to teach, the step completes at once, so the tutorial does not wait for a
        // completion that cannot come.
        CompleteStep();
        return;
    }
    _completed.Listen(activator, activator->OnComplete, this, [this] { CompleteStep(); });
    _validCombination = puzzle->ValidCombination();
    engine::StartRoutine(this, BeginAfterAPause());
}

engine::Routine TutorialStepFifteenMinigame::BeginAfterAPause() {
    co_await engine::WaitForSeconds(1.5f);
    _started = true;
    NextMove();
}

void TutorialStepFifteenMinigame::NextMove() {
    HideHands();
    // Dropping the old subscription first means only the tile now shown can advance the lesson.
    _tileClicked.Reset();
    _current.Reset();
    if (_index >= static_cast<int>(_validCombination.size())) return;
    auto* tile = _validCombination[_index].Get();
    ++_index;
    if (!tile) return;
    _current.Reset(tile);
    _tileClicked = tile->OnClick.Subscribe(this, [this](FifteenPuzzleItem*) { NextMove(); });
    // Blocks further taps until LateUpdate, so one frame cannot advance two moves; `_delay` then
    // holds them back for a while longer.
    _clicked = true;
    _delay = kTapDelay;
    PointHandAt(ScreenPositionOf(tile->transform()), 0.0f);
}

void TutorialStepFifteenMinigame::Update() {
    // The hand follows the tile while it slides into place.
    if (auto* tile = _current.Get())
        if (auto* f = Fingers()) {
            engine::Vector3 p = ScreenPositionOf(tile->transform());
            f->SetArrowAnimatedPosition({p.x, p.y}, 0.0f);
        }
}

void TutorialStepFifteenMinigame::LateUpdate() {
    _clicked = false;
    _delay -= engine::Time::deltaTime();
}

// False during the opening pause and after the last move, when `_current` is empty.
bool TutorialStepFifteenMinigame::CanClickPuzzleItem(const Puzzles::Common::BasePuzzleItem* item) const {
    return _started && item && item == _current.Get() && _delay < 0.0f && !_clicked;
}

void TutorialStepFifteenMinigame::OnEndStep() {
    // Ending during the opening pause must also stop the routine, or it would call NextMove and
    // bring the hand back.
    engine::StopAllRoutines(this);
    _completed.Reset();
    _tileClicked.Reset();
    _current.Reset();
    _started = false;
    HideHands();
}

void TutorialStepFifteenMinigame::RegisterType() {
    engine::meta::Class<TutorialStepFifteenMinigame>("TutorialStepFifteenMinigame")
        .Base<TutorialStep>()
        .Field("_fifteenMinigame", &TutorialStepFifteenMinigame::_fifteenMinigame);
}

}  // namespace game
