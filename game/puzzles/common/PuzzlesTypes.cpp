#include "game/puzzles/common/PuzzlesTypes.h"

#include "game/puzzles/common/MultiStagePuzzleHelper.h"
#include "game/puzzles/common/Puzzle.h"
#include "game/puzzles/common/PuzzleActivator.h"
#include "game/puzzles/common/PuzzleHintManager.h"
#include "game/puzzles/common/PuzzleItem.h"
#include "game/puzzles/common/PuzzlePlace.h"
#include "game/puzzles/common/PuzzlesController.h"

namespace Puzzles::Common {

void RegisterTypes() {
    Puzzle::RegisterType();
    ScenePuzzle::RegisterType();
    PuzzleActivator::RegisterType();
    PuzzlesController::RegisterType();
    BasePuzzleItem::RegisterType();
    PuzzleItem::RegisterType();
    PuzzlePlace::RegisterType();
    PuzzleHint::RegisterType();
    PuzzleDragHint::RegisterType();
    PuzzlePlaceHint::RegisterType();
    PuzzleHintManager::RegisterType();
    MultiStagePuzzleHelper::RegisterType();
    PuzzleItemGroup::RegisterType();
}

}  // namespace Puzzles::Common
