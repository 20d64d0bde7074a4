/*
 * Runs a tile board made of a hub, cell 0, and a ring of the remaining cells. Awake links tiles to
 * cells from what ReadStart found. A tap goes from the tile's Click through OnClick to
 * HandlePuzzleItemClick, which updates the links at once and starts a tween that ends in
 * CheckPuzzleState. A cell's item and a tile's parent cell are two halves of one link and must
 * change together. NearEmptyCell holds the move rule for both play and the solver.
 */
#include "game/puzzles/fifteen/FifteenPuzzle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/meta/Reflect.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "game/audio/Vibration.h"
#include "game/level/TutorialManager.h"
#include "game/puzzles/fifteen/FifteenSolver.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

using Puzzles::Common::Constants;
using Puzzles::Common::PuzzleState;

// ---- cells and field ----

void FifteenPuzzleFieldCell::Awake() {
    _renderer = Puzzles::Common::RendererWrap(gameObject()->GetComponentInChildren<engine::Renderer>(true));
    UpdateRenderer();
}

// A cell without a child renderer is allowed; it simply takes no colour.
void FifteenPuzzleFieldCell::UpdateRenderer() {
    if (_renderer.Valid()) _renderer.SetColor(Constants::kMaterialColorPropName, _color);
}

// Works on signs alone: a negative entry is an empty cell, anything else a tile. The order of the
// tests decides the result when several neighbours are empty.
int FifteenPuzzleField::NearEmptyCell(const std::vector<int>& layout, int cell) {
    const int n = static_cast<int>(layout.size());
    if (cell < 0 || cell >= n) return -1;
    if (cell == 0) {
        // The hub touches the whole ring, so the lowest-numbered empty cell wins. The scan may
        // start at 0 because the hub holds the tile being moved.
        for (int i = 0; i < n; ++i)
            if (layout[static_cast<size_t>(i)] < 0) return i;
        return -1;
    }
    if (layout[0] < 0) return 0;
    // The ring is cells 1 to n-1 and wraps past the hub. With n = 9, cell 1 has 8 as its previous
    // cell, and cell 8 has 1 as its next.
    const int prev = cell == 1 ? n - 1 : cell - 1;
    if (prev >= 1 && layout[static_cast<size_t>(prev)] < 0) return prev;
    const int next = cell + 1 == n ? 1 : cell + 1;
    if (next >= 1 && layout[static_cast<size_t>(next)] < 0) return next;
    return -1;
}

FifteenPuzzleFieldCell* FifteenPuzzleField::GetNearEmptyCell(const FifteenPuzzleFieldCell* cell) const {
    if (!cell) return nullptr;
    // Only occupancy matters to the rule, so 1 stands for any tile. A cell that is not in this
    // field leaves `at` at -1, which NearEmptyCell answers with -1.
    std::vector<int> occupied(_cells.size(), -1);
    int at = -1;
    for (size_t i = 0; i < _cells.size(); ++i) {
        auto* c = _cells[i].Get();
        if (c && c->Item()) occupied[i] = 1;
        if (c == cell) at = static_cast<int>(i);
    }
    return CellAt(NearEmptyCell(occupied, at));
}

// ---- tiles ----

void FifteenPuzzleItem::Awake() {
    PuzzleItem::Awake();
    _renderer = Puzzles::Common::RendererWrap(gameObject()->GetComponentInChildren<engine::Renderer>(true));
    UpdateRenderer();
}

void FifteenPuzzleItem::UpdateRenderer() {
    if (_renderer.Valid()) _renderer.SetColor(Constants::kMaterialColorPropName, _color);
}

void FifteenPuzzleItem::Click(Puzzles::Common::IInteract&) { Click(); }

void FifteenPuzzleItem::Click() {
    // While a tutorial is active, the tutorial manager can veto the tap before the normal input
    // test is reached.
    if (Puzzles::Common::IsTutorialActive()) {
        auto* tm = TutorialManager::Instance();
        if (tm && !tm->CanClickPuzzleItem(this)) return;
    }
    if (!InputAllowed()) return;
    OnClick.Invoke(this);
}

// ---- puzzle ----

