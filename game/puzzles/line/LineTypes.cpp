/*
 * Describes the cells, boards and enums of both line puzzles to the reflection layer under string
 * names, and registers each board's layout check under its class name. Only the listed members are
 * described; state built up during play, such as the current stroke, is mostly left out.
 */
#include "engine/meta/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/UILineRenderer.h"
#include "game/puzzles/line/Line2Puzzle.h"
#include "game/puzzles/line/LinePuzzle.h"

namespace game {

// The classes with private fields name this function as a friend, which is what allows the member
// pointers below. Moving a registration into another function would need its own friend
// declaration.
void RegisterLineTypes() {
    engine::meta::Enum<RoutePuzzleItemType>("RoutePuzzleItemType")
        .Value("Pass", RoutePuzzleItemType::Pass)
        .Value("Src", RoutePuzzleItemType::Src)
        .Value("Dst", RoutePuzzleItemType::Dst);
    // The two grid classes declare no fields of their own. The DescribeFields they inherit takes
    // the builder that Base returns, hence the named variables instead of a single chain.
    engine::meta::Class<LinePuzzleFieldCell> cell("LinePuzzleFieldCell");
    LinePuzzleFieldCell::DescribeFields(cell.Base<engine::Component>());
    engine::meta::Class<LinePuzzleField> field("LinePuzzleField");
    LinePuzzleField::DescribeFields(field.Base<engine::Component>());
    engine::meta::Class<LinePuzzleItem>("LinePuzzleItem")
        .Base<Puzzles::Common::PuzzleItem>()
        .Field("_itemType", &LinePuzzleItem::_itemType)
        .Field("_completeObject", &LinePuzzleItem::_completeObject)
        .Field("_failedObject", &LinePuzzleItem::_failedObject)
        .Field("_parentCell", &LinePuzzleItem::_parentCell)
        .Field("_image", &LinePuzzleItem::_image)
        .Field("_openColor", &LinePuzzleItem::_openColor)
        .Field("_pathColor", &LinePuzzleItem::_pathColor)
        .Field("_blockedColor", &LinePuzzleItem::_blockedColor);
    // The stroke's points are not described, since Move and Clear maintain them at run time.
    engine::meta::Class<LinePointer>("LinePointer")
        .Base<engine::Component>()
        .Field("_defaultColor", &LinePointer::_defaultColor)
        .Field("_failedColor", &LinePointer::_failedColor)
        .Field("_line", &LinePointer::_line);
    // The piece list, sequence and stroke flags stay out: Awake rebuilds the list from _field, and
    // input drives the rest.
    engine::meta::Class<LinePuzzle>("LinePuzzle")
        .Base<Puzzles::Common::Puzzle>()
        .Field("_field", &LinePuzzle::_field)
        .Field("_linePointer", &LinePuzzle::_linePointer)
        .Field("_failedSound", &LinePuzzle::_failedSound)
        .Field("_stepSound", &LinePuzzle::_stepSound);
    // CheckLayout casts the puzzle to LinePuzzle without testing it, so the name given here must
    // be that of the matching class.
    Puzzles::Common::SolutionChecks::Register("LinePuzzle", &LinePuzzle::CheckLayout);

    engine::meta::Enum<CellType>("CellType")
        .Value("none", CellType::none)
        .Value("leftArrow", CellType::leftArrow)
        .Value("rightArrow", CellType::rightArrow)
        .Value("finish", CellType::finish);
    // All of these members are public, so this class needs no friend declaration.
    engine::meta::Class<Line2Cell>("Line2Cell")
        .Base<Puzzles::Common::PuzzleItem>()
        .Field("upLine", &Line2Cell::upLine)
        .Field("rightLine", &Line2Cell::rightLine)
        .Field("downLine", &Line2Cell::downLine)
        .Field("leftLine", &Line2Cell::leftLine)
        .Field("_line2Puzzle", &Line2Cell::_line2Puzzle)
        .Field("cellType", &Line2Cell::cellType)
        .Field("checkedCell", &Line2Cell::checkedCell)
        .Field("back", &Line2Cell::back)
        .Field("symbol", &Line2Cell::symbol);
    // _startCell is described but _currentCell is not, as the latter is the path's position during
    // play.
    engine::meta::Class<Line2Puzzle>("Line2Puzzle")
        .Base<Puzzles::Common::Puzzle>()
        .Field("_startCell", &Line2Puzzle::_startCell)
        .Field("_maxDistance", &Line2Puzzle::_maxDistance)
        .Field("_cells", &Line2Puzzle::_cells)
        .Field("_checkedCellColor", &Line2Puzzle::_checkedCellColor)
        .Field("_errorCellColor", &Line2Puzzle::_errorCellColor)
        .Field("_waitBeforeRestart", &Line2Puzzle::_waitBeforeRestart)
        .Field("_stepSound", &Line2Puzzle::_stepSound)
        .Field("_failedSound", &Line2Puzzle::_failedSound)
        .Field("_completeSound", &Line2Puzzle::_completeSound);
    Puzzles::Common::SolutionChecks::Register("Line2Puzzle", &Line2Puzzle::CheckLayout);
}

}  // namespace game
