/*
 * Plays the board in the scene: it turns cells, cubes and lift into the plain numbers of the move
 * rule, asks the rule what a drag may do, and applies the answer. Awake checks the board and seats
 * the cubes; when the check fails, _broken keeps cubes from being dragged and the board from
 * counting as solved. A cube's drag goes to the puzzle, which sets the limits at the start, then
 * picks the cell and tests for a win at the end. The lift handles its own drag, and its level
 * enters the rule through Board().
 */
#include "game/puzzles/cubes/CubesPuzzle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/meta/Reflect.h"
#include "game/audio/SoundManager.h"
#include "game/audio/Vibration.h"
#include "game/puzzles/cubes/CubesTutorialStep.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

using Puzzles::Common::PuzzleState;

namespace {

bool IsFieldCell(CubesCellType t) { return t == CubesCellType::FieldLeftCell || t == CubesCellType::FieldRightCell; }

}  // namespace

// ---- cells and field ----

bool CubesPuzzleCell::Contains(engine::Vector2 p) const {
    // Takes c[0] and c[2] as opposite corners and orders them with min and max, so a mirrored
    // rectangle still gives a proper range. Edges count as inside; a transform without a rectangle
    // contains nothing.
    const engine::Transform* t = transform();
    if (!t->IsRect()) return false;
    engine::Vector3 c[4];
    static_cast<const engine::RectTransform*>(t)->GetWorldCorners(c);
    const float x0 = std::min(c[0].x, c[2].x), x1 = std::max(c[0].x, c[2].x);
    const float y0 = std::min(c[0].y, c[2].y), y1 = std::max(c[0].y, c[2].y);
    return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
}

CubesPuzzleCell* CubesPuzzleField::GetCell(engine::Vector2 point) const {
    for (const auto& cell : Cells())
        if (cell && cell->Contains(point)) return cell.Get();
    return nullptr;
}

// A null cell gives -1 even when the list itself has a null entry, so callers can pass an
// unchecked pointer and test for a negative result.
int32_t CubesPuzzleField::IndexOf(const CubesPuzzleCell* cell) const {
    for (int i = 0; i < CellCount(); ++i)
        if (CellAt(i) == cell && cell) return i;
    return -1;
}

CubesLayout CubesPuzzleField::Layout() const {
    CubesLayout layout;
    layout.liftStops = _slider ? std::max(1, _slider->Stops()) : 1;
    for (int i = 0; i < CellCount(); ++i) {
        const CubesPuzzleCell* cell = CellAt(i);
        CubesCellInfo info;
        if (cell) info = {cell->CellType(), cell->Level(), cell->transform()->Position().x};
        else info.level = -1000;  // a hole in the list faces nothing
        // A hole still takes its entry: position i here must stay the same cell as CellAt(i) and
        // as entry i of the board.
        layout.cells.push_back(info);
    }
    return layout;
}

// Goes by each cube's parent cell, not by where it is drawn, so a cube in the middle of a drag
// still fills the cell it came from. DropCell relies on that.
CubesBoard CubesPuzzleField::Board(const std::vector<engine::Ref<CubesPuzzleItem>>& cubes) const {
    CubesBoard board;
    board.at.assign(static_cast<size_t>(CellCount()), -1);
    board.lift = _slider ? _slider->Level() : 0;
    for (size_t c = 0; c < cubes.size(); ++c)
        if (const auto* cube = cubes[c].Get())
            if (const int32_t at = IndexOf(cube->ParentCell()); at >= 0) board.at[static_cast<size_t>(at)] = static_cast<int32_t>(c);
    return board;
}

// ---- lift ----

void CubesPuzzleSlider::Awake() {
    _fieldStartPos = transform()->LocalPosition();
    if (auto* rect = dynamic_cast<engine::RectTransform*>(transform())) _startAnchored = rect->AnchoredPosition();
}

