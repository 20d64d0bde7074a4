/*
 * Gathers the RegisterType calls of the sliding-puzzle classes in one function, so a class added
 * to this group needs its call added here.
 */
#include "game/puzzles/fifteen/FifteenTypes.h"

#include "game/puzzles/fifteen/Fifteen8Puzzle.h"
#include "game/puzzles/fifteen/FifteenPuzzle.h"

namespace game::fifteen {

void RegisterTypes() {
    FifteenPuzzleFieldCell::RegisterType();
    FifteenPuzzleField::RegisterType();
    FifteenPuzzleItem::RegisterType();
    FifteenPuzzle::RegisterType();
    Fifteen8Puzzle::RegisterType();
    Fifteen8Item::RegisterType();
    Fifteen8Target::RegisterType();
}

}  // namespace game::fifteen
