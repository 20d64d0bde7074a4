/*
 * Registers the sliding-tile and sliding-block types and the tutorial step, then files a layout
 * check for each of the two puzzles under its type name. RegisterTypes holds no state of its own;
 * each class brings its own RegisterType or CheckLayout.
 */
#include "game/puzzles/fifteen/FifteenTypes.h"

#include "game/puzzles/fifteen/Fifteen8Puzzle.h"
#include "game/puzzles/common/SolutionCheck.h"
#include "game/puzzles/fifteen/Fifteen8Check.h"
#include "game/puzzles/fifteen/FifteenPuzzle.h"
#include "game/puzzles/fifteen/FifteenTutorialStep.h"

namespace game::fifteen {

void RegisterTypes() {
    FifteenPuzzleFieldCell::RegisterType();
    FifteenPuzzleField::RegisterType();
    FifteenPuzzleItem::RegisterType();
    FifteenPuzzle::RegisterType();
    Fifteen8Puzzle::RegisterType();
    Fifteen8Item::RegisterType();
    Fifteen8Target::RegisterType();
    TutorialStepFifteenMinigame::RegisterType();
    Puzzles::Common::SolutionChecks::Register("FifteenPuzzle", &FifteenPuzzle::CheckLayout);
    Puzzles::Common::SolutionChecks::Register("Fifteen8Puzzle", &Fifteen8Check::CheckLayout);
}

}  // namespace game::fifteen