float CubesPuzzleSlider::LevelY(int32_t level) const {
    if (level < 0 || level >= Stops() || !_levelPoints[static_cast<size_t>(level)]) return transform()->Position().y;
    return _levelPoints[static_cast<size_t>(level)]->Position().y;
}

void CubesPuzzleSlider::MoveTo(float y) {
    if (_levelPoints.empty()) return;
    // std::clamp needs its lower bound first, and min and max supply it whichever end point has
    // the larger y. With points at 300, 200 and 100, a wanted height of 340 becomes 300.
    const float top = LevelY(0), bottom = LevelY(Stops() - 1);
    engine::Vector3 p = transform()->Position();
    p.y = std::clamp(y, std::min(top, bottom), std::max(top, bottom));
    Puzzles::Common::MoveTo(*transform(), p);
}

void CubesPuzzleSlider::DragStart(Puzzles::Common::IInteract& intrc) {
    _dragging = true;
    // Keeps the distance between pointer and lift, so the lift does not jump when grabbed. Grabbed
    // at 250 while standing at 230 the offset is 20, and a pointer at 280 then puts the lift at
    // 260.
    _offsetY = intrc.PointerPos().y - transform()->Position().y;
    Vibration::TriggerSoft();
}

void CubesPuzzleSlider::DragMove(Puzzles::Common::IInteract& intrc) {
    if (_dragging) MoveTo(intrc.PointerPos().y - _offsetY);
}

void CubesPuzzleSlider::DragEnd(Puzzles::Common::IInteract& intrc) {
    if (!_dragging) return;
    MoveTo(intrc.PointerPos().y - _offsetY);
    _dragging = false;
    // The height is read back after MoveTo has limited it. Released at 140 with points at 300, 200
    // and 100, the distances are 160, 60 and 40, so level 2 is chosen. Until this point _level
    // still had its value from before the drag.
    const float y = transform()->Position().y;
    int32_t nearest = 0;
    for (int32_t i = 1; i < Stops(); ++i)  // the first found wins a tie: the upper level
        if (std::fabs(LevelY(i) - y) < std::fabs(LevelY(nearest) - y)) nearest = i;
    const int32_t before = _level;
    SetLevel(nearest);
    Vibration::Trigger();
    if (before != _level) OnLevelChanged.Invoke(this);
}

void CubesPuzzleSlider::SetLevel(int32_t level) {
    // Without stops the upper bound below would be -1, under the lower bound 0, which std::clamp
    // does not allow.
    if (Stops() == 0) return;
    _level = std::clamp(level, 0, Stops() - 1);
    engine::Vector3 p = transform()->Position();
    p.y = LevelY(_level);
    Puzzles::Common::MoveTo(*transform(), p);
}

// Sets level 0 without raising OnLevelChanged and without looking at the level points, so the
// recorded start position has to be the height of the first one.
void CubesPuzzleSlider::ResetToDefaultValues() {
    _dragging = false;
    if (auto* rect = dynamic_cast<engine::RectTransform*>(transform())) rect->SetAnchoredPosition(_startAnchored);
    else transform()->SetLocalPosition(_fieldStartPos);
    _level = 0;
}

// ---- cubes ----

void CubesPuzzleItem::SetParentCell(CubesPuzzleCell* cell) {
    CubesPuzzleCell* old = _parentCell.Get();
    if (old != cell) {
        if (old && old->Item() == this) old->SetItem(nullptr);
        // The first cell a cube is given becomes its start cell, and later moves leave it alone;
        // Awake makes that first call.
        if (!_startCell) _startCell.Reset(cell);
        _parentCell.Reset(cell);
        if (cell) transform()->SetParent(cell->transform(), false);
    }
    if (!cell) return;
    // Runs for an unchanged cell too: Restart has emptied the cells by then, and a refused drop
    // needs the cube moved back to the cell's position.
    cell->SetItem(this);
    Puzzles::Common::MoveTo(*transform(), cell->transform()->Position());
}