FifteenStart FifteenPuzzle::ReadStart(const Puzzles::Common::ProblemSink& problem) const {
    // `cells`, `tiles` and `positions` grow together and share one subscript, while `layout` is
    // subscripted by cell number and also covers the empty cells.
    FifteenStart start;
    start.field = _field.Get();
    if (!start.field) start.field = gameObject()->GetComponentInChildren<FifteenPuzzleField>(true);
    if (!start.field) {
        problem(this, "_field", "names no FifteenPuzzleField, and none is below the puzzle");
        start.broken = true;
        return start;
    }
    const int n = start.field->CellCount();
    if (n == 0) {
        problem(start.field, "_cells", "the field has no cells");
        start.broken = true;
        return start;
    }
    start.layout.assign(static_cast<size_t>(n), -1);
    for (int i = 0; i < n; ++i) {
        auto* cell = start.field->CellAt(i);
        if (!cell) {
            problem(start.field, fmt::format("_cells[{}]", i), "names no FifteenPuzzleFieldCell");
            // Reading goes on after a bad cell, so one pass reports the problems of the whole
            // board.
            start.broken = true;
            continue;
        }
        // A mismatch is reported but does not stop play. CheckPuzzleState compares a tile with its
        // cell's own Index, while the solver goes by position in the field, so the two agree only
        // when these numbers match.
        if (cell->Index() != i)
            problem(cell, "_index", fmt::format("is {} but the cell is number {} of the field", cell->Index(), i));
        auto* tile = cell->Item();
        // An item set on the cell takes precedence; otherwise a tile below the cell in the
        // hierarchy is used. A cell with neither is an empty cell, not an error.
        if (!tile) tile = cell->gameObject()->GetComponentInChildren<FifteenPuzzleItem>(true);
        if (!tile) continue;
        if (tile->Index() < 0 || tile->Index() >= n) {
            problem(tile, "_index", fmt::format("{} is outside the field's cells 0..{}", tile->Index(), n - 1));
            start.broken = true;
            continue;
        }
        start.cells.push_back(cell);
        start.tiles.push_back(tile);
        start.positions.push_back(i);
        start.layout[static_cast<size_t>(i)] = tile->Index();
    }
    // Each step must name a tile accepted above, so a tile rejected for its Index also makes the
    // solution step that names it fail.
    for (size_t k = 0; k < _validCombination.size(); ++k) {
        auto* tile = _validCombination[k].Get();
        if (!tile || std::find(start.tiles.begin(), start.tiles.end(), tile) == start.tiles.end()) {
            problem(this, fmt::format("_validCombination[{}]", k),
                    tile ? fmt::format("names '{}', which is no tile of the field", tile->gameObject()->Name())
                         : std::string("names no tile"));
            start.broken = true;
            continue;
        }
        start.solution.push_back(tile->Index());
    }
    return start;
}

void FifteenPuzzle::CheckLayout(Puzzles::Common::Puzzle& puzzle, Puzzles::Common::LayoutReport& report) {
    // The cast is unchecked: the caller must pass a FifteenPuzzle.
    auto& ring = static_cast<FifteenPuzzle&>(puzzle);
    const FifteenStart start = ring.ReadStart(report.Sink());
    // ReadStart has already reported what is broken, and the solver needs a complete layout.
    if (start.broken) return;
    const FifteenCheck check = FifteenSolver::Check(start.layout, start.solution);
    // An unsolvable start hides any complaint about the solution, since no list of taps could then
    // be right.
    if (!check.solvable)
        report.Problem(&ring, "_field", "start layout: " + check.error);
    else if (!check.solutionSolves)
        report.Problem(&ring, "_validCombination", check.error);
}

void FifteenPuzzle::Awake() {
    // A broken layout logs and leaves the puzzle inert: taps do nothing, closing still works.
    const FifteenStart start = ReadStart(Puzzles::Common::LogLayoutProblem);
    _field.Reset(start.field);
    _broken = start.broken;
    // Accepted tiles are linked even on a broken board; `_broken` is what makes their taps do
    // nothing.
    for (size_t k = 0; k < start.tiles.size(); ++k) {
        auto* cell = start.cells[k];
        auto* tile = start.tiles[k];
        cell->SetItem(tile);
        tile->SetParentCell(cell);
        // `_puzzleItems` and `_puzzleItemsPositions` must stay the same length and order, because
        // Restart and StartLayout pair them by subscript.
        _puzzleItems.emplace_back(tile);
        _puzzleItemsPositions.push_back(start.positions[k]);
        _clickSubscriptions.push_back(tile->OnClick.Subscribe(this, [this](FifteenPuzzleItem* t) { HandlePuzzleItemClick(t); }));
    }
}

void FifteenPuzzle::HandlePuzzleItemClick(FifteenPuzzleItem* tile) {
    // Taps during a move are dropped, not queued.
    if (!tile || _broken || _state == PuzzleState::Completed || _busy) return;
    auto* field = _field.Get();
    auto* from = tile->ParentCell();
    auto* to = field ? field->GetNearEmptyCell(from) : nullptr;
    if (!to) return;
    Vibration::Trigger();
    // The links change before the slide starts, so Layout shows the destination while the tile is
    // still on its way.
    from->SetItem(nullptr);
    to->SetItem(tile);
    tile->SetParentCell(to);
    _busy = true;
    tile->transform()->SetParent(to->transform(), true);
    // The tween is kept in `_move` so that Restart can stop it. Its completion is what clears
    // `_busy` and allows the next tap.
    _move = engine::Tweens::Move(tile->transform(), to->transform()->Position(), kMoveDuration).OnComplete([this] {
        CheckPuzzleState();
    });
    if (auto* sound = _clickSound.Get()) sound->Play();
}

