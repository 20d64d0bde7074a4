#pragma once
// The cubes lift, on a canvas: rows of two left and two right cells with a lift between them
// that carries a left and a right cell per lift level. Cubes are dragged sideways along a row
// through empty cells, onto the lift or off it, and the lift is dragged up and down to carry them
// to other rows. Solved when every target cell holds its cube.
#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "game/level/Interact.h"
#include "game/puzzles/common/Field.h"
#include "game/puzzles/common/Puzzle.h"
#include "game/puzzles/common/PuzzleItem.h"
#include "game/puzzles/common/SolutionCheck.h"
#include "game/puzzles/cubes/CubesRule.h"

#include <memory>
#include <vector>

namespace game {

class CubesPuzzleItem;
class CubesPuzzleSlider;

class CubesPuzzleCell : public Puzzles::Common::Cell<CubesPuzzleItem> {
public:
    const char* TypeName() const override { return "CubesPuzzleCell"; }
    CubesCellType CellType() const { return _cellType; }
    int32_t Level() const { return _level; }
    /// The cell's rectangle on screen contains the point.
    bool Contains(engine::Vector2 p) const;

private:
    friend void RegisterCubesTypes();
    CubesCellType _cellType = CubesCellType::FieldLeftCell;
    int32_t _level = 0;
};

class CubesPuzzleField : public Puzzles::Common::Field<CubesPuzzleCell, CubesPuzzleItem> {
public:
    const char* TypeName() const override { return "CubesPuzzleField"; }
    CubesPuzzleSlider* Slider() const { return _slider.Get(); }
    /// The first cell, in cell order, whose rectangle holds the screen point, or null.
    CubesPuzzleCell* GetCell(engine::Vector2 point) const;
    int32_t IndexOf(const CubesPuzzleCell* cell) const;
    /// The cells as the move rule sees them; x from the cells' places now.
    CubesLayout Layout() const;
    /// Which cube (by its index in `cubes`) stands in each cell, and the lift's level.
    CubesBoard Board(const std::vector<engine::Ref<CubesPuzzleItem>>& cubes) const;

private:
    friend void RegisterCubesTypes();
    engine::Ref<CubesPuzzleSlider> _slider;
};

/// The lift: dragged up and down between its level points (top first), it settles on the
/// nearest one when let go, the upper one of two equally near.
class CubesPuzzleSlider : public engine::Component, public Puzzles::Common::IDraggHandler {
public:
    const char* TypeName() const override { return "CubesPuzzleSlider"; }
    Puzzles::Common::InteractType GetInteractType() const override { return Puzzles::Common::InteractType::Drag; }
    void DragStart(Puzzles::Common::IInteract& intrc) override;
    void DragMove(Puzzles::Common::IInteract& intrc) override;
    void DragEnd(Puzzles::Common::IInteract& intrc) override;

    int32_t Level() const { return _level; }
    int32_t Stops() const { return static_cast<int32_t>(_levelPoints.size()); }
    /// Puts the lift on a level point at once.
    void SetLevel(int32_t level);
    float LevelY(int32_t level) const;
    void ResetToDefaultValues();
    bool Dragging() const { return _dragging; }

    engine::Event<CubesPuzzleSlider*> OnLevelChanged;

protected:
    void Awake() override;

private:
    friend void RegisterCubesTypes();
    void MoveTo(float pointerY);
    std::vector<engine::Ref<engine::Transform>> _levelPoints;
    int32_t _level = 0;
    engine::Vector3 _fieldStartPos{0.0f};
    engine::Vector2 _startAnchored{0.0f};
    float _offsetY = 0.0f;
    bool _dragging = false;
};

class CubesPuzzleItem : public Puzzles::Common::PuzzleItem,
                        public Puzzles::Common::ICellItem<CubesPuzzleCell>,
                        public Puzzles::Common::IDraggHandler {
public:
    const char* TypeName() const override { return "CubesPuzzleItem"; }
    Puzzles::Common::InteractType GetInteractType() const override { return Puzzles::Common::InteractType::Drag; }
    void DragStart(Puzzles::Common::IInteract& intrc) override;
    void DragMove(Puzzles::Common::IInteract& intrc) override;
    void DragEnd(Puzzles::Common::IInteract& intrc) override;

    CubesPuzzleCell* ParentCell() const override { return _parentCell.Get(); }
    /// Moves the cube into `cell`: the old cell lets go of it only if it still holds this cube,
    /// so cubes swapping places on a restart never wipe each other.
    void SetParentCell(CubesPuzzleCell* cell) override;
    CubesPuzzleCell* StartCell() const { return _startCell.Get(); }
    void ResetToDefaultPos();
    bool Moving() const { return _moving; }
    engine::Vector4 MovingRect() const { return _movingRect; }  ///< x min, y min, x max, y max

    engine::Event<CubesPuzzleItem*> OnDragStart;
    engine::Event<CubesPuzzleItem*> OnDragEnd;

private:
    friend class CubesPuzzle;
    friend void RegisterCubesTypes();
    engine::Vector4 _movingRect{0.0f};
    engine::Ref<CubesPuzzleCell> _parentCell;
    engine::Vector2 _pointerOffset{0.0f};
    bool _moving = false;
    engine::Ref<CubesPuzzleCell> _startCell;
};

class CubesPuzzle : public Puzzles::Common::Puzzle {
public:
    struct Target {
        engine::Ref<CubesPuzzleCell> Cell;
        engine::Ref<CubesPuzzleItem> Item;
    };

    const char* TypeName() const override { return "CubesPuzzle"; }
    const std::vector<engine::Ref<CubesPuzzleItem>>& Cubes() const { return _cubes; }
    CubesPuzzleField* Field() const { return _field.Get(); }
    const std::vector<Target>& Targets() const { return _targets; }
    /// The targets as cell and cube numbers for the move rule.
    std::vector<CubesTarget> RuleTargets() const;
    bool IsSolved() const;

    void Restart() override;
    void Hide() override;

    /// Reads the board; false (and each problem reported) when it cannot be played.
    bool ReadStart(const Puzzles::Common::ProblemSink& problem) const;
    static void CheckLayout(Puzzles::Common::Puzzle& puzzle, Puzzles::Common::LayoutReport& report);

protected:
    void Awake() override;

private:
    friend class CubesPuzzleItem;
    friend void RegisterCubesTypes();
    void CubeDragStart(CubesPuzzleItem* cube, engine::Vector2 pointer);
    void CubeDragEnd(CubesPuzzleItem* cube);
    void WinTest();

    engine::Ref<CubesPuzzleField> _field;
    std::vector<engine::Ref<CubesPuzzleItem>> _cubes;
    engine::Vector2 _itemMoveTolerance{20.0f, 20.0f};
    std::vector<Target> _targets;
    std::shared_ptr<engine::AudioClip> _dropSound;
    std::shared_ptr<engine::AudioClip> _liftSound;
    bool _broken = false;
};

/// The types, the lesson step and the layout check, for app/RegisterTypes.cpp.
void RegisterCubesTypes();

}  // namespace game