void CubesPuzzleItem::ResetToDefaultPos() {
    _moving = false;
    SetParentCell(_startCell.Get());
}

void CubesPuzzleItem::DragStart(Puzzles::Common::IInteract& intrc) {
    if (auto* puzzle = dynamic_cast<CubesPuzzle*>(OwnerPuzzle())) puzzle->CubeDragStart(this, intrc.PointerPos());
}

void CubesPuzzleItem::DragMove(Puzzles::Common::IInteract& intrc) {
    if (!_moving) return;
    const engine::Vector2 p = intrc.PointerPos() - _pointerOffset;
    Puzzles::Common::MoveTo(*transform(), {std::clamp(p.x, _movingRect.x, _movingRect.z), std::clamp(p.y, _movingRect.y, _movingRect.w), 0.0f});
}

void CubesPuzzleItem::DragEnd(Puzzles::Common::IInteract&) {
    if (!_moving) return;
    if (auto* puzzle = dynamic_cast<CubesPuzzle*>(OwnerPuzzle())) puzzle->CubeDragEnd(this);
}

// ---- puzzle ----

bool CubesPuzzle::ReadStart(const Puzzles::Common::ProblemSink& problem) const {
    // Goes on after a problem so that one pass can report several; only a board without cells
    // returns early, as the later checks look cells up in it.
    bool ok = true;
    const CubesPuzzleField* field = _field.Get();
    if (!field || field->CellCount() == 0) {
        problem(field ? static_cast<const engine::Object*>(field) : this, field ? "_cells" : "_field", "the board has no cells");
        return false;
    }
    // This is reported but leaves ok true: cubes can still slide along their rows, and Layout and
    // Board then use a single stop at level 0.
    if (!field->Slider() || field->Slider()->Stops() == 0)
        problem(field, "_slider", "names no lift with level points: cubes cannot change rows");
    for (int i = 0; i < field->CellCount(); ++i)
        if (!field->CellAt(i)) {
            problem(field, fmt::format("_cells[{}]", i), "names no CubesPuzzleCell");
            ok = false;
        }
    std::vector<const CubesPuzzleCell*> taken;
    for (size_t c = 0; c < _cubes.size(); ++c) {
        const CubesPuzzleItem* cube = _cubes[c].Get();
        const auto* parent = cube ? cube->transform()->Parent() : nullptr;
        const auto* cell = parent ? parent->gameObject()->GetComponent<CubesPuzzleCell>() : nullptr;
        // Each failed check falls through to ok = false, while a good cube leaves by continue. The
        // null test comes first, so the branches after it can report the cube itself.
        if (!cube) problem(this, fmt::format("_cubes[{}]", c), "names no CubesPuzzleItem");
        else if (!cell || field->IndexOf(cell) < 0) problem(cube, "transform.parent", "the cube stands in no cell of the board");
        else if (std::find(taken.begin(), taken.end(), cell) != taken.end()) problem(cube, "transform.parent", "two cubes start in one cell");
        else {
            taken.push_back(cell);
            continue;
        }
        ok = false;
    }
    if (_targets.empty()) {
        problem(this, "_targets", "the board has no targets");
        ok = false;
    }
    for (size_t t = 0; t < _targets.size(); ++t) {
        const auto& target = _targets[t];
        if (field->IndexOf(target.Cell.Get()) < 0) problem(this, fmt::format("_targets[{}].Cell", t), "names no cell of the board");
        else if (std::find(_cubes.begin(), _cubes.end(), target.Item) == _cubes.end() || !target.Item)
            problem(this, fmt::format("_targets[{}].Item", t), "names no cube of the board");
        else continue;
        ok = false;
    }
    return ok;
}

