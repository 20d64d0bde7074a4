/*
 * Builds the lamp puzzle from its field and plays the taps. ReadStart turns the field into a
 * LampsStart: the lamps in cell order and, for each cell, the cells a tap there switches. Awake
 * keeps that table and ties lamps and cells together. A click passes the lamp's own gates, then
 * Tap looks up the lamp's cell in the table, switches the listed lamps and has the state checked.
 */
#include "game/puzzles/lamps/LampsPuzzle.h"

#include "engine/core/GameObject.h"
#include "engine/meta/Reflect.h"
#include "engine/render/Renderer.h"
#include "game/audio/Vibration.h"
#include "game/level/TutorialManager.h"

#include <fmt/format.h>

namespace game {

using Puzzles::Common::ProblemSink;

// The state from the file is saved here for SetStartValues, and the renderer is found before
// UpdateState so that the first colour can be applied.
void Lamp::Awake() {
    PuzzleItem::Awake();
    _startState = _state;
    _renderer = Puzzles::Common::RendererWrap(gameObject()->GetComponentInChildren<engine::Renderer>(true));
    UpdateState();
}

// The lamp only decides whether the click counts; the switching belongs to the puzzle, since a tap
// changes neighbouring lamps too.
void Lamp::Click() {
    if (Puzzles::Common::IsTutorialActive())
        if (auto* tm = TutorialManager::Instance(); tm && !tm->CanClickPuzzleItem(this)) return;
    if (!InputAllowed()) return;
    if (auto* puzzle = dynamic_cast<LampsPuzzle*>(OwnerPuzzle())) puzzle->Tap(this);
}

void Lamp::UpdateState() {
    PuzzleItem::UpdateState();
    isPlaced = Lit();  // the base StateCheck wins when every piece is placed
    if (_renderer.Valid())
        _renderer.SetColor(Puzzles::Common::Constants::kMaterialColorPropName, Lit() ? _litColor : _darkColor);
}

// Writes _state directly, so UpdateState has to follow to bring isPlaced and the colour back in
// line.
void Lamp::SetStartValues() {
    _state = _startState;
    UpdateState();
}

// A bad cell sets broken but does not stop the loop, so one pass reports the problems of all the
// cells.
LampsStart LampsPuzzle::ReadStart(const ProblemSink& problem) const {
    LampsStart start;
    start.field = _field ? _field.Get() : gameObject()->GetComponentInChildren<LampField>(true);
    if (!start.field || start.field->CellCount() == 0) {
        problem(start.field ? static_cast<const engine::Object*>(start.field) : this, "_cells", "the field has no cells");
        start.broken = true;
        return start;
    }
    start.field->Layout();  // columns and rows (and places) from the field's columns and spacing
    for (int i = 0; i < start.field->CellCount(); ++i) {
        LampCell* cell = start.field->CellAt(i);
        Lamp* lamp = cell ? (cell->Item() ? cell->Item() : cell->gameObject()->GetComponentInChildren<Lamp>(true)) : nullptr;
        if (!cell) problem(start.field, fmt::format("_cells[{}]", i), "names no LampCell");
        else if (cell->Index() != i) problem(cell, "_index", fmt::format("is {}, but the cell is number {}", cell->Index(), i));
        else if (!lamp) problem(cell, "_item", "holds no lamp");
        else if (lamp->StatesLimit() != 2) problem(lamp, "_statesLimit", "a lamp has two states, dark and lit");
        // A missing cell leaves lamp null, so the test for no lamp must come before cell->Index()
        // is read.
        start.broken = start.broken || !lamp || cell->Index() != i || lamp->StatesLimit() != 2;
        // Added even when null, so that a lamp's position in the list stays equal to its cell's
        // number.
        start.lamps.push_back(lamp);
        // The move rule: a tap switches its own cell and the four beside it.
        start.switches.push_back({i});
        for (LampCell* next : start.field->Neighbours(cell)) start.switches.back().push_back(next->Index());
    }
    return start;
}

void LampsPuzzle::Awake() {
    _start = ReadStart(Puzzles::Common::LogLayoutProblem);
    // A lamp found here implies that its cell exists, so CellAt can be used without a test. The
    // lamp's parent cell is set first because the next line reads it back.
    for (size_t i = 0; i < _start.lamps.size(); ++i)
        if (Lamp* lamp = _start.lamps[i]) {
            lamp->SetParentCell(_start.field->CellAt(static_cast<int>(i)));
            lamp->ParentCell()->SetItem(lamp);
        }
}

void LampsPuzzle::Tap(Lamp* lamp) {
    // A broken field stays inert, and closable: the level closes puzzles, not the puzzle.
    if (_start.broken || _state == Puzzles::Common::PuzzleState::Completed || !lamp->ParentCell()) return;
    Vibration::Trigger();
    // The cell's own index can be used for the lookup because ReadStart marks a field broken when
    // an index differs from its position. Switching is its own inverse, so a second tap on the
    // same lamp undoes the first.
    for (int cell : _start.switches[static_cast<size_t>(lamp->ParentCell()->Index())])
        if (Lamp* other = _start.lamps[static_cast<size_t>(cell)]) other->Switch();
    RecordHintStep(lamp, nullptr);  // authors' --record-hints only
    lamp->onPlaced.Invoke();        // a hint being played back moves on
    // Comes after the loop, so the check sees the pattern with the whole tap applied.
    StateCheck();
}

void RegisterLampsTypes() {
    engine::meta::Class<LampCell> cell("LampCell");
    LampCell::DescribeFields(cell.Base<engine::Component>());
    engine::meta::Class<LampField> field("LampField");
    LampField::DescribeFields(field.Base<engine::Component>());
    engine::meta::Class<Lamp>("Lamp")
        .Base<Puzzles::Common::PuzzleItem>()
        .Field("_darkColor", &Lamp::_darkColor)
        .Field("_litColor", &Lamp::_litColor);
    engine::meta::Class<LampsPuzzle>("LampsPuzzle").Base<Puzzles::Common::ScenePuzzle>().Field("_field", &LampsPuzzle::_field);
    // The name must be the puzzle's type name as registered above for the two to belong together.
    Puzzles::Common::SolutionChecks::Register("LampsPuzzle", &LampsPuzzle::CheckLayout);
}

}  // namespace game
