#pragma once
// Light all lamps: lamps stand on a grid, a tap switches a lamp and the four beside it, and the
// puzzle is won when every lamp is lit.
#include "game/level/Interact.h"
#include "game/puzzles/common/Field.h"
#include "game/puzzles/common/Puzzle.h"
#include "game/puzzles/common/PuzzleItem.h"
#include "game/puzzles/common/RendererWrap.h"
#include "game/puzzles/common/SolutionCheck.h"

#include <vector>

namespace game {

class Lamp;
class LampCell : public Puzzles::Common::GridCell<Lamp> {
public:
    const char* TypeName() const override { return "LampCell"; }
};
class LampField : public Puzzles::Common::GridField<LampCell, Lamp> {
public:
    const char* TypeName() const override { return "LampField"; }
};

/// State 0 is dark, 1 lit.
class Lamp : public Puzzles::Common::PuzzleItem,
             public Puzzles::Common::IClickHandler,
             public Puzzles::Common::ICellItem<LampCell> {
public:
    const char* TypeName() const override { return "Lamp"; }
    Puzzles::Common::InteractType GetInteractType() const override { return Puzzles::Common::InteractType::Click; }
    void Click(Puzzles::Common::IInteract&) override { Click(); }
    void Click() override;
    bool Lit() const { return _state == 1; }
    void Switch() { SetState(1 - _state); }
    void UpdateState() override;
    void SetStartValues() override;
    LampCell* ParentCell() const override { return _cell.Get(); }
    void SetParentCell(LampCell* cell) override { _cell.Reset(cell); }

protected:
    void Awake() override;

private:
    friend void RegisterLampsTypes();
    engine::Ref<LampCell> _cell;
    engine::Color _darkColor{0.2f, 0.2f, 0.25f, 1.0f}, _litColor{1.0f, 0.85f, 0.3f, 1.0f};
    Puzzles::Common::RendererWrap _renderer;
    int32_t _startState = 0;
};

/// The lamps as the file lays them out, read alike at creation and by the layout check.
struct LampsStart {
    LampField* field = nullptr;
    std::vector<Lamp*> lamps;                ///< one per cell, in cell order
    std::vector<std::vector<int>> switches;  ///< per cell: the cells a tap there switches
    bool broken = false;
};

class LampsPuzzle : public Puzzles::Common::ScenePuzzle {
public:
    const char* TypeName() const override { return "LampsPuzzle"; }
    void Tap(Lamp* lamp);
    LampsStart ReadStart(const Puzzles::Common::ProblemSink& problem) const;
    static void CheckLayout(Puzzles::Common::Puzzle& puzzle, Puzzles::Common::LayoutReport& report);

protected:
    void Awake() override;

private:
    friend void RegisterLampsTypes();
    engine::Ref<LampField> _field;
    LampsStart _start;
};

/// The types and the layout check, for app/RegisterTypes.cpp.
void RegisterLampsTypes();

}  // namespace game