void CubesPuzzle::Awake() {
    // ReadStart must pass before the loop below, which follows each cube to its parent cell
    // without null checks. SetParentCell then enters the cube in that cell.
    _broken = !ReadStart(Puzzles::Common::LogLayoutProblem);
    if (_broken) return;
    if (auto* lift = _field->Slider()) lift->OnLevelChanged.Add(this, [this](CubesPuzzleSlider*) { SoundManager::PlayIfAny(_liftSound); });
    for (auto& ref : _cubes) {
        CubesPuzzleItem* cube = ref.Get();
        cube->SetParentCell(cube->transform()->Parent()->gameObject()->GetComponent<CubesPuzzleCell>());
    }
}

// A cube's number is its position in _cubes, the same numbering Board uses; a cell or cube that is
// not found becomes -1.
std::vector<CubesTarget> CubesPuzzle::RuleTargets() const {
    std::vector<CubesTarget> out;
    for (const auto& t : _targets) {
        const auto it = std::find(_cubes.begin(), _cubes.end(), t.Item);
        out.push_back({_field ? _field->IndexOf(t.Cell.Get()) : -1,
                       it == _cubes.end() ? -1 : static_cast<int32_t>(it - _cubes.begin())});
    }
    return out;
}

// Asks the cells directly which cube they hold. An empty target list is not a solved board here,
// whereas TargetsMet accepts one.
bool CubesPuzzle::IsSolved() const {
    if (_broken || _targets.empty()) return false;
    for (const auto& t : _targets)
        if (!t.Cell || !t.Item || t.Cell->Item() != t.Item.Get()) return false;
    return true;
}

void CubesPuzzle::CubeDragStart(CubesPuzzleItem* cube, engine::Vector2 pointer) {
    // A refused drag returns before _moving is set, so the item's DragMove and DragEnd ignore the
    // rest of the gesture.
    if (_broken || _state == PuzzleState::Completed || globalInputBlock || !cube->InputAllowed() || !cube->ParentCell()) return;
    const engine::Vector3 own = cube->transform()->Position();
    cube->_pointerOffset = pointer - engine::Vector2(own.x, own.y);
    cube->OnDragStart.Invoke(cube);
    const CubesLayout layout = _field->Layout();
    const CubesBoard board = _field->Board(_cubes);
    const int32_t from = _field->IndexOf(cube->ParentCell());
    std::vector<int32_t> row;
    SameLevelCells(layout, board.lift, from, row);
    if (row.empty()) return;
    Vibration::TriggerSoft();
    std::vector<int32_t> reach;
    ReachableCells(layout, board, from, reach);
    // The range runs from the cube to the farthest reachable cell on each side. A cube at x 100
    // with free cells at 200 and 300 and a tolerance of 20 may move from x 80 to 320; with nothing
    // reachable it moves by the tolerance alone.
    float left = own.x, right = own.x;
    for (int32_t c : reach) {
        const float x = _field->CellAt(c)->transform()->Position().x;
        left = std::min(left, x);
        right = std::max(right, x);
    }
    const float y = cube->ParentCell()->transform()->Position().y;
    cube->_movingRect = {left - _itemMoveTolerance.x, y - _itemMoveTolerance.y, right + _itemMoveTolerance.x,
                         y + _itemMoveTolerance.y};
    cube->_moving = true;
}

void CubesPuzzle::CubeDragEnd(CubesPuzzleItem* cube) {
    cube->_moving = false;
    // Listeners run before the drop is decided, so ParentCell() is still the cell the drag began
    // in.
    cube->OnDragEnd.Invoke(cube);
    const engine::Vector3 at = cube->transform()->Position();
    // The cube's own position chooses the cell, not the pointer. Outside the cells, over is null,
    // IndexOf gives -1 and DropCell sends the cube back.
    CubesPuzzleCell* over = _field->GetCell({at.x, at.y});
    const int32_t from = _field->IndexOf(cube->ParentCell());
    const int32_t to = DropCell(_field->Layout(), _field->Board(_cubes), from, _field->IndexOf(over));
    if (over && IsFieldCell(over->CellType())) Vibration::Trigger();
    if (to < 0) {
        cube->SetParentCell(cube->ParentCell());  // back onto its own cell
    } else {
        cube->SetParentCell(_field->CellAt(to));
        SoundManager::PlayIfAny(_dropSound);
    }
    const engine::Vector3 cell = cube->ParentCell()->transform()->Position();
    cube->_movingRect = {cell.x - _itemMoveTolerance.x, cell.y - _itemMoveTolerance.y, cell.x + _itemMoveTolerance.x,
                         cell.y + _itemMoveTolerance.y};
    WinTest();
}

