/*
 * Runs a board on which a dragged stroke must pass through all cells. Cells filter pointer events
 * and hand them to the puzzle, which owns the current cell: a press starts the drag, a cell
 * entered goes through TryGo and ChangePos, and a finish cell or a release after a step leads to
 * Finish. checkedCell marks cells the path has left, so the current one stays unmarked until
 * Finish. _inputBlock is held from Finish until ResetBoard, so no step lands on a finished board.
 */
#include "game/puzzles/line/Line2Puzzle.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "game/audio/SoundManager.h"
#include "game/audio/Vibration.h"
#include "game/level/TutorialManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

using Puzzles::Common::ProblemSink;
using Puzzles::Common::PuzzleState;

namespace {
const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

void Show(const engine::Ref<engine::ui::Image>& image, bool on) {
    if (auto* i = image.Get()) i->gameObject()->SetActive(on);
}
}  // namespace

// d runs from the destination to the current cell, so a step to the left has a positive x: from
// (100, 0) to (0, 0) it is (100, 0), which leftArrow allows and rightArrow refuses. With a reach
// of 120, a diagonal of (100, 100) is about 141 long and refused.
bool ArrowStepAllowed(CellType from, engine::Vector2 d, float maxDistance) {
    if (glm::length(d) > maxDistance) return false;  // only neighbouring cells are in reach
    // An arrow lets the path out only along it: exactly sideways, towards the arrow's side.
    if (from == CellType::leftArrow) return d.y == 0.0f && d.x > 0.0f;
    if (from == CellType::rightArrow) return d.y == 0.0f && d.x < 0.0f;
    return true;
}

// ---- cells ----

void Line2Cell::Awake() {
    PuzzleItem::Awake();
    if (!_line2Puzzle)
        for (engine::Transform* t = transform()->Parent(); t; t = t->Parent())
            if (auto* p = t->gameObject()->GetComponent<Line2Puzzle>()) {
                _line2Puzzle.Reset(p);
                break;
            }
}

namespace {
// During a tutorial the manager must also accept the cell; with no manager the normal rule stands.
bool CellInputAllowed(const Line2Cell& cell) {
    if (!cell.InputAllowed()) return false;
    if (Puzzles::Common::IsTutorialActive())
        if (auto* tm = TutorialManager::Instance(); tm && !tm->CanClickPuzzleItem(&cell)) return false;
    return true;
}
}  // namespace

void Line2Cell::OnPointerDown(engine::ui::PointerEventData&) {
    if (auto* p = _line2Puzzle.Get(); p && CellInputAllowed(*this)) p->OnMouseDown();
}

void Line2Cell::OnPointerEnter(engine::ui::PointerEventData&) {
    if (auto* p = _line2Puzzle.Get(); p && p->IsDragging() && CellInputAllowed(*this)) p->TryGo(this);
}

void Line2Cell::OnPointerUp(engine::ui::PointerEventData&) {
    // There is no input check here, so a stroke can end over a cell that refuses input.
    if (auto* p = _line2Puzzle.Get()) p->OnMouseUp();
}

// TryGo measures steps between these values, so _maxDistance is in the units of the cells' parent,
// and cells need the same kind of transform and anchors to be comparable.
engine::Vector2 Line2Cell::BoardPosition() const {
    const engine::Transform* t = transform();
    if (t->IsRect()) return static_cast<const engine::RectTransform*>(t)->AnchoredPosition();
    return {t->LocalPosition().x, t->LocalPosition().y};
}

void Line2Cell::ShowSegment(engine::Vector2 towards) {
    // The longer axis picks the side and a tie goes sideways: (-100, 20) lights leftLine, (50, 50)
    // rightLine. Sides are only switched on, so a cell passed through shows both entry and exit.
    if (std::abs(towards.x) >= std::abs(towards.y)) Show(towards.x < 0 ? leftLine : rightLine, true);
    else Show(towards.y < 0 ? downLine : upLine, true);
}

void Line2Cell::Paint(engine::Color color) {
    if (auto* i = back.Get()) i->SetColor(color);
    if (auto* i = symbol.Get()) i->SetColor(color);
}

void Line2Cell::ResetCell() {
    checkedCell = false;
    Paint(kWhite);
    Show(upLine, false);
    Show(rightLine, false);
    Show(downLine, false);
    Show(leftLine, false);
}

// ---- the board ----

Line2Start Line2Puzzle::ReadStart(const ProblemSink& problem) const {
    Line2Start start;
    const engine::Transform* root = _cells.Get();
    if (!root) {
        problem(this, "_cells", "names no transform holding the cells");
        start.broken = true;
        return start;
    }
    for (engine::Transform* child : root->Children())
        if (auto* cell = child->gameObject()->GetComponent<Line2Cell>()) start.cells.push_back(cell);
    if (start.cells.empty()) {
        problem(this, "_cells", "holds no Line2Cell");
        start.broken = true;
        return start;
    }
    start.start = _startCell.Get();
    if (!start.start || std::find(start.cells.begin(), start.cells.end(), start.start) == start.cells.end()) {
        problem(this, "_startCell", "is not one of the cells under _cells");
        start.broken = true;
    }
    if (_maxDistance <= 0.0f) {
        problem(this, "_maxDistance", "must be above 0, or no cell is in reach");
        start.broken = true;
    }
    return start;
}

