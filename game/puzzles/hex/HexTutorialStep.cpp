/*
 * Steers the player through a hex board by keeping one tile, `_current`, as the shared target: the
 * hand follows it and the tap filter admits nothing else. Starting copies the board's tiles and
 * valid states; each click on the target then picks the next one by comparing the two lists. The
 * step ends through the activator's OnComplete event rather than when the last tile matches.
 */
#include "game/puzzles/hex/HexTutorialStep.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/meta/Reflect.h"
#include "game/puzzles/hex/HexPuzzle.h"
#include "game/tutorial/UITutorialFingers.h"

namespace game {

using namespace TutorialSteps;

void TutorialStepHexMinigame::StartStep() {
    TutorialStep::StartStep();
    _current.Reset();
    auto* activator = _hexMinigame.Get();
    auto* puzzle = activator ? dynamic_cast<HexPuzzle*>(activator->PuzzleInstance()) : nullptr;
    if (!puzzle || puzzle->PuzzleItems().empty()) {
        engine::Log::Warning("Tutorial step {}: _hexMinigame: no playable hex board to teach, skipped", gameObject()->Path());
        CompleteStep();
        return;
    }
    if (activator->IsFinished() || puzzle->State() == Puzzles::Common::PuzzleState::Completed) {
        CompleteStep();  // nothing left to teach, and its completion has been told already
        return;
    }
    _puzzle.Reset(puzzle);
    _completed.Listen(activator, activator->OnComplete, this, [this] { CompleteStep(); });
    _validItemStates = puzzle->ValidItemStates();
    _puzzleItems = puzzle->PuzzleItems();
    NextMove();
}

void TutorialStepHexMinigame::NextMove() {
    // The old listener goes first: the next target may be another tile, and clicks on the old one
    // must no longer trigger a search.
    _tileClicked.Reset();
    _current.Reset();
    for (size_t i = 0; i < _puzzleItems.size() && i < _validItemStates.size(); ++i) {
        HexPuzzleItem* tile = _puzzleItems[i].Get();
        // A tile at state 0 whose valid state is 2 stays the target until it reads 2; one that is
        // already right is passed over without a tap.
        if (!tile || tile->State() == _validItemStates[i]) continue;
        _current.Reset(tile);
        _tileClicked.Listen(tile, tile->OnClickEvent, this, [this] { NextMove(); });
        PointHandAt(HandPosition(tile), kHandRotation);
        return;
    }
    HideHands();  // every tile is right: the board's own completion ends the step
}

engine::Vector3 TutorialStepHexMinigame::HandPosition(const HexPuzzleItem* tile) const {
    // A board on the canvas is pointed at where it stands; a board in the scene through the camera.
    const auto* puzzle = _puzzle.Get();
    if (puzzle && puzzle->CanvasPuzzle()) return tile->transform()->Position();
    return ScreenPositionOf(tile->transform());
}

void TutorialStepHexMinigame::Update() {
    // Follows the tile when the camera or the board moves.
    if (auto* tile = _current.Get())
        if (auto* f = Fingers()) {
            const engine::Vector3 p = HandPosition(tile);
            f->SetArrowAnimatedPosition({p.x, p.y}, kHandRotation);
        }
}

bool TutorialStepHexMinigame::CanClickPuzzleItem(const Puzzles::Common::BasePuzzleItem* item) const {
    // Without the null test, a null item would equal an empty `_current` and be let through once
    // no tile is left.
    return item && item == _current.Get();
}

void TutorialStepHexMinigame::OnEndStep() {
    _completed.Reset();
    _tileClicked.Reset();
    _current.Reset();
    _puzzle.Reset();
    HideHands();
}

void TutorialStepHexMinigame::RegisterType() {
    engine::meta::Class<TutorialStepHexMinigame>("TutorialStepHexMinigame")
        .Base<TutorialStep>()
        .Field("_hexMinigame", &TutorialStepHexMinigame::_hexMinigame);
}

}  // namespace game