void CubesPuzzle::WinTest() {
    if (_state == PuzzleState::Completed || !IsSolved()) return;
    // The state is set before the event, so listeners already find the puzzle completed, and the
    // check above stops a second win from being told.
    SetState(PuzzleState::Completed);
    InvokeChangeStateEvent();
}

void CubesPuzzle::Hide() {
    // A cube still held is dropped as if let go, so it is not left between cells; this can
    // complete the puzzle.
    for (auto& ref : _cubes)
        if (auto* cube = ref.Get(); cube && cube->_moving) CubeDragEnd(cube);
    Puzzle::Hide();
}

void CubesPuzzle::Restart() {
    Puzzle::Restart();
    if (_broken) return;
    // Every cell is emptied first, so cubes that swapped places all find their start cell free.
    for (const auto& cell : _field->Cells())
        if (cell) cell->SetItem(nullptr);
    // A cube already in its start cell takes SetParentCell's unchanged path, which enters it again
    // in the cell emptied above.
    for (auto& ref : _cubes)
        if (auto* cube = ref.Get()) cube->ResetToDefaultPos();
    if (auto* lift = _field->Slider()) lift->ResetToDefaultValues();
}

void RegisterCubesTypes() {
    engine::meta::Enum<CubesCellType>("CubesPuzzleCell.CellTypes")
        .Value("FieldLeftCell", CubesCellType::FieldLeftCell)
        .Value("FieldRightCell", CubesCellType::FieldRightCell)
        .Value("SliderLeftCell", CubesCellType::SliderLeftCell)
        .Value("SliderRightCell", CubesCellType::SliderRightCell);
    engine::meta::Class<CubesPuzzleCell> cell("CubesPuzzleCell");
    CubesPuzzleCell::DescribeFields(cell.Base<engine::Component>());
    cell.Field("_cellType", &CubesPuzzleCell::_cellType).Field("_level", &CubesPuzzleCell::_level);
    engine::meta::Class<CubesPuzzleField> field("CubesPuzzleField");
    CubesPuzzleField::DescribeFields(field.Base<engine::Component>());
    field.Field("_slider", &CubesPuzzleField::_slider);
    engine::meta::Class<CubesPuzzleSlider>("CubesPuzzleSlider")
        .Base<engine::Component>()
        .Field("_levelPoints", &CubesPuzzleSlider::_levelPoints);
    engine::meta::Class<CubesPuzzleItem>("CubesPuzzleItem").Base<Puzzles::Common::PuzzleItem>();
    engine::meta::Struct<CubesPuzzle::Target>("CubesPuzzle.Target")
        .Field("Cell", &CubesPuzzle::Target::Cell)
        .Field("Item", &CubesPuzzle::Target::Item);
    engine::meta::Class<CubesPuzzle>("CubesPuzzle")
        .Base<Puzzles::Common::Puzzle>()
        .Field("_field", &CubesPuzzle::_field)
        .Field("_cubes", &CubesPuzzle::_cubes)
        .Field("_itemMoveTolerance", &CubesPuzzle::_itemMoveTolerance)
        .Field("_targets", &CubesPuzzle::_targets)
        .Field("_dropSound", &CubesPuzzle::_dropSound)
        .Field("_liftSound", &CubesPuzzle::_liftSound);
    TutorialStepCrystalPuzzle::RegisterType();
    Puzzles::Common::SolutionChecks::Register("CubesPuzzle", &CubesPuzzle::CheckLayout);
}

}  // namespace game