void Line2Puzzle::Awake() {
    _layout = ReadStart(Puzzles::Common::LogLayoutProblem);
    if (_layout.broken) return;  // inert, and closable: the level closes puzzles, not the board
    ResetBoard();
}

void Line2Puzzle::StartBoard() {
    _inputBlock = false;
    _currentCell = _startCell;
    // The start cell is painted as visited but not marked checked; ChangePos marks it when the
    // path leaves.
    if (auto* c = _currentCell.Get()) c->Paint(_checkedCellColor);
}

void Line2Puzzle::ResetBoard() {
    // Cells are cleared first, since ResetCell paints white and would wipe the start cell's
    // colour.
    for (Line2Cell* cell : _layout.cells) cell->ResetCell();
    StartBoard();
}

void Line2Puzzle::OnMouseDown() {
    if (_layout.broken || _inputBlock) return;
    isDragging = true;
}

void Line2Puzzle::OnMouseUp() {
    // After a finish cell the release arrives with _inputBlock set, so Finish does not run twice.
    if (_layout.broken || _inputBlock) return;
    isDragging = false;
    // A press without a step has checked no cell, so its release leaves the board as it was.
    for (Line2Cell* cell : _layout.cells)
        if (cell->checkedCell) {
            Finish();
            return;
        }
}

void Line2Puzzle::TryGo(Line2Cell* destination) {
    // Blocked while a finished stroke is shown: the path must not run on past the finish.
    if (_layout.broken || _inputBlock || !isDragging || !destination) return;
    Line2Cell* current = _currentCell.Get();
    if (!current || destination == current || destination->checkedCell) return;
    const engine::Vector2 d = current->BoardPosition() - destination->BoardPosition();
    _curDirectionMagnitude = glm::length(d);
    if (!ArrowStepAllowed(current->cellType, d, _maxDistance)) return;
    ChangePos(destination);
}

void Line2Puzzle::ChangePos(Line2Cell* destination) {
    Line2Cell* current = _currentCell.Get();
    Vibration::TriggerSoft();
    SoundManager::PlayIfAny(_stepSound);
    current->ShowSegment(destination->BoardPosition() - current->BoardPosition());
    // The arriving half too, so the drawn path has no gap at the cells' edges.
    destination->ShowSegment(current->BoardPosition() - destination->BoardPosition());
    current->checkedCell = true;
    _currentCell.Reset(destination);
    destination->Paint(_checkedCellColor);
    RecordHintStep(destination, nullptr);  // authors' --record-hints only
    // The current cell and the marks are up to date before listeners run, and Finish comes last
    // because it counts those marks.
    destination->onPlaced.Invoke();
    if (destination->cellType == CellType::finish) Finish();
}

void Line2Puzzle::Finish() {
    _inputBlock = true;
    isDragging = false;
    // The last cell is not left by a step, so it is marked here: on nine cells a full path has
    // eight marked by ChangePos and gets the ninth now. A path over seven leaves two painted as
    // errors.
    if (auto* c = _currentCell.Get()) c->checkedCell = true;
    int unchecked = 0;
    for (Line2Cell* cell : _layout.cells)
        if (!cell->checkedCell) {
            cell->Paint(_errorCellColor);
            ++unchecked;
        }
    auto resetLater = [this] { StartOutcomeWait(_waitBeforeRestart, [this] { ResetBoard(); }); };
    if (unchecked > 0) {
        SoundManager::PlayIfAny(_failedSound);
        resetLater();
        return;
    }
    SoundManager::PlayIfAny(_completeSound);
    _isCompleting = true;  // back and hint wait for the announcement
    // On a win the reset wait starts only after the announcement. resetLater is captured by copy
    // because the local is gone when the callback runs.
    StartOutcomeWait(kCompleteDelay, [this, resetLater] {
        SetState(PuzzleState::Completed);
        _isCompleting = false;
        InvokeChangeStateEvent();
        // A solved board still on screen clears too; the puzzle stays Completed.
        resetLater();
    });
}

void Line2Puzzle::Restart() {
    Puzzle::Restart();
    isDragging = false;
    if (!_layout.broken) ResetBoard();
}

void Line2Puzzle::Hide() {
    // The release of a stroke cut off by the hide never comes: the next one starts afresh.
    isDragging = false;
    // During an outcome a reset here would lift _inputBlock and clear the cells while Finish's
    // wait is pending.
    if (!_layout.broken && !_inputBlock) ResetBoard();
    Puzzle::Hide();
}

}  // namespace game