void FifteenPuzzle::CheckPuzzleState() {
    if (_state == PuzzleState::Completed) return;
    _busy = false;
    // One misplaced or missing tile is enough to fail. With nine cells and tiles 1 to 8, the board
    // is solved when each sits in the cell of its number and the hub is empty.
    bool solved = true;
    for (auto& ref : _puzzleItems) {
        auto* tile = ref.Get();
        if (!tile || !tile->ParentCell() || tile->Index() != tile->ParentCell()->Index()) solved = false;
    }
    const PuzzleState next = solved ? PuzzleState::Completed : PuzzleState::Undefined;
    // An ordinary move that leaves the board unsolved stays in Undefined and raises no event.
    if (next == _state) return;
    // The state is set before the wait, so taps are already refused during the 0.3 seconds before
    // the completion is announced.
    SetState(next);
    if (next == PuzzleState::Completed)
        StartOutcomeWait(kCompleteWait, [this] { InvokeChangeStateEvent(); });
    else
        InvokeChangeStateEvent();
}

void FifteenPuzzle::Restart() {
    Puzzle::Restart();  // also cancels a pending announcement
    // Stopped before the tiles are put back; a running slide would otherwise pull its tile away
    // from the start cell.
    _move.Kill();
    _busy = false;
    auto* field = _field.Get();
    if (field) {
        for (int i = 0; i < field->CellCount(); ++i) {
            auto* cell = field->CellAt(i);
            if (!cell) continue;
            // Cells are emptied and refilled in one pass. A tile that went from cell 3 to cell 0
            // is cleared from 0 first and returns when the loop reaches 3.
            cell->SetItem(nullptr);
            for (size_t k = 0; k < _puzzleItemsPositions.size(); ++k) {
                if (_puzzleItemsPositions[k] != i) continue;
                auto* tile = _puzzleItems[k].Get();
                if (!tile) continue;
                cell->SetItem(tile);
                tile->SetParentCell(cell);
                tile->transform()->SetParent(cell->transform(), true);
                tile->transform()->SetPosition(cell->transform()->Position());
            }
        }
    }
    SetState(PuzzleState::Undefined);
}

std::vector<int> FifteenPuzzle::Layout() const {
    std::vector<int> out;
    if (auto* field = _field.Get())
        for (int i = 0; i < field->CellCount(); ++i) {
            auto* cell = field->CellAt(i);
            auto* tile = cell ? cell->Item() : nullptr;
            // An empty cell still adds an entry, which keeps subscripts equal to cell numbers.
            out.push_back(tile ? tile->Index() : -1);
        }
    return out;
}

std::vector<int> FifteenPuzzle::StartLayout() const {
    std::vector<int> out(_field ? static_cast<size_t>(_field->CellCount()) : 0, -1);
    for (size_t k = 0; k < _puzzleItemsPositions.size(); ++k)
        if (auto* tile = _puzzleItems[k].Get()) out[static_cast<size_t>(_puzzleItemsPositions[k])] = tile->Index();
    return out;
}

std::vector<int> FifteenPuzzle::SolutionTiles() const {
    std::vector<int> out;
    // A missing tile becomes -1 so later steps keep their numbers; FifteenSolver::Tap refuses -1.
    for (auto& t : _validCombination) out.push_back(t ? t->Index() : -1);
    return out;
}

void FifteenPuzzleFieldCell::RegisterType() {
    engine::meta::Class<FifteenPuzzleFieldCell>("FifteenPuzzleFieldCell")
        .Base<engine::Component>()
        .Field("_index", &FifteenPuzzleFieldCell::_index)
        .Field("_item", &FifteenPuzzleFieldCell::_item)
        .Field("_color", &FifteenPuzzleFieldCell::_color);
}

void FifteenPuzzleField::RegisterType() {
    engine::meta::Class<FifteenPuzzleField>("FifteenPuzzleField")
        .Base<engine::Component>()
        .Field("_cells", &FifteenPuzzleField::_cells)
        .Field("_offset", &FifteenPuzzleField::_offset);
}

void FifteenPuzzleItem::RegisterType() {
    engine::meta::Class<FifteenPuzzleItem>("FifteenPuzzleItem")
        .Base<Puzzles::Common::PuzzleItem>()
        .Field("_parentCell", &FifteenPuzzleItem::_parentCell)
        .Field("_color", &FifteenPuzzleItem::_color);
}

// Only the authored fields are registered. The tile list and start positions are left out because
// Awake builds them from the field.
void FifteenPuzzle::RegisterType() {
    engine::meta::Class<FifteenPuzzle>("FifteenPuzzle")
        .Base<Puzzles::Common::ScenePuzzle>()
        .Field("_field", &FifteenPuzzle::_field)
        .Field("_clickSound", &FifteenPuzzle::_clickSound)
        .Field("_validCombination", &FifteenPuzzle::_validCombination);
}

}  // namespace game
