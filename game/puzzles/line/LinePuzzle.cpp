/*
 * Turns hover events into one stroke, judges it after each accepted cell and plays out the result.
 * An accepted piece joins _sequence, extends the drawn line and goes to state 1, and the verdict
 * is then read from those piece states and the last entry of _sequence. A verdict other than
 * Undefined blocks further input through _finishing, shows the markers, and after two chained
 * waits either restarts the board or announces the win. All of it depends on the layout read in
 * Awake: a broken one leaves the pieces unsubscribed and the input methods without effect.
 */
#include "game/puzzles/line/LinePuzzle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/UILineRenderer.h"
#include "game/audio/SoundManager.h"
#include "game/audio/Vibration.h"
#include "game/level/TutorialManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

namespace game {

using Puzzles::Common::ProblemSink;
using Puzzles::Common::PuzzleState;

namespace {
// The HUD callback may be unset, so it is tested before the call.
void EnableInventoryButton() {
    auto& hud = Puzzles::Common::PuzzleHud();
    if (hud.enableInventoryButton) hud.enableInventoryButton(true);
}
}  // namespace

// From (2,3), the cell (3,3) gives d = (1,0) and passes, while the diagonal (3,4) gives (1,1) and
// fails. A cell is not adjacent to itself, since d is then (0,0).
bool RouteCellsAdjacent(glm::ivec2 a, glm::ivec2 b) {
    const glm::ivec2 d = glm::abs(a - b);
    return (d.x == 1 && d.y == 0) || (d.x == 0 && d.y == 1);
}

// ---- cells ----

void LinePuzzleItem::Awake() {
    PuzzleItem::Awake();
    _statesLimit = 2;
    // An image assigned in the layout wins over the one on the piece's own object. This has to
    // come before ResetState, which paints through it.
    if (!_image) _image.Reset(gameObject()->GetComponent<engine::ui::Image>());
    ResetState();
}

void LinePuzzleItem::UpdateState() {
    PuzzleItem::UpdateState();
    UpdateRenderer();
}

// The locked colour takes precedence over the path colour, whatever the piece's state.
void LinePuzzleItem::UpdateRenderer() {
    if (auto* image = _image.Get()) image->SetColor(Locked() ? _blockedColor : OnPath() ? _pathColor : _openColor);
}

// A win marks every open piece, a failure only the open pieces off the path. A stroke that covers
// the board but ends on the wrong cell therefore shows no failure marker at all.
void LinePuzzleItem::HandlePuzzleState(PuzzleState state) {
    if (Locked()) return;
    engine::GameObject* marker = state == PuzzleState::Completed ? _completeObject.Get()
                                 : state == PuzzleState::Failed && !OnPath() ? _failedObject.Get()
                                                                              : nullptr;
    if (!marker) return;
    marker->SetActive(true);
    SetIsAnimating(true);
}

void LinePuzzleItem::HideMarkers() {
    if (auto* o = _completeObject.Get()) o->SetActive(false);
    if (auto* o = _failedObject.Get()) o->SetActive(false);
    SetIsAnimating(false);
}

void LinePuzzleItem::ResetState() {
    HideMarkers();
    // The state is written directly here, so the repaint has to be called explicitly.
    _state = 0;
    UpdateRenderer();
}

// ---- the drawn line ----

void LinePointer::Move(engine::Vector3 worldPosition) {
    if (auto* line = _line.Get()) {
        // Points are kept in the line's local space, which is what the renderer receives. Without
        // a line nothing is stored, though the vibration still fires.
        const engine::Vector3 local = line->transform()->InverseTransformPoint(worldPosition);
        _positions.push_back({local.x, local.y});
    }
    Redraw();
    Vibration::TriggerSoft();
}

void LinePointer::Clear() {
    _positions.clear();
    Redraw();
    // A failed stroke leaves the line in its failure colour, so clearing restores the default one.
    if (auto* line = _line.Get()) line->SetColor(_defaultColor);
}

void LinePointer::HandlePuzzleChangeState(PuzzleState state) {
    if (auto* line = _line.Get()) line->SetColor(state == PuzzleState::Failed ? _failedColor : _defaultColor);
}

void LinePointer::Redraw() {
    auto* line = _line.Get();
    if (!line) return;
    // A line of fewer than two points would draw the renderer's fallback diagonal.
    line->gameObject()->SetActive(_positions.size() >= 2);
    line->Points = _positions;
    line->SetVerticesDirty();
}

// ---- the board ----

LineStart LinePuzzle::ReadStart(const ProblemSink& problem) const {
    // The scan goes on past a bad cell so that one pass reports them all; a single bad cell is
    // enough to mark the layout broken.
    LineStart start;
    start.field = _field ? _field.Get() : gameObject()->GetComponentInChildren<LinePuzzleField>(true);
    if (!start.field || start.field->CellCount() == 0) {
        problem(start.field ? static_cast<const engine::Object*>(start.field) : this, "_cells", "the field has no cells");
        start.broken = true;
        return start;
    }
    if (start.field->Columns() > 0) start.field->Layout();
    int sources = 0, ends = 0;
    for (int i = 0; i < start.field->CellCount(); ++i) {
        LinePuzzleFieldCell* cell = start.field->CellAt(i);
        // The piece assigned to the cell comes first, then one found among its children, inactive
        // ones included.
        LinePuzzleItem* item = cell ? (cell->Item() ? cell->Item() : cell->gameObject()->GetComponentInChildren<LinePuzzleItem>(true)) : nullptr;
        if (!cell) problem(start.field, fmt::format("_cells[{}]", i), "names no LinePuzzleFieldCell");
        else if (!item) problem(cell, "_item", "holds no route cell");
        start.broken = start.broken || !item;
        // Null pieces are pushed too, which keeps index i in items equal to index i in the field.
        start.items.push_back(item);
        if (item && !item->Locked()) {
            sources += item->ItemType() == RoutePuzzleItemType::Src;
            ends += item->ItemType() == RoutePuzzleItemType::Dst;
        }
    }
    // Missing starts or ends are reported only when every cell has a piece, because otherwise the
    // absent piece could be the cause. Locked pieces count as neither.
    if (!start.broken && sources == 0) problem(this, "_field", "no open cell is a start (Src) cell");
    if (!start.broken && ends == 0) problem(this, "_field", "no open cell is an end (Dst) cell");
    start.broken = start.broken || sources == 0 || ends == 0;
    return start;
}

void LinePuzzle::Awake() {
    _layout = ReadStart(Puzzles::Common::LogLayoutProblem);
    _puzzleItems.clear();
    _hovers.clear();
    if (_layout.broken) return;  // inert, and closable: the level closes puzzles, not the board
    for (size_t i = 0; i < _layout.items.size(); ++i) {
        LinePuzzleItem* item = _layout.items[i];
        LinePuzzleFieldCell* cell = _layout.field->CellAt(static_cast<int>(i));
        // Piece and cell are linked both ways. The hover handler ignores a piece without a parent
        // cell and compares grid positions through that link.
        item->SetParentCell(cell);
        item->SetIndex(cell->Index());
        cell->SetItem(item);
        _puzzleItems.emplace_back(item);
        _hovers.push_back(item->OnHover.Subscribe(this, [this](LinePuzzleItem* it) { HandlePuzzleItemHover(it); }));
    }
    ActivateOnlyStarts();
}

// The hover handler ignores inactive pieces, so until a stroke begins only start cells can
// respond.
void LinePuzzle::ActivateOnlyStarts() {
    for (auto& ref : _puzzleItems)
        if (LinePuzzleItem* item = ref.Get()) item->SetActive(item->ItemType() == RoutePuzzleItemType::Src);
}

void LinePuzzle::Press() {
    if (_layout.broken || _state == PuzzleState::Completed || _finishing) return;
    _start = true;
    // The finger may have entered its cell a moment before the press was seen.
    if (LinePuzzleItem* last = _lastHover.Get()) HandlePuzzleItemHover(last);
}

void LinePuzzle::Release() {
    _start = false;
    // Nothing happens if no stroke began or if the last step already brought a verdict, as
    // Evaluate clears _started then.
    if (!_started) return;
    _started = false;
    Evaluate(true);
}

void LinePuzzle::HandlePuzzleItemHover(LinePuzzleItem* item) {
    if (_layout.broken || _state == PuzzleState::Completed || _finishing) return;
    if (!item || !item->Active() || item->OnPath() || !item->ParentCell()) return;
    if (!item->InputAllowed()) return;
    if (Puzzles::Common::IsTutorialActive())
        if (auto* tm = TutorialManager::Instance(); tm && !tm->CanClickPuzzleItem(item)) return;
    // The first start cell hovered while pressed begins the stroke and wakes the other pieces.
    // Later start cells are ordinary steps.
    if (_start && item->ItemType() == RoutePuzzleItemType::Src && !_started) {
        _started = true;
        for (auto& ref : _puzzleItems)
            if (LinePuzzleItem* i = ref.Get()) i->SetActive(true);
    }
    // Remembered even when no stroke is running, so that Press can replay the hover.
    _lastHover.Reset(item);
    if (!_started) return;
    // The first cell has no predecessor and skips this test. With the stroke at (1,1), entering
    // (3,1) is ignored, and the stroke can still go on from (1,1).
    if (LinePuzzleItem* prev = _prevItem.Get();
        prev && !RouteCellsAdjacent(prev->ParentCell()->GridPos(), item->ParentCell()->GridPos()))
        return;  // no jumps and no backtracking: the stroke goes on from its last cell
    _sequence.push_back(item);
    _prevItem.Reset(item);
    if (auto* pointer = _linePointer.Get()) pointer->Move(item->transform()->Position());
    // The piece must be on the path before Evaluate runs, since that counts visited cells by
    // OnPath.
    item->SetState(1);
    SoundManager::PlayIfAny(_stepSound);
    RecordHintStep(item, nullptr);  // authors' --record-hints only
    item->onPlaced.Invoke();
    Evaluate(false);
}

// With five open cells and four visited, a step gives Undefined and the stroke goes on, but a
// release gives Failed. Once the fifth is visited the last cell decides: Dst completes, anything
// else fails, without waiting for the release.
void LinePuzzle::Evaluate(bool finished) {
    bool allVisited = true;
    for (auto& ref : _puzzleItems)
        if (const LinePuzzleItem* i = ref.Get(); i && !i->Locked() && !i->OnPath()) allVisited = false;
    PuzzleState result = PuzzleState::Undefined;
    if (!allVisited) result = finished ? PuzzleState::Failed : PuzzleState::Undefined;
    else result = !_sequence.empty() && _sequence.back()->ItemType() == RoutePuzzleItemType::Dst ? PuzzleState::Completed
                                                                                                : PuzzleState::Failed;
    if (result == _state) return;
    _started = false;
    SetState(result);
    if (result == PuzzleState::Failed) SoundManager::PlayIfAny(_failedSound);
    if (result != PuzzleState::Undefined) Finish();
}

void LinePuzzle::Finish() {
    // Set before the waits start, so presses and hovers are refused until the outcome has played
    // out.
    _finishing = true;
    const PuzzleState outcome = _state;
    if (outcome == PuzzleState::Completed) _isCompleting = true;  // back and hint wait for the announcement
    for (auto& ref : _puzzleItems)
        if (LinePuzzleItem* item = ref.Get()) {
            item->SetActive(false);
            item->HandlePuzzleState(outcome);
        }
    if (auto* pointer = _linePointer.Get()) pointer->HandlePuzzleChangeState(outcome);
    // The second wait starts inside the first, so the result follows 1.0 + 0.5 = 1.5 seconds after
    // the verdict. The outcome is captured by value for both callbacks.
    StartOutcomeWait(LinePuzzleItem::kMarkerTime, [this, outcome] {
        for (auto& ref : _puzzleItems)
            if (LinePuzzleItem* item = ref.Get()) item->HideMarkers();
        StartOutcomeWait(kAfterMarkers, [this, outcome] {
            EnableInventoryButton();
            if (outcome == PuzzleState::Failed) {
                // Restart clears _finishing itself, so the failure branch can return here.
                Restart();
                return;
            }
            // Both flags are dropped before the event, so its listeners find the board no longer
            // finishing.
            _finishing = false;
            _isCompleting = false;
            InvokeChangeStateEvent();
        });
    });
}

void LinePuzzle::Restart() {
    Puzzle::Restart();  // state, waits and every cell's markers and path state
    _sequence.clear();
    _prevItem.Reset();
    _lastHover.Reset();
    // Dropping _finishing is what lets the board accept a new stroke.
    _start = _started = _finishing = false;
    if (auto* pointer = _linePointer.Get()) pointer->Clear();
    ActivateOnlyStarts();
    for (auto& ref : _puzzleItems)
        if (LinePuzzleItem* item = ref.Get()) item->ResetState();
}

void LinePuzzle::Hide() {
    // The release of a stroke drawn while the board goes away is never seen: drop the stroke.
    if (_started && !_finishing && _state == PuzzleState::Undefined) Restart();
    // Cleared even without a stroke, so a held press does not carry over to the next showing.
    _start = false;
    Puzzle::Hide();
}

}  // namespace game
