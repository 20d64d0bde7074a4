#pragma once
// Sliding tiles: tiles sit in a ring of cells around a hub cell, one cell is empty, and a tap
// moves a tile into a neighbouring empty cell. Solved when every tile sits in the cell whose
// index equals its own Index.
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/tween/Tween.h"
#include "game/level/Interact.h"
#include "game/puzzles/common/Field.h"
#include "game/puzzles/common/Puzzle.h"
#include "game/puzzles/common/PuzzleItem.h"
#include "game/puzzles/common/RendererWrap.h"
#include "game/puzzles/common/SolutionCheck.h"

#include <cstdint>
#include <vector>

namespace game {

class FifteenPuzzleItem;

class FifteenPuzzleFieldCell : public Puzzles::Common::Cell<FifteenPuzzleItem>, public Puzzles::Common::IRenderer {
public:
    const char* TypeName() const override { return "FifteenPuzzleFieldCell"; }
    static void RegisterType();
    engine::Color Color() const { return _color; }
    void UpdateRenderer() override;

protected:
    void Awake() override;

private:
    engine::Color _color{1.0f};
    Puzzles::Common::RendererWrap _renderer;
};

class FifteenPuzzleField : public Puzzles::Common::Field<FifteenPuzzleFieldCell, FifteenPuzzleItem> {
public:
    const char* TypeName() const override { return "FifteenPuzzleField"; }
    static void RegisterType();

    /// Where a tile in `cell` may move: from the hub, the first empty cell; from a ring cell,
    /// the hub, then the previous and the next ring cell, whichever is empty first.
    FifteenPuzzleFieldCell* GetNearEmptyCell(const FifteenPuzzleFieldCell* cell) const;
    /// The same rule over a bare layout (tile per cell, -1 for empty): the destination index
    /// or -1. The solver and the validator use it.
    static int NearEmptyCell(const std::vector<int>& layout, int cell);

private:
    float _offset = 1.0f;
};

class FifteenPuzzleItem : public Puzzles::Common::PuzzleItem,
                          public Puzzles::Common::IClickHandler,
                          public Puzzles::Common::IRenderer,
                          public Puzzles::Common::ICellItem<FifteenPuzzleFieldCell> {
public:
    const char* TypeName() const override { return "FifteenPuzzleItem"; }
    static void RegisterType();

    Puzzles::Common::InteractType GetInteractType() const override { return Puzzles::Common::InteractType::Click; }
    void Click(Puzzles::Common::IInteract& intrc) override;
    void Click() override;
    void UpdateRenderer() override;
    FifteenPuzzleFieldCell* ParentCell() const override { return _parentCell.Get(); }
    void SetParentCell(FifteenPuzzleFieldCell* cell) override { _parentCell.Reset(cell); }
    engine::Color Color() const { return _color; }

    engine::Event<FifteenPuzzleItem*> OnClick;

protected:
    void Awake() override;

private:
    engine::Ref<FifteenPuzzleFieldCell> _parentCell;
    engine::Color _color{1.0f};
    Puzzles::Common::RendererWrap _renderer;
};

/// A ring as its file lays it out, read the same way at creation and by the layout check.
struct FifteenStart {
    FifteenPuzzleField* field = nullptr;
    std::vector<FifteenPuzzleFieldCell*> cells;  ///< the tiles' cells, in cell order
    std::vector<FifteenPuzzleItem*> tiles;       ///< the tile in each of those cells
    std::vector<int32_t> positions;              ///< the number of each of those cells in the field
    std::vector<int> layout;                     ///< tile Index held by each cell, -1 for empty
    std::vector<int> solution;                   ///< _validCombination as tile indices
    bool broken = false;                         ///< a problem that stops play was reported
};

class FifteenPuzzle : public Puzzles::Common::ScenePuzzle {
public:
    const char* TypeName() const override { return "FifteenPuzzle"; }
    static void RegisterType();

    static constexpr float kMoveDuration = 0.5f;
    static constexpr float kCompleteWait = 0.3f;

    const std::vector<engine::Ref<FifteenPuzzleItem>>& ValidCombination() const { return _validCombination; }
    const std::vector<engine::Ref<FifteenPuzzleItem>>& PuzzleItems() const { return _puzzleItems; }
    FifteenPuzzleField* GetField() const { return _field.Get(); }
    bool Busy() const { return _busy; }

    void HandlePuzzleItemClick(FifteenPuzzleItem* tile);
    void CheckPuzzleState();
    void Restart() override;

    /// The tiles' current layout: the tile Index held by each cell, -1 for empty.
    std::vector<int> Layout() const;
    /// The start layout recorded at creation.
    std::vector<int> StartLayout() const;
    /// The solution as tile indices.
    std::vector<int> SolutionTiles() const;
    /// Reads the field, its cells and tiles and the solution, reporting each problem to `problem`.
    /// Touches nothing, so it works on a puzzle that is built but not awake.
    FifteenStart ReadStart(const Puzzles::Common::ProblemSink& problem) const;
    /// The family's layout check: the start is valid, solvable, and solved by _validCombination.
    static void CheckLayout(Puzzles::Common::Puzzle& puzzle, Puzzles::Common::LayoutReport& report);

protected:
    void Awake() override;

private:
    engine::Ref<FifteenPuzzleField> _field;
    engine::Ref<engine::AudioSource> _clickSound;
    std::vector<engine::Ref<FifteenPuzzleItem>> _validCombination;
    std::vector<engine::Ref<FifteenPuzzleItem>> _puzzleItems;
    bool _busy = false;
    std::vector<int32_t> _puzzleItemsPositions;
    std::vector<engine::Subscription> _clickSubscriptions;
    engine::Tween _move;
    bool _broken = false;
};

}  // namespace game
